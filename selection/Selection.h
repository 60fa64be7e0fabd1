// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "workspace/BoardChange.h"

namespace veltrona {

struct BoardModel;
struct SelectionState;
struct ViewState;

/// Clears every set selection flag, in the order Text, Track, Pad, Via, Fill, Component, and
/// lists each entry cleared, unselected, in that order.
[[nodiscard]] BoardChange DeselectAll(BoardModel& board);

/// Selects by rectangle: DeselectAll, then every object of a kind the filter takes whose test
/// point lies in the rectangle from (ax, ay) (board units) to the board point of pixel
/// (px, py) in `view`, compared as unsigned 16-bit values and not normalised; sets
/// SelectionRect. The change lists the entries DeselectAll cleared, then each entry selected,
/// in the same kind order.
[[nodiscard]] BoardChange SelectInRectangle(BoardModel& board, SelectionState& selection,
                                            const ViewState& view, int16_t ax, int16_t ay,
                                            int32_t px, int32_t py);

}  // namespace veltrona
