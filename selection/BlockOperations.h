#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "model/BoardModel.h"

namespace veltrona {

struct ProgramState;

/// Removes entry i of one kind's table; the later entries and their flags shift down.
void DeleteEntry(BoardModel& board, ObjectKind kind, int i);

/// Deletes every selected object, then redraws the work space.
void CutSelection(ProgramState& state);

/// Offsets every selected object so the selection rectangle's first corner lands on the
/// pointer, clears their flags, then redraws the work space.
void MoveSelection(ProgramState& state);

/// What a copy could not make because a table was full, per kind (ObjectKind order).
struct CopyShortfall {
    std::array<int, kObjectKindCount> dropped{};
    bool any() const noexcept {
        for (int n : dropped) if (n > 0) return true;
        return false;
    }
};

/// The message that tells the user, in plain words, how many objects of which kinds a copy
/// could not make because their tables were full; empty when nothing was dropped.
QString CopyShortfallMessage(const CopyShortfall& shortfall);

/// Appends offset copies of the selected objects (the copies that fit, in table order), then
/// redraws the work space. Returns what was not copied.
CopyShortfall CopySelection(ProgramState& state);

/// Draws the block ghost (the selection rectangle's outline at the current zoom) with its
/// first corner at (x, y) in the inverting mode; its own inverse.
void DrawBlockGhost(ProgramState& state, int32_t x, int32_t y);

}  // namespace veltrona
