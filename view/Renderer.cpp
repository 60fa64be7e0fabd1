#include "view/Renderer.h"

#include "components/ShapeDrawing.h"
#include "view/Grid.h"
#include "view/ProgramState.h"

namespace veltrona {

namespace {

constexpr int kCornerMarkLength = 40;
constexpr int kCornerMarkWidth = 3;
constexpr int kFillMarkerHalf = 2;

/// A size as the single-object routines expect it: as stored at a positive zoom (they
/// multiply it), halved rounding down at half size.
int entrySize(const ProgramState& state, int size) noexcept {
    return state.view.halfSize() ? size / 2 : size;
}

/// A length given to a single-object routine, in pixels.
int32_t routineLength(const ProgramState& state, int32_t length) noexcept {
    return state.view.halfSize() ? length : length * state.view.zoom;
}

Color objectColor(const ProgramState& state, Color normal, bool selected) noexcept {
    return selected ? state.colors.SelectionColor : normal;
}

void drawCornerMarks(ProgramState& state, Color color) {
    Canvas& canvas = state.surface.workSpace;
    const BoardRect& r = state.board.boardRect;
    const int32_t px1 = BoardToPixelX(state.view, r.x1);
    const int32_t py1 = BoardToPixelY(state.view, r.y1);
    const int32_t px2 = BoardToPixelX(state.view, r.x2);
    const int32_t py2 = BoardToPixelY(state.view, r.y2);
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.setPenWidth(kCornerMarkWidth);
    constexpr int L = kCornerMarkLength;
    canvas.line(px1, py1, px1 + L, py1);
    canvas.line(px1, py1, px1, py1 + L);
    canvas.line(px1, py2, px1 + L, py2);
    canvas.line(px1, py2, px1, py2 - L);
    canvas.line(px2, py1, px2 - L, py1);
    canvas.line(px2, py1, px2, py1 + L);
    canvas.line(px2, py2, px2 - L, py2);
    canvas.line(px2, py2, px2, py2 - L);
    canvas.setPenWidth(1);
}

}  // namespace

void DrawBoardText(ProgramState& state, int32_t x, int32_t y, uint8_t fontStyle, int fontSize,
                   const QString& fontName, const QString& text, bool selected) {
    Canvas& canvas = state.surface.workSpace;
    canvas.setBrushColor(state.colors.BoardColor);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.setFont(fontName, routineLength(state, fontSize), fontStyle);
    canvas.setFontColor(objectColor(state, state.colors.TextColor, selected));
    canvas.textOut(x, y, text);
}

void DrawTrack(ProgramState& state, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int width,
               bool selected) {
    Canvas& canvas = state.surface.workSpace;
    const Color color = objectColor(state, state.colors.TrackColor, selected);
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setPenWidth(routineLength(state, width));
    canvas.line(x1, y1, x2, y2);
    canvas.setPenWidth(1);
}

void DrawPad(ProgramState& state, int32_t x, int32_t y, int size, bool selected) {
    Canvas& canvas = state.surface.workSpace;
    const Color color = objectColor(state, state.colors.PadColor, selected);
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setPenWidth(1);
    const int32_t r = routineLength(state, size);
    canvas.ellipse(x - r, y - r, x + r, y + r);
}

void DrawVia(ProgramState& state, int32_t x, int32_t y, int size, int hole, bool selected) {
    Canvas& canvas = state.surface.workSpace;
    const Color color = objectColor(state, state.colors.ViaColor, selected);
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setPenWidth(1);
    const int32_t r1 = routineLength(state, size);
    const int32_t r2 = routineLength(state, hole);
    canvas.ellipse(x - r1, y - r1, x + r1, y + r1);
    canvas.setBrushColor(state.colors.BoardColor);
    canvas.ellipse(x - r2, y - r2, x + r2, y + r2);
}

void DrawFill(ProgramState& state, int32_t x, int32_t y, bool selected) {
    Canvas& canvas = state.surface.workSpace;
    canvas.setPenColor(state.colors.FillColor);
    canvas.setBrushColor(state.colors.FillColor);
    canvas.setBrushStyle(BrushStyle::Solid);
    if (!selected) canvas.floodFill(x, y, state.colors.TrackColor);
    canvas.setPenColor(selected ? kYellow : kSilver);
    if (state.view.halfSize()) return;
    // The marker is a small outlined square whatever pen width an earlier drawing left.
    canvas.setPenWidth(1);
    constexpr int m = kFillMarkerHalf;
    canvas.rectangle(x - m, y - m, x + m, y + m);
}

void DrawBoardCorners(ProgramState& state) {
    drawCornerMarks(state, kBlack);
}

void EraseBoardCorners(ProgramState& state) {
    drawCornerMarks(state, state.colors.BoardColor);
}

void DrawTextEntry(ProgramState& state, int i, bool selected) {
    const TextRec& t = state.board.texts[i];
    DrawBoardText(state, BoardToPixelX(state.view, t.x), BoardToPixelY(state.view, t.y),
                  t.fontStyle, entrySize(state, t.fontSize), t.fontName.toQString(),
                  t.text.toQString(), selected);
}

void DrawTrackEntry(ProgramState& state, int i, bool selected) {
    const TrackRec& t = state.board.tracks[i];
    DrawTrack(state, BoardToPixelX(state.view, t.x1), BoardToPixelY(state.view, t.y1),
              BoardToPixelX(state.view, t.x2), BoardToPixelY(state.view, t.y2),
              entrySize(state, t.width), selected);
}

void DrawPadEntry(ProgramState& state, int i, bool selected) {
    const PadRec& p = state.board.pads[i];
    DrawPad(state, BoardToPixelX(state.view, p.x), BoardToPixelY(state.view, p.y),
            entrySize(state, p.size), selected);
}

void DrawViaEntry(ProgramState& state, int i, bool selected) {
    const ViaRec& v = state.board.vias[i];
    DrawVia(state, BoardToPixelX(state.view, v.x), BoardToPixelY(state.view, v.y),
            entrySize(state, v.size), entrySize(state, v.hole), selected);
}

void DrawFillEntry(ProgramState& state, int i, bool selected) {
    const FillRec& f = state.board.fills[i];
    DrawFill(state, BoardToPixelX(state.view, f.x), BoardToPixelY(state.view, f.y), selected);
}

int32_t ComponentAnchorX(const ProgramState& state, int16_t x) noexcept {
    if (state.view.halfSize()) return x + 2 * state.view.originX;
    return BoardToPixelX(state.view, x);
}

int32_t ComponentAnchorY(const ProgramState& state, int16_t y) noexcept {
    if (state.view.halfSize()) return y + 2 * state.view.originY;
    return BoardToPixelY(state.view, y);
}

void DrawComponentEntry(ProgramState& state, int i, bool selected) {
    const CompRec& c = state.board.comps[i];
    state.drawOrientation = c.orientation();
    LoadComponentShape(state.library, state.compShape, c.name.view());
    state.shapeSelected = selected;
    DrawComponentShape(state, ComponentAnchorX(state, c.x), ComponentAnchorY(state, c.y));
    state.shapeSelected = false;
}

void RestoreCurrentComponent(ProgramState& state) {
    LoadComponentShape(state.library, state.compShape, state.CurrentComponent.name.view());
    state.drawOrientation = state.CurrentComponent.orientation;
}

void DrawBoard(ProgramState& state) {
    const BoardModel& board = state.board;
    for (int i = 1; i <= board.textCount; ++i) {
        DrawTextEntry(state, i, board.isSelected(ObjectKind::Text, i));
    }
    for (int i = 1; i <= board.trackCount; ++i) {
        DrawTrackEntry(state, i, board.isSelected(ObjectKind::Track, i));
    }
    for (int i = 1; i <= board.padCount; ++i) {
        DrawPadEntry(state, i, board.isSelected(ObjectKind::Pad, i));
    }
    for (int i = 1; i <= board.viaCount; ++i) {
        DrawViaEntry(state, i, board.isSelected(ObjectKind::Via, i));
    }
    for (int i = 1; i <= board.fillCount; ++i) {
        DrawFillEntry(state, i, board.isSelected(ObjectKind::Fill, i));
    }
    if (state.display.ShowComponents) {
        for (int i = 1; i <= board.compCount; ++i) {
            DrawComponentEntry(state, i, board.isSelected(ObjectKind::Component, i));
        }
    }
    DrawBoardCorners(state);
    RestoreCurrentComponent(state);
}

void RedrawWorkSpace(ProgramState& state) {
    ClearWorkSpace(state);
    DrawBoard(state);
    DrawGrid(state);
}

}  // namespace veltrona
