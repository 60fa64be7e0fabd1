// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/BoardModel.h"

namespace veltrona::fuzz {

// Whole-record equality of the board's tables, every entry 1 .. capacity (not only those in
// use): a reader that must leave a board untouched must leave the entries above the counts
// untouched too.

inline bool sameRecord(const BoardText& a, const BoardText& b) noexcept {
    return a.x == b.x && a.y == b.y && a.text == b.text && a.fontName == b.fontName &&
           a.fontSize == b.fontSize && a.fontStyle == b.fontStyle;
}
inline bool sameRecord(const BoardComponent& a, const BoardComponent& b) noexcept {
    return a.x == b.x && a.y == b.y && a.name == b.name && a.xFactor == b.xFactor &&
           a.yFactor == b.yFactor && a.swapAxes == b.swapAxes;
}
inline bool sameRecord(const TrackSegment& a, const TrackSegment& b) noexcept {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.width == b.width;
}
inline bool sameRecord(const BoardPad& a, const BoardPad& b) noexcept {
    return a.x == b.x && a.y == b.y && a.radius == b.radius;
}
inline bool sameRecord(const BoardVia& a, const BoardVia& b) noexcept {
    return a.x == b.x && a.y == b.y && a.radius == b.radius && a.holeRadius == b.holeRadius;
}
inline bool sameRecord(const FillSeed& a, const FillSeed& b) noexcept {
    return a.x == b.x && a.y == b.y;
}

/// Entries from..to of two tables are equal.
template <typename Rec, int Capacity>
bool sameEntries(const Table<Rec, Capacity>& a, const Table<Rec, Capacity>& b, int from,
                 int to = Capacity) noexcept {
    for (int i = from; i <= to; ++i) {
        if (!sameRecord(a[i], b[i])) return false;
    }
    return true;
}

/// Entries count+1 .. capacity of every table of `after` are those of `before`.
inline bool sameEntriesAboveCounts(const BoardModel& before, const BoardModel& after) noexcept {
    return sameEntries(before.texts, after.texts, after.textCount + 1) &&
           sameEntries(before.comps, after.comps, after.compCount + 1) &&
           sameEntries(before.tracks, after.tracks, after.trackCount + 1) &&
           sameEntries(before.pads, after.pads, after.padCount + 1) &&
           sameEntries(before.vias, after.vias, after.viaCount + 1) &&
           sameEntries(before.fills, after.fills, after.fillCount + 1);
}

/// The rectangle, the counts, every entry of every table and every selection flag are equal.
inline bool sameBoard(const BoardModel& a, const BoardModel& b) noexcept {
    for (int k = 0; k < kObjectKindCount; ++k) {
        if (a.count(static_cast<ObjectKind>(k)) != b.count(static_cast<ObjectKind>(k))) {
            return false;
        }
    }
    return a.boardRect == b.boardRect && a.selected == b.selected &&
           sameEntries(a.texts, b.texts, 1) && sameEntries(a.comps, b.comps, 1) &&
           sameEntries(a.tracks, b.tracks, 1) && sameEntries(a.pads, b.pads, 1) &&
           sameEntries(a.vias, b.vias, 1) && sameEntries(a.fills, b.fills, 1);
}

/// Every count lies within 0 .. its table's capacity.
inline bool countsWithinCapacity(const BoardModel& board) noexcept {
    for (int k = 0; k < kObjectKindCount; ++k) {
        const auto kind = static_cast<ObjectKind>(k);
        if (board.count(kind) < 0 || board.count(kind) > CapacityOf(kind)) return false;
    }
    return true;
}

/// A board with every entry of every table filled with recognisable values, some flags set
/// and small counts: what a reader must leave alone or replace.
inline void fillRecognisably(BoardModel& board) noexcept {
    for (int i = 1; i <= kMaxTexts; ++i) {
        board.texts[i] = BoardText{int16_t(i), int16_t(-i), "old text", "Old Font", 7, 3};
    }
    for (int i = 1; i <= kMaxComps; ++i) {
        board.comps[i] = BoardComponent{int16_t(i), int16_t(2 * i), "OLD", -1, 1, true};
    }
    for (int i = 1; i <= kMaxTracks; ++i) {
        board.tracks[i] = TrackSegment{int16_t(i), 1, 2, int16_t(i), 9};
    }
    for (int i = 1; i <= kMaxPads; ++i) board.pads[i] = BoardPad{int16_t(i), 3, 4};
    for (int i = 1; i <= kMaxVias; ++i) board.vias[i] = BoardVia{int16_t(i), 5, 6, 2};
    for (int i = 1; i <= kMaxFills; ++i) board.fills[i] = FillSeed{int16_t(i), 7};
    board.textCount = 2;
    board.compCount = 3;
    board.trackCount = 4;
    board.padCount = 5;
    board.viaCount = 6;
    board.fillCount = 7;
    board.boardRect = BoardRect{-5, -6, 700, 800};
    board.isSelected(ObjectKind::Track, 2) = true;
    board.isSelected(ObjectKind::Fill, kMaxSelectionFlags) = true;
}

}  // namespace veltrona::fuzz
