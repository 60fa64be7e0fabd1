#pragma once

#include <QString>

#include "model/BoardModel.h"

namespace veltrona {

struct EditingState;
struct WorkSpaceDrawing;

// Placing objects at the pointer. Each operation draws the new object at once, exactly as the
// full redraw draws it at the current zoom (sizes halved, rounding down, at half size; a
// component's anchor doubled), and appends its record to the end of its table, unselected.
// PointerPixel gives the drawing position and PointerBoard the stored one.
//
// A table that is full takes nothing: the operation then draws nothing, changes nothing and
// returns false; the caller tells the user (TableFullMessage).

/// The current component (CompShape, drawOrientation) at the pointer: recorded and drawn in the
/// copying mode.
[[nodiscard]] bool PlaceComponent(BoardModel& board, const EditingState& editing,
                                  const WorkSpaceDrawing& drawing);
/// CurrentText in the font of new texts, its top-left corner at the pointer.
[[nodiscard]] bool PlaceText(BoardModel& board, const EditingState& editing,
                                  const WorkSpaceDrawing& drawing);
/// A pad of PadSize.
[[nodiscard]] bool PlacePad(BoardModel& board, const EditingState& editing,
                                  const WorkSpaceDrawing& drawing);
/// A via of ViaOuterSize with a hole of ViaHoleSize.
[[nodiscard]] bool PlaceVia(BoardModel& board, const EditingState& editing,
                                  const WorkSpaceDrawing& drawing);
/// A fill seeded at the pointer.
[[nodiscard]] bool PlaceFill(BoardModel& board, const EditingState& editing,
                                  const WorkSpaceDrawing& drawing);
/// The next track of a chain, from AnchorBoard (a board point, drawn where the view in force
/// shows it) to the pointer, TrackWidth wide. The caller moves the anchor on.
[[nodiscard]] bool AddTrackSegment(BoardModel& board, const EditingState& editing,
                                  const WorkSpaceDrawing& drawing);

/// The message shown when a press finds the table of `kind` full, e.g. "The board already
/// holds the most pads it can (150)."
QString TableFullMessage(ObjectKind kind);

}  // namespace veltrona
