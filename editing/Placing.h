// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

#include "model/BoardModel.h"
#include "workspace/BoardChange.h"

namespace veltrona {

struct ComponentState;
struct EditingState;

// Placing objects at the pointer. Each operation appends its record to the end of its table,
// unselected, at pointerBoard, and says what it placed: the new entry. They draw nothing
// themselves; DrawBoardChange draws the entry exactly as the full redraw draws it at the
// current zoom, which is where the pointer shows it (pointerPixel).
//
// A table that is full takes nothing: the operation then changes nothing and returns no
// entry; the caller tells the user (TableFullMessage).

/// The current component (its name and orientation) at the pointer.
[[nodiscard]] std::optional<EntryChange> PlaceComponent(BoardModel& board,
                                                        const EditingState& editing,
                                                        const ComponentState& components);
/// currentText in the font of new texts, its top-left corner at the pointer.
[[nodiscard]] std::optional<EntryChange> PlaceText(BoardModel& board, const EditingState& editing);
/// A pad of padRadius.
[[nodiscard]] std::optional<EntryChange> PlacePad(BoardModel& board, const EditingState& editing);
/// A via of viaRadius with a hole of viaHoleRadius.
[[nodiscard]] std::optional<EntryChange> PlaceVia(BoardModel& board, const EditingState& editing);
/// A fill seeded at the pointer.
[[nodiscard]] std::optional<EntryChange> PlaceFill(BoardModel& board, const EditingState& editing);
/// The next track of a chain, from anchorBoard to the pointer, trackWidth wide. The caller
/// moves the anchor on.
[[nodiscard]] std::optional<EntryChange> AddTrackSegment(BoardModel& board,
                                                         const EditingState& editing);

/// The message shown when a press finds the table of `kind` full, e.g. "The board already
/// holds the most pads it can (150)."
QString TableFullMessage(ObjectKind kind);

}  // namespace veltrona
