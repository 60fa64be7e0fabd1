#include "editing/Placing.h"

#include "components/ShapeDrawing.h"
#include "editing/EditingState.h"
#include "workspace/Renderer.h"

namespace veltrona {

namespace {

/// A stored size as the single-object routines take it: as stored at a positive zoom (they
/// multiply it), halved rounding down at half size, as the full redraw passes it.
int drawnSize(const ViewState& view, uint8_t size) noexcept {
    return view.halfSize() ? size / 2 : size;
}

/// The next free index of a table, or 0 when the table is full.
int nextIndex(const BoardModel& board, ObjectKind kind) noexcept {
    const int count = board.count(kind);
    return count < CapacityOf(kind) ? count + 1 : 0;
}

}  // namespace

bool PlaceComponent(BoardModel& board, const EditingState& editing, const WorkSpaceDrawing& drawing) {
    const int n = nextIndex(board, ObjectKind::Component);
    if (n == 0) return false;
    const Point16 p = editing.pointer.PointerPixel;
    CompRec& c = board.comps[n];
    c.x = editing.pointer.PointerBoard.x;
    c.y = editing.pointer.PointerBoard.y;
    c.name = drawing.components.current.name;
    c.xFactor = drawing.components.drawOrientation.xFactor;
    c.yFactor = drawing.components.drawOrientation.yFactor;
    c.swapAxes = drawing.components.drawOrientation.swapAxes;
    board.compCount = static_cast<int16_t>(n);
    board.isSelected(ObjectKind::Component, n) = false;

    Canvas& canvas = drawing.canvas;
    const int32_t scale = drawing.view.halfSize() ? 2 : 1;
    canvas.setPenMode(PenMode::Copy);
    DrawComponentShape(drawing, scale * p.x, scale * p.y);
    return true;
}

bool PlaceText(BoardModel& board, const EditingState& editing, const WorkSpaceDrawing& drawing) {
    const int n = nextIndex(board, ObjectKind::Text);
    if (n == 0) return false;
    const TextFont& font = editing.tools.font;
    TextRec& t = board.texts[n];
    t.x = editing.pointer.PointerBoard.x;
    t.y = editing.pointer.PointerBoard.y;
    t.fontStyle = font.style;
    t.fontSize = static_cast<uint8_t>(std::clamp(font.pointSize, 1, 255));
    t.text = editing.tools.CurrentText;
    t.fontName = ShortString<40>::fromQString(font.name);
    board.textCount = static_cast<int16_t>(n);
    board.isSelected(ObjectKind::Text, n) = false;

    // Drawn from the record, so the picture shows exactly what was stored.
    const Point16 p = editing.pointer.PointerPixel;
    DrawBoardText(drawing, p.x, p.y, t.fontStyle, drawnSize(drawing.view, t.fontSize),
                  t.fontName.toQString(), t.text.toQString(), false);
    return true;
}

bool PlacePad(BoardModel& board, const EditingState& editing, const WorkSpaceDrawing& drawing) {
    const int n = nextIndex(board, ObjectKind::Pad);
    if (n == 0) return false;
    const Point16 p = editing.pointer.PointerPixel;
    DrawPad(drawing, p.x, p.y, drawnSize(drawing.view, editing.tools.PadSize), false);
    PadRec& pad = board.pads[n];
    pad.x = editing.pointer.PointerBoard.x;
    pad.y = editing.pointer.PointerBoard.y;
    pad.size = editing.tools.PadSize;
    board.padCount = static_cast<int16_t>(n);
    board.isSelected(ObjectKind::Pad, n) = false;
    return true;
}

bool PlaceVia(BoardModel& board, const EditingState& editing, const WorkSpaceDrawing& drawing) {
    const int n = nextIndex(board, ObjectKind::Via);
    if (n == 0) return false;
    const Point16 p = editing.pointer.PointerPixel;
    DrawVia(drawing, p.x, p.y, drawnSize(drawing.view, editing.tools.ViaOuterSize),
            drawnSize(drawing.view, editing.tools.ViaHoleSize), false);
    ViaRec& via = board.vias[n];
    via.x = editing.pointer.PointerBoard.x;
    via.y = editing.pointer.PointerBoard.y;
    via.size = editing.tools.ViaOuterSize;
    via.hole = editing.tools.ViaHoleSize;
    board.viaCount = static_cast<int16_t>(n);
    board.isSelected(ObjectKind::Via, n) = false;
    return true;
}

bool PlaceFill(BoardModel& board, const EditingState& editing, const WorkSpaceDrawing& drawing) {
    const int n = nextIndex(board, ObjectKind::Fill);
    if (n == 0) return false;
    const Point16 p = editing.pointer.PointerPixel;
    DrawFill(drawing, p.x, p.y, false);
    FillRec& fill = board.fills[n];
    fill.x = editing.pointer.PointerBoard.x;
    fill.y = editing.pointer.PointerBoard.y;
    board.fillCount = static_cast<int16_t>(n);
    board.isSelected(ObjectKind::Fill, n) = false;
    return true;
}

bool AddTrackSegment(BoardModel& board, const EditingState& editing, const WorkSpaceDrawing& drawing) {
    const int n = nextIndex(board, ObjectKind::Track);
    if (n == 0) return false;
    const Point16 a = editing.pointer.AnchorBoard;
    const Point16 p = editing.pointer.PointerPixel;
    DrawTrack(drawing, BoardToPixelX(drawing.view, a.x), BoardToPixelY(drawing.view, a.y), p.x, p.y,
              drawnSize(drawing.view, editing.tools.TrackWidth), false);
    TrackRec& t = board.tracks[n];
    t.x1 = a.x;
    t.y1 = a.y;
    t.x2 = editing.pointer.PointerBoard.x;
    t.y2 = editing.pointer.PointerBoard.y;
    t.width = editing.tools.TrackWidth;
    board.trackCount = static_cast<int16_t>(n);
    board.isSelected(ObjectKind::Track, n) = false;
    return true;
}

QString TableFullMessage(ObjectKind kind) {
    return QStringLiteral("The board already holds the most %1 it can (%2).")
        .arg(QLatin1String(KindPluralName(kind)))
        .arg(CapacityOf(kind));
}

}  // namespace veltrona
