// SPDX-License-Identifier: GPL-3.0-or-later
#include "selection/BlockOperations.h"

#include <QStringList>

#include "model/Int16.h"
#include "platform/Canvas.h"
#include "selection/SelectionState.h"
#include "workspace/ViewTransform.h"

namespace veltrona {

namespace {

/// Applies `action` to the table of one kind, given as a reference to it.
template <typename Action>
void withTable(BoardModel& board, ObjectKind kind, Action&& action) {
    switch (kind) {
        case ObjectKind::Text:
            action(board.texts);
            return;
        case ObjectKind::Component:
            action(board.comps);
            return;
        case ObjectKind::Track:
            action(board.tracks);
            return;
        case ObjectKind::Pad:
            action(board.pads);
            return;
        case ObjectKind::Via:
            action(board.vias);
            return;
        case ObjectKind::Fill:
            action(board.fills);
            return;
    }
}

/// The block offset: the first corner of the last selection rectangle goes to the board point
/// under the pointer, in 16-bit arithmetic.
struct Offset {
    int16_t dx;
    int16_t dy;
};

Offset blockOffset(const ViewState& view, const SelectionRectangle& rect, int16_t pointerX,
                   int16_t pointerY) noexcept {
    const int16_t boardX = PixelToBoardX(view, pointerX);
    const int16_t boardY = PixelToBoardY(view, pointerY);
    return {Wrap16(boardX - rect.x1), Wrap16(boardY - rect.y1)};
}

void shift(int16_t& v, int16_t by) noexcept {
    v = Wrap16(v + by);
}

// The position fields of each record, offset by a move or a copy.
void offsetRecord(BoardText& r, Offset o) noexcept {
    shift(r.x, o.dx);
    shift(r.y, o.dy);
}
void offsetRecord(BoardComponent& r, Offset o) noexcept {
    shift(r.x, o.dx);
    shift(r.y, o.dy);
}
void offsetRecord(TrackSegment& r, Offset o) noexcept {
    shift(r.x1, o.dx);
    shift(r.y1, o.dy);
    shift(r.x2, o.dx);
    shift(r.y2, o.dy);
}
void offsetRecord(BoardPad& r, Offset o) noexcept {
    shift(r.x, o.dx);
    shift(r.y, o.dy);
}
void offsetRecord(BoardVia& r, Offset o) noexcept {
    shift(r.x, o.dx);
    shift(r.y, o.dy);
}
void offsetRecord(FillSeed& r, Offset o) noexcept {
    shift(r.x, o.dx);
    shift(r.y, o.dy);
}

/// The kind's name in the shortfall message, singular or plural.
QString kindWord(ObjectKind kind, int n) {
    const bool one = n == 1;
    switch (kind) {
        case ObjectKind::Text:
            return one ? QStringLiteral("text") : QStringLiteral("texts");
        case ObjectKind::Component:
            return one ? QStringLiteral("component") : QStringLiteral("components");
        case ObjectKind::Track:
            return one ? QStringLiteral("track") : QStringLiteral("tracks");
        case ObjectKind::Pad:
            return one ? QStringLiteral("pad") : QStringLiteral("pads");
        case ObjectKind::Via:
            return one ? QStringLiteral("via") : QStringLiteral("vias");
        case ObjectKind::Fill:
            return one ? QStringLiteral("fill") : QStringLiteral("fills");
    }
    return {};
}

/// "a", "a and b", "a, b and c".
QString joinedList(const QStringList& parts) {
    if (parts.size() <= 1) return parts.join(QString());
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           parts.last();
}

}  // namespace

void DeleteEntry(BoardModel& board, ObjectKind kind, int i) {
    int16_t& count = board.count(kind);
    if (i < 1 || i > count) return;
    withTable(board, kind, [&](auto& table) {
        for (int j = i; j < count; ++j) {
            table[j] = table[j + 1];
            board.isSelected(kind, j) = board.isSelected(kind, j + 1);
        }
    });
    // The entry that was last is now above the count; its flag is cleared so that flags above
    // the count stay clear.
    board.isSelected(kind, count) = false;
    --count;
}

BoardChange CutSelection(BoardModel& board) {
    for (ObjectKind kind : kBlockOrder) {
        int i = 1;
        while (i <= board.count(kind)) {
            if (board.isSelected(kind, i)) {
                board.isSelected(kind, i) = false;
                DeleteEntry(board, kind, i);  // the next entry is now at i: look at it again
            } else {
                ++i;
            }
        }
    }
    return BoardChange::of(WholeBoard{});
}

BoardChange MoveSelection(BoardModel& board, const ViewState& view, const SelectionRectangle& rect,
                          int16_t pointerX, int16_t pointerY) {
    const Offset offset = blockOffset(view, rect, pointerX, pointerY);
    for (ObjectKind kind : kBlockOrder) {
        withTable(board, kind, [&](auto& table) {
            for (int i = 1; i <= board.count(kind); ++i) {
                if (!board.isSelected(kind, i)) continue;
                board.isSelected(kind, i) = false;
                offsetRecord(table[i], offset);
            }
        });
    }
    return BoardChange::of(WholeBoard{});
}

BlockCopy CopySelection(BoardModel& board, const ViewState& view, const SelectionRectangle& rect,
                        int16_t pointerX, int16_t pointerY) {
    const Offset offset = blockOffset(view, rect, pointerX, pointerY);
    CopyShortfall shortfall;
    for (ObjectKind kind : kBlockOrder) {
        int16_t& count = board.count(kind);
        const int n = count;  // the copies appended by this pass are not visited by it
        const int capacity = CapacityOf(kind);
        int& dropped = shortfall.dropped[static_cast<std::size_t>(kind)];
        withTable(board, kind, [&](auto& table) {
            for (int i = 1; i <= n; ++i) {
                if (!board.isSelected(kind, i)) continue;
                if (count >= capacity) {
                    ++dropped;
                    continue;
                }
                ++count;
                table[count] = table[i];
                offsetRecord(table[count], offset);
                board.isSelected(kind, count) = false;
            }
        });
    }
    return {BoardChange::of(WholeBoard{}), shortfall};
}

QString CopyShortfallMessage(const CopyShortfall& shortfall) {
    QStringList droppedParts;
    QStringList capacityParts;
    int total = 0;
    for (ObjectKind kind : kBlockOrder) {
        const int n = shortfall.dropped[static_cast<std::size_t>(kind)];
        if (n <= 0) continue;
        total += n;
        droppedParts.append(QStringLiteral("%1 %2").arg(n).arg(kindWord(kind, n)));
        capacityParts.append(
            QStringLiteral("%1 %2").arg(CapacityOf(kind)).arg(kindWord(kind, CapacityOf(kind))));
    }
    if (total == 0) return {};
    return QStringLiteral("%1 %2 not copied: the board holds at most %3.")
        .arg(joinedList(droppedParts), total == 1 ? QStringLiteral("was") : QStringLiteral("were"),
             joinedList(capacityParts));
}

void DrawBlockGhost(Canvas& canvas, const ViewState& view, const SelectionRectangle& r, int32_t x,
                    int32_t y) {
    int32_t w = BoardLengthToPixels(view, Wrap16(r.x2 - r.x1));
    int32_t h = BoardLengthToPixels(view, Wrap16(r.y2 - r.y1));
    // A box without width or height covers no pixel; it is drawn one pixel across instead, so
    // that a ghost of no extent still shows as a line or a single point at the pointer.
    if (w == 0) w = 1;
    if (h == 0) h = 1;
    canvas.setPenColor(kWhite);
    canvas.setPenMode(PenMode::Not);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.rectangle(x, y, x + w, y + h);
    canvas.setPenMode(PenMode::Copy);
}

}  // namespace veltrona
