// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/Placing.h"

#include <algorithm>

#include "components/ComponentState.h"
#include "editing/EditingState.h"

namespace veltrona {

namespace {

/// The next free index of a table, or 0 when the table is full.
int nextIndex(const BoardModel& board, ObjectKind kind) noexcept {
    const int count = board.count(kind);
    // Entries count from 1, which leaves 0 free to mean full. With room for 150 pads, a count of
    // 149 gives 150 and a count of 150 gives 0.
    return count < CapacityOf(kind) ? count + 1 : 0;
}

/// Takes entry n of `kind` into the table as its last, unselected.
EntryChange appended(BoardModel& board, ObjectKind kind, int n) {
    // The callers fill in the record first and raise the count here last, so the count never
    // covers a half-written entry. Nothing is changed when nextIndex returned 0, because they
    // leave before this.
    board.count(kind) = static_cast<int16_t>(n);
    // Cleared explicitly, so that a flag left in this slot by an earlier entry cannot make the new
    // one selected.
    board.isSelected(kind, n) = false;
    return {kind, n, false};
}

}  // namespace

std::optional<EntryChange> PlaceComponent(BoardModel& board, const EditingState& editing,
                                          const ComponentState& components) {
    const int n = nextIndex(board, ObjectKind::Component);
    if (n == 0) return std::nullopt;
    BoardComponent& c = board.comps[n];
    c.x = editing.pointer.pointerBoard.x;
    c.y = editing.pointer.pointerBoard.y;
    // The record takes the component's name, not its shape; the pointer's ghost looks its shape up
    // in the library by this same name.
    c.name = components.current.name;
    c.xFactor = components.current.orientation.xFactor;
    c.yFactor = components.current.orientation.yFactor;
    c.swapAxes = components.current.orientation.swapAxes;
    return appended(board, ObjectKind::Component, n);
}

std::optional<EntryChange> PlaceText(BoardModel& board, const EditingState& editing) {
    const int n = nextIndex(board, ObjectKind::Text);
    if (n == 0) return std::nullopt;
    const TextFont& font = editing.tools.font;
    BoardText& t = board.texts[n];
    t.x = editing.pointer.pointerBoard.x;
    t.y = editing.pointer.pointerBoard.y;
    t.fontStyle = font.style;
    // The size is stored in one byte. Without the clamp 300 would wrap to 44; with it 300 becomes
    // 255, and zero or a negative size becomes 1.
    t.fontSize = static_cast<uint8_t>(std::clamp(font.pointSize, 1, 255));
    t.text = editing.tools.currentText;
    t.fontName = ShortString<40>::fromQString(font.name);
    return appended(board, ObjectKind::Text, n);
}

std::optional<EntryChange> PlacePad(BoardModel& board, const EditingState& editing) {
    const int n = nextIndex(board, ObjectKind::Pad);
    if (n == 0) return std::nullopt;
    BoardPad& pad = board.pads[n];
    pad.x = editing.pointer.pointerBoard.x;
    pad.y = editing.pointer.pointerBoard.y;
    pad.radius = editing.tools.padRadius;
    return appended(board, ObjectKind::Pad, n);
}

std::optional<EntryChange> PlaceVia(BoardModel& board, const EditingState& editing) {
    const int n = nextIndex(board, ObjectKind::Via);
    if (n == 0) return std::nullopt;
    BoardVia& via = board.vias[n];
    via.x = editing.pointer.pointerBoard.x;
    via.y = editing.pointer.pointerBoard.y;
    via.radius = editing.tools.viaRadius;
    via.holeRadius = editing.tools.viaHoleRadius;
    return appended(board, ObjectKind::Via, n);
}

std::optional<EntryChange> PlaceFill(BoardModel& board, const EditingState& editing) {
    const int n = nextIndex(board, ObjectKind::Fill);
    if (n == 0) return std::nullopt;
    FillSeed& fill = board.fills[n];
    fill.x = editing.pointer.pointerBoard.x;
    fill.y = editing.pointer.pointerBoard.y;
    return appended(board, ObjectKind::Fill, n);
}

std::optional<EntryChange> AddTrackSegment(BoardModel& board, const EditingState& editing) {
    const int n = nextIndex(board, ObjectKind::Track);
    if (n == 0) return std::nullopt;
    // The first left press of a chain only sets the anchor, so presses at (10, 10), (50, 10) and
    // (50, 40) add two segments, the second from (50, 10) to (50, 40).
    const Point16 a = editing.pointer.anchorBoard;
    TrackSegment& t = board.tracks[n];
    t.x1 = a.x;
    t.y1 = a.y;
    t.x2 = editing.pointer.pointerBoard.x;
    t.y2 = editing.pointer.pointerBoard.y;
    t.width = editing.tools.trackWidth;
    // The anchor is still the old one on return. PointerDown moves it to pointerBoard only when an
    // entry comes back, so the next segment starts where this one ends.
    return appended(board, ObjectKind::Track, n);
}

QString TableFullMessage(ObjectKind kind) {
    // Each arg() fills the lowest-numbered marker left, so the plural name has to be given before
    // the capacity.
    return QStringLiteral("The board already holds the most %1 it can (%2).")
        .arg(QLatin1String(KindPluralName(kind)))
        .arg(CapacityOf(kind));
}

}  // namespace veltrona
