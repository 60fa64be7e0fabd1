#include "editing/Placing.h"

#include "components/ShapeDrawing.h"
#include "editing/PointerTool.h"
#include "view/EditorState.h"
#include "view/Renderer.h"

namespace veltrona {

namespace {

/// A stored size as the single-object routines take it: as stored at a positive zoom (they
/// multiply it), halved rounding down at half size, as the full redraw passes it.
int drawnSize(const EditorState& state, uint8_t size) noexcept {
    return state.view.halfSize() ? size / 2 : size;
}

/// The next free index of a table, or 0 when the table is full.
int nextIndex(const BoardModel& board, ObjectKind kind) noexcept {
    const int count = board.count(kind);
    return count < capacityOf(kind) ? count + 1 : 0;
}

}  // namespace

bool PlaceComponent(EditorState& state) {
    const int n = nextIndex(state.document.board, ObjectKind::Component);
    if (n == 0) return false;
    const Point16 p = state.editing.pointer.PointerPixel;
    CompRec& c = state.document.board.comps[n];
    c.x = state.editing.pointer.PointerBoard.x;
    c.y = state.editing.pointer.PointerBoard.y;
    c.name = state.components.current.name;
    c.xFactor = state.components.drawOrientation.xFactor;
    c.yFactor = state.components.drawOrientation.yFactor;
    c.swapAxes = state.components.drawOrientation.swapAxes;
    state.document.board.compCount = static_cast<int16_t>(n);
    state.document.board.isSelected(ObjectKind::Component, n) = false;

    Canvas& canvas = state.surface.workSpace;
    const int32_t scale = state.view.halfSize() ? 2 : 1;
    canvas.setPenMode(PenMode::Copy);
    DrawComponentShape(state, scale * p.x, scale * p.y);
    DrawComponentGhost(state, p.x, p.y);
    return true;
}

bool PlaceText(EditorState& state) {
    const int n = nextIndex(state.document.board, ObjectKind::Text);
    if (n == 0) return false;
    const TextFont& font = state.editing.tools.font;
    TextRec& t = state.document.board.texts[n];
    t.x = state.editing.pointer.PointerBoard.x;
    t.y = state.editing.pointer.PointerBoard.y;
    t.fontStyle = font.style;
    t.fontSize = static_cast<uint8_t>(std::clamp(font.pointSize, 1, 255));
    t.text = state.editing.tools.CurrentText;
    t.fontName = ShortString<40>::fromQString(font.name);
    state.document.board.textCount = static_cast<int16_t>(n);
    state.document.board.isSelected(ObjectKind::Text, n) = false;

    // Drawn from the record, so the picture shows exactly what was stored.
    const Point16 p = state.editing.pointer.PointerPixel;
    DrawBoardText(state, p.x, p.y, t.fontStyle, drawnSize(state, t.fontSize),
                  t.fontName.toQString(), t.text.toQString(), false);
    return true;
}

bool PlacePad(EditorState& state) {
    const int n = nextIndex(state.document.board, ObjectKind::Pad);
    if (n == 0) return false;
    const Point16 p = state.editing.pointer.PointerPixel;
    DrawPad(state, p.x, p.y, drawnSize(state, state.editing.tools.PadSize), false);
    PadRec& pad = state.document.board.pads[n];
    pad.x = state.editing.pointer.PointerBoard.x;
    pad.y = state.editing.pointer.PointerBoard.y;
    pad.size = state.editing.tools.PadSize;
    state.document.board.padCount = static_cast<int16_t>(n);
    state.document.board.isSelected(ObjectKind::Pad, n) = false;
    return true;
}

bool PlaceVia(EditorState& state) {
    const int n = nextIndex(state.document.board, ObjectKind::Via);
    if (n == 0) return false;
    const Point16 p = state.editing.pointer.PointerPixel;
    DrawVia(state, p.x, p.y, drawnSize(state, state.editing.tools.ViaOuterSize),
            drawnSize(state, state.editing.tools.ViaHoleSize), false);
    ViaRec& via = state.document.board.vias[n];
    via.x = state.editing.pointer.PointerBoard.x;
    via.y = state.editing.pointer.PointerBoard.y;
    via.size = state.editing.tools.ViaOuterSize;
    via.hole = state.editing.tools.ViaHoleSize;
    state.document.board.viaCount = static_cast<int16_t>(n);
    state.document.board.isSelected(ObjectKind::Via, n) = false;
    return true;
}

bool PlaceFill(EditorState& state) {
    const int n = nextIndex(state.document.board, ObjectKind::Fill);
    if (n == 0) return false;
    const Point16 p = state.editing.pointer.PointerPixel;
    DrawFill(state, p.x, p.y, false);
    FillRec& fill = state.document.board.fills[n];
    fill.x = state.editing.pointer.PointerBoard.x;
    fill.y = state.editing.pointer.PointerBoard.y;
    state.document.board.fillCount = static_cast<int16_t>(n);
    state.document.board.isSelected(ObjectKind::Fill, n) = false;
    return true;
}

bool AddTrackSegment(EditorState& state) {
    const int n = nextIndex(state.document.board, ObjectKind::Track);
    if (n == 0) return false;
    const Point16 a = state.editing.pointer.AnchorPixel;
    const Point16 p = state.editing.pointer.PointerPixel;
    DrawTrack(state, a.x, a.y, p.x, p.y, drawnSize(state, state.editing.tools.TrackWidth), false);
    TrackRec& t = state.document.board.tracks[n];
    t.x1 = PixelToBoardX(state.view, a.x);
    t.y1 = PixelToBoardY(state.view, a.y);
    t.x2 = state.editing.pointer.PointerBoard.x;
    t.y2 = state.editing.pointer.PointerBoard.y;
    t.width = state.editing.tools.TrackWidth;
    state.document.board.trackCount = static_cast<int16_t>(n);
    state.document.board.isSelected(ObjectKind::Track, n) = false;
    return true;
}

QString TableFullMessage(ObjectKind kind) {
    return QStringLiteral("The board already holds the most %1 it can (%2).")
        .arg(QLatin1String(kindPluralName(kind)))
        .arg(capacityOf(kind));
}

}  // namespace veltrona
