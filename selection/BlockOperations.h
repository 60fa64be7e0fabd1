// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "model/BoardModel.h"
#include "workspace/BoardChange.h"

namespace veltrona {

class Canvas;
struct SelectionRectangle;
struct ViewState;

/// Removes entry i of one kind's table; the later entries and their flags shift down, and the
/// flag of the index that falls above the count is cleared. An i outside 1 .. count does
/// nothing. Nothing beyond the table's capacity is read.
void DeleteEntry(BoardModel& board, ObjectKind kind, int i);

// The block operations renumber and move entries anywhere in their tables: each says the
// whole board changed (WholeBoard), whatever it found selected.

/// Deletes every selected object.
[[nodiscard]] BoardChange CutSelection(BoardModel& board);

/// Offsets every selected object so the selection rectangle's first corner lands on the
/// board point of the pointer's pixel (pointerX, pointerY) in `view`, and clears their flags.
[[nodiscard]] BoardChange MoveSelection(BoardModel& board, const ViewState& view,
                                        const SelectionRectangle& rect, int16_t pointerX,
                                        int16_t pointerY);

/// What a copy could not make because a table was full, per kind (ObjectKind order).
struct CopyShortfall {
    std::array<int, kObjectKindCount> dropped{};
    bool any() const noexcept {
        for (int n : dropped) {
            if (n > 0) return true;
        }
        return false;
    }
};

/// The message that tells the user, in plain words, how many objects of which kinds a copy
/// could not make because their tables were full; empty when nothing was dropped.
QString CopyShortfallMessage(const CopyShortfall& shortfall);

/// What a copy changed, and what it could not make.
struct BlockCopy {
    BoardChange change;
    CopyShortfall shortfall;
};

/// Appends copies of the selected objects, offset as MoveSelection offsets them, kind by kind
/// in the block order; the copies are not selected and the originals stay selected. A table
/// is never filled past its capacity: the copies that fit are made in table order and the
/// rest are dropped.
[[nodiscard]] BlockCopy CopySelection(BoardModel& board, const ViewState& view,
                                      const SelectionRectangle& rect, int16_t pointerX,
                                      int16_t pointerY);

/// Draws the block ghost with its first corner at (x, y), work-space pixels: the outline of the
/// selection rectangle's size at the current zoom, white pen in the inverting mode, clear
/// brush, the pen width and style in effect; the pen mode is copy again afterwards. Drawn
/// twice at one point it leaves no trace. A size of 0 pixels is drawn 1 pixel across, so an
/// empty selection rectangle shows as a single point.
void DrawBlockGhost(Canvas& canvas, const ViewState& view, const SelectionRectangle& rect, int32_t x,
                    int32_t y);

}  // namespace veltrona
