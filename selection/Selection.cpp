// SPDX-License-Identifier: GPL-3.0-or-later
#include "selection/Selection.h"

#include "model/Int16.h"
#include "selection/SelectionState.h"
#include "workspace/ViewTransform.h"

namespace veltrona {

namespace {

/// lo <= v <= hi with all three taken as unsigned 16-bit numbers; lo and hi are not ordered
/// first, so a reversed range holds nothing.
bool withinUnsigned(int16_t lo, int16_t v, int16_t hi) noexcept {
    return AsUnsigned16(lo) <= AsUnsigned16(v) && AsUnsigned16(v) <= AsUnsigned16(hi);
}

bool pointInside(const SelectionRectangle& r, int16_t x, int16_t y) noexcept {
    return withinUnsigned(r.x1, x, r.x2) && withinUnsigned(r.y1, y, r.y2);
}

/// Whether entry i of a kind has its test point in the rectangle: a track by either end,
/// every other kind by its position (a component by its reference point).
bool entryInside(const BoardModel& board, ObjectKind kind, int i, const SelectionRectangle& r) {
    switch (kind) {
        case ObjectKind::Text:
            return pointInside(r, board.texts[i].x, board.texts[i].y);
        case ObjectKind::Component:
            return pointInside(r, board.comps[i].x, board.comps[i].y);
        case ObjectKind::Track: {
            const TrackSegment& t = board.tracks[i];
            return pointInside(r, t.x1, t.y1) || pointInside(r, t.x2, t.y2);
        }
        case ObjectKind::Pad:
            return pointInside(r, board.pads[i].x, board.pads[i].y);
        case ObjectKind::Via:
            return pointInside(r, board.vias[i].x, board.vias[i].y);
        case ObjectKind::Fill:
            return pointInside(r, board.fills[i].x, board.fills[i].y);
    }
    return false;
}

}  // namespace

BoardChange DeselectAll(BoardModel& board) {
    BoardChange change;
    for (ObjectKind kind : kBlockOrder) {
        for (int i = 1; i <= board.count(kind); ++i) {
            if (!board.isSelected(kind, i)) continue;
            board.isSelected(kind, i) = false;
            change.add(EntryChange{kind, i, false});
        }
    }
    return change;
}

BoardChange SelectInRectangle(BoardModel& board, SelectionState& selection, const ViewState& view,
                              int16_t ax, int16_t ay, int32_t px, int32_t py) {
    BoardChange change = DeselectAll(board);
    SelectionRectangle& r = selection.rect;
    r.x1 = ax;
    r.y1 = ay;
    r.x2 = PixelToBoardX(view, px);
    r.y2 = PixelToBoardY(view, py);

    for (ObjectKind kind : kBlockOrder) {
        if (!selection.filter[kind]) continue;
        for (int i = 1; i <= board.count(kind); ++i) {
            if (!entryInside(board, kind, i, r)) continue;
            board.isSelected(kind, i) = true;
            change.add(EntryChange{kind, i, true});
        }
    }
    return change;
}

}  // namespace veltrona
