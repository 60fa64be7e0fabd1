// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BoardModel.h"

#include <algorithm>

namespace veltrona {

// Maps each object kind to its own count field and builds the whole-board operations on that
// lookup: emptying a board, clearing its selection and comparing two boards. The loops cast 0 to 5
// to the kind, so the enum values must stay dense. Emptying just zeroes the counts, which leaves
// old entries in the tables, so comparison has to stop at the counts.
int16_t& BoardModel::count(ObjectKind kind) noexcept {
    switch (kind) {
        case ObjectKind::Text: return textCount;
        case ObjectKind::Component: return compCount;
        case ObjectKind::Track: return trackCount;
        case ObjectKind::Pad: return padCount;
        case ObjectKind::Via: return viaCount;
        case ObjectKind::Fill: return fillCount;
    }
    return textCount;
}

int16_t BoardModel::count(ObjectKind kind) const noexcept {
    return const_cast<BoardModel*>(this)->count(kind);
}

void ClearSelection(BoardModel& board) noexcept {
    for (int i = 1; i <= kMaxSelectionFlags; ++i) {
        for (int k = 0; k < kObjectKindCount; ++k) board.isSelected(static_cast<ObjectKind>(k), i) = false;
    }
}

void ClearBoard(BoardModel& board) noexcept {
    for (int k = 0; k < kObjectKindCount; ++k) board.count(static_cast<ObjectKind>(k)) = 0;
    ClearSelection(board);
}

namespace {
template <typename T>
bool sameEntries(const T& a, const T& b, int count) noexcept {
    // Skips the unused index 0: a count of 2 compares entries 1 and 2, and a count of 0 gives an
    // empty range that compares equal.
    return std::equal(a.entries.begin() + 1, a.entries.begin() + 1 + count, b.entries.begin() + 1);
}
}  // namespace

bool SameContent(const BoardModel& a, const BoardModel& b) noexcept {
    for (int k = 0; k < kObjectKindCount; ++k) {
        // Must come before the entries are compared, because sameEntries is given a's count for
        // both tables.
        if (a.count(static_cast<ObjectKind>(k)) != b.count(static_cast<ObjectKind>(k))) return false;
    }
    return a.boardRect == b.boardRect && sameEntries(a.texts, b.texts, a.textCount) &&
           sameEntries(a.comps, b.comps, a.compCount) &&
           sameEntries(a.tracks, b.tracks, a.trackCount) && sameEntries(a.pads, b.pads, a.padCount) &&
           sameEntries(a.vias, b.vias, a.viaCount) && sameEntries(a.fills, b.fills, a.fillCount);
}

}  // namespace veltrona
