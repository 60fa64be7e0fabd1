#include "editing/Placing.h"

#include "components/ShapeDrawing.h"
#include "editing/PointerTool.h"
#include "view/ProgramState.h"
#include "view/Renderer.h"

namespace veltrona {

namespace {

/// A stored size as the single-object routines take it: as stored at a positive zoom (they
/// multiply it), halved rounding down at half size, as the full redraw passes it.
int drawnSize(const ProgramState& state, uint8_t size) noexcept {
    return state.view.halfSize() ? size / 2 : size;
}

/// The next free index of a table, or 0 when the table is full.
int nextIndex(const BoardModel& board, ObjectKind kind) noexcept {
    const int count = board.count(kind);
    return count < capacityOf(kind) ? count + 1 : 0;
}

}  // namespace

bool PlaceComponent(ProgramState& state) {
    const int n = nextIndex(state.board, ObjectKind::Component);
    if (n == 0) return false;
    const Point16 p = state.edit.PointerPixel;
    CompRec& c = state.board.comps[n];
    c.x = state.edit.PointerBoard.x;
    c.y = state.edit.PointerBoard.y;
    c.name = state.CurrentComponent.name;
    c.xFactor = state.drawOrientation.xFactor;
    c.yFactor = state.drawOrientation.yFactor;
    c.swapAxes = state.drawOrientation.swapAxes;
    state.board.compCount = static_cast<int16_t>(n);
    state.board.isSelected(ObjectKind::Component, n) = false;

    Canvas& canvas = state.surface.workSpace;
    const int32_t scale = state.view.halfSize() ? 2 : 1;
    canvas.setPenMode(PenMode::Copy);
    DrawComponentShape(state, scale * p.x, scale * p.y);
    DrawComponentGhost(state, p.x, p.y);
    return true;
}

bool PlaceText(ProgramState& state) {
    const int n = nextIndex(state.board, ObjectKind::Text);
    if (n == 0) return false;
    const TextFont& font = state.tools.font;
    TextRec& t = state.board.texts[n];
    t.x = state.edit.PointerBoard.x;
    t.y = state.edit.PointerBoard.y;
    t.fontStyle = font.style;
    t.fontSize = static_cast<uint8_t>(std::clamp(font.pointSize, 1, 255));
    t.text = state.tools.CurrentText;
    t.fontName = ShortString<40>::fromQString(font.name);
    state.board.textCount = static_cast<int16_t>(n);
    state.board.isSelected(ObjectKind::Text, n) = false;

    // Drawn from the record, so the picture shows exactly what was stored.
    const Point16 p = state.edit.PointerPixel;
    DrawBoardText(state, p.x, p.y, t.fontStyle, drawnSize(state, t.fontSize),
                  t.fontName.toQString(), t.text.toQString(), false);
    return true;
}

bool PlacePad(ProgramState& state) {
    const int n = nextIndex(state.board, ObjectKind::Pad);
    if (n == 0) return false;
    const Point16 p = state.edit.PointerPixel;
    DrawPad(state, p.x, p.y, drawnSize(state, state.tools.PadSize), false);
    PadRec& pad = state.board.pads[n];
    pad.x = state.edit.PointerBoard.x;
    pad.y = state.edit.PointerBoard.y;
    pad.size = state.tools.PadSize;
    state.board.padCount = static_cast<int16_t>(n);
    state.board.isSelected(ObjectKind::Pad, n) = false;
    return true;
}

bool PlaceVia(ProgramState& state) {
    const int n = nextIndex(state.board, ObjectKind::Via);
    if (n == 0) return false;
    const Point16 p = state.edit.PointerPixel;
    DrawVia(state, p.x, p.y, drawnSize(state, state.tools.ViaOuterSize),
            drawnSize(state, state.tools.ViaHoleSize), false);
    ViaRec& via = state.board.vias[n];
    via.x = state.edit.PointerBoard.x;
    via.y = state.edit.PointerBoard.y;
    via.size = state.tools.ViaOuterSize;
    via.hole = state.tools.ViaHoleSize;
    state.board.viaCount = static_cast<int16_t>(n);
    state.board.isSelected(ObjectKind::Via, n) = false;
    return true;
}

bool PlaceFill(ProgramState& state) {
    const int n = nextIndex(state.board, ObjectKind::Fill);
    if (n == 0) return false;
    const Point16 p = state.edit.PointerPixel;
    DrawFill(state, p.x, p.y, false);
    FillRec& fill = state.board.fills[n];
    fill.x = state.edit.PointerBoard.x;
    fill.y = state.edit.PointerBoard.y;
    state.board.fillCount = static_cast<int16_t>(n);
    state.board.isSelected(ObjectKind::Fill, n) = false;
    return true;
}

bool AddTrackSegment(ProgramState& state) {
    const int n = nextIndex(state.board, ObjectKind::Track);
    if (n == 0) return false;
    const Point16 a = state.edit.AnchorPixel;
    const Point16 p = state.edit.PointerPixel;
    DrawTrack(state, a.x, a.y, p.x, p.y, drawnSize(state, state.tools.TrackWidth), false);
    TrackRec& t = state.board.tracks[n];
    t.x1 = PixelToBoardX(state.view, a.x);
    t.y1 = PixelToBoardY(state.view, a.y);
    t.x2 = state.edit.PointerBoard.x;
    t.y2 = state.edit.PointerBoard.y;
    t.width = state.tools.TrackWidth;
    state.board.trackCount = static_cast<int16_t>(n);
    state.board.isSelected(ObjectKind::Track, n) = false;
    return true;
}

QString TableFullMessage(ObjectKind kind) {
    return QStringLiteral("The board already holds the most %1 it can (%2).")
        .arg(QLatin1String(kindPluralName(kind)))
        .arg(capacityOf(kind));
}

}  // namespace veltrona
