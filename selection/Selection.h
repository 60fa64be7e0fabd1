#pragma once

#include <cstdint>

namespace veltrona {

struct BoardModel;
struct SelectionState;
struct WorkSpaceDrawing;

/// Clears every set selection flag and draws the objects concerned unselected, in the order
/// Text, Track, Pad, Via, Fill, Component; ends by restoring the current component.
void DeselectAll(BoardModel& board, const WorkSpaceDrawing& drawing);

/// Selects by rectangle: DeselectAll, then every object of a kind the filter takes whose test
/// point lies in the rectangle from (ax, ay) (board units) to the board point of pixel
/// (px, py), compared as unsigned 16-bit values and not normalised; draws each selected, sets
/// SelectionRect and restores the current component.
void SelectInRectangle(BoardModel& board, SelectionState& selection, const WorkSpaceDrawing& drawing,
                       int16_t ax, int16_t ay, int32_t px, int32_t py);

}  // namespace veltrona
