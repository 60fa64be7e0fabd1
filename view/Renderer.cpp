/*
 * Draws the board's objects on the work-space canvas. For text, tracks, pads, vias and fills there
 * are two layers: an Entry routine takes a record by its index and turns board coordinates into
 * pixels, then a single-object routine scales the size and paints. DrawBoard walks the tables
 * through the Entry routines, and RedrawWorkSpace puts clearing before that and the grid after it.
 * The routines share one canvas, so pen and brush settings carry over from one drawing to the
 * next.
 */
#include "view/Renderer.h"

#include "components/ShapeDrawing.h"
#include "view/Grid.h"
#include "view/EditorState.h"

namespace veltrona {

namespace {

constexpr int kCornerMarkLength = 40;
constexpr int kCornerMarkWidth = 3;
constexpr int kFillMarkerHalf = 2;

/// A size as the single-object routines expect it: as stored at a positive zoom (they
/// multiply it), halved rounding down at half size.
int entrySize(const EditorState& state, int size) noexcept {
    // Works as a pair with routineLength: a stored 5 at zoom 3 passes as 5 and is drawn as 15
    // pixels, while at half size it passes as 2 and stays 2. A stored 1 becomes 0 at half size.
    return state.view.halfSize() ? size / 2 : size;
}

/// A length given to a single-object routine, in pixels.
int32_t routineLength(const EditorState& state, int32_t length) noexcept {
    return state.view.halfSize() ? length : length * state.view.zoom;
}

// Text, tracks, pads and vias show selection through this; a fill shows it by its marker's colour
// and a component through shapeSelected.
Color objectColor(const EditorState& state, Color normal, bool selected) noexcept {
    return selected ? state.settings.colors.SelectionColor : normal;
}

// The marks run inward from the corners, with a length in pixels that does not follow the zoom.
// The rectangle and the view are read at the call, so old marks can be erased only while both
// still hold the values they were drawn with.
void drawCornerMarks(EditorState& state, Color color) {
    Canvas& canvas = state.surface.workSpace;
    const BoardRect& r = state.document.board.boardRect;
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

void DrawBoardText(EditorState& state, int32_t x, int32_t y, uint8_t fontStyle, int fontSize,
                   const QString& fontName, const QString& text, bool selected) {
    Canvas& canvas = state.surface.workSpace;
    canvas.setBrushColor(state.settings.colors.BoardColor);
    // The clear brush keeps the text's background from covering the drawing below. It stays set
    // afterwards, so the filled shapes must set a solid brush themselves.
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.setFont(fontName, routineLength(state, fontSize), fontStyle);
    canvas.setFontColor(objectColor(state, state.settings.colors.TextColor, selected));
    canvas.textOut(x, y, text);
}

void DrawTrack(EditorState& state, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int width,
               bool selected) {
    Canvas& canvas = state.surface.workSpace;
    const Color color = objectColor(state, state.settings.colors.TrackColor, selected);
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setPenWidth(routineLength(state, width));
    canvas.line(x1, y1, x2, y2);
    canvas.setPenWidth(1);
}

void DrawPad(EditorState& state, int32_t x, int32_t y, int size, bool selected) {
    Canvas& canvas = state.surface.workSpace;
    const Color color = objectColor(state, state.settings.colors.PadColor, selected);
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setPenWidth(1);
    // The size serves as a radius: 4 at zoom 2 gives r = 8 and a bounding box 16 pixels wide.
    const int32_t r = routineLength(state, size);
    canvas.ellipse(x - r, y - r, x + r, y + r);
}

void DrawVia(EditorState& state, int32_t x, int32_t y, int size, int hole, bool selected) {
    Canvas& canvas = state.surface.workSpace;
    const Color color = objectColor(state, state.settings.colors.ViaColor, selected);
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setPenWidth(1);
    const int32_t r1 = routineLength(state, size);
    const int32_t r2 = routineLength(state, hole);
    canvas.ellipse(x - r1, y - r1, x + r1, y + r1);
    // Only the brush changes, so the hole is filled in the board colour but outlined in the via's.
    // It has to follow the outer ellipse, which would cover it.
    canvas.setBrushColor(state.settings.colors.BoardColor);
    canvas.ellipse(x - r2, y - r2, x + r2, y + r2);
}

void DrawFill(EditorState& state, int32_t x, int32_t y, bool selected) {
    Canvas& canvas = state.surface.workSpace;
    canvas.setPenColor(state.settings.colors.FillColor);
    canvas.setBrushColor(state.settings.colors.FillColor);
    canvas.setBrushStyle(BrushStyle::Solid);
    // The flood stops at the Track colour, so the tracks must be on the canvas first. A selected
    // fill paints no area, only its marker, and at half size not even that.
    if (!selected) canvas.floodFill(x, y, state.settings.colors.TrackColor);
    canvas.setPenColor(selected ? kYellow : kSilver);
    if (state.view.halfSize()) return;
    // The marker is a small outlined square whatever pen width an earlier drawing left.
    canvas.setPenWidth(1);
    constexpr int m = kFillMarkerHalf;
    canvas.rectangle(x - m, y - m, x + m, y + m);
}

void DrawBoardCorners(EditorState& state) {
    drawCornerMarks(state, kBlack);
}

void EraseBoardCorners(EditorState& state) {
    drawCornerMarks(state, state.settings.colors.BoardColor);
}

void DrawTextEntry(EditorState& state, int i, bool selected) {
    const TextRec& t = state.document.board.texts[i];
    DrawBoardText(state, BoardToPixelX(state.view, t.x), BoardToPixelY(state.view, t.y),
                  t.fontStyle, entrySize(state, t.fontSize), t.fontName.toQString(),
                  t.text.toQString(), selected);
}

void DrawTrackEntry(EditorState& state, int i, bool selected) {
    const TrackRec& t = state.document.board.tracks[i];
    DrawTrack(state, BoardToPixelX(state.view, t.x1), BoardToPixelY(state.view, t.y1),
              BoardToPixelX(state.view, t.x2), BoardToPixelY(state.view, t.y2),
              entrySize(state, t.width), selected);
}

void DrawPadEntry(EditorState& state, int i, bool selected) {
    const PadRec& p = state.document.board.pads[i];
    DrawPad(state, BoardToPixelX(state.view, p.x), BoardToPixelY(state.view, p.y),
            entrySize(state, p.size), selected);
}

void DrawViaEntry(EditorState& state, int i, bool selected) {
    const ViaRec& v = state.document.board.vias[i];
    DrawVia(state, BoardToPixelX(state.view, v.x), BoardToPixelY(state.view, v.y),
            entrySize(state, v.size), entrySize(state, v.hole), selected);
}

void DrawFillEntry(EditorState& state, int i, bool selected) {
    const FillRec& f = state.document.board.fills[i];
    DrawFill(state, BoardToPixelX(state.view, f.x), BoardToPixelY(state.view, f.y), selected);
}

// At half size the coordinate is left unhalved and the origin is doubled to match: x 100 with
// origin 10 gives 120, which halves to 60, the same as 50 plus 10.
int32_t ComponentAnchorX(const EditorState& state, int16_t x) noexcept {
    if (state.view.halfSize()) return x + 2 * state.view.originX;
    return BoardToPixelX(state.view, x);
}

int32_t ComponentAnchorY(const EditorState& state, int16_t y) noexcept {
    if (state.view.halfSize()) return y + 2 * state.view.originY;
    return BoardToPixelY(state.view, y);
}

// Orientation, shape and selection travel through shared state, so they must be set before the
// draw call. Only the selection flag is reset here; whoever draws entries calls
// RestoreCurrentComponent at the end, or the last entry's shape and orientation stay loaded.
void DrawComponentEntry(EditorState& state, int i, bool selected) {
    const CompRec& c = state.document.board.comps[i];
    state.components.drawOrientation = c.orientation();
    LoadComponentShape(state.components.library, state.components.shape, c.name.view());
    state.components.shapeSelected = selected;
    DrawComponentShape(state, ComponentAnchorX(state, c.x), ComponentAnchorY(state, c.y));
    state.components.shapeSelected = false;
}

void RestoreCurrentComponent(EditorState& state) {
    LoadComponentShape(state.components.library, state.components.shape, state.components.current.name.view());
    state.components.drawOrientation = state.components.current.orientation;
}

// The tables are read from index 1 up to and including their count, so a count of 0 draws nothing.
// Later kinds paint over earlier ones.
void DrawBoard(EditorState& state) {
    const BoardModel& board = state.document.board;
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
    // Fills come after the tracks that bound them and before the components, which a flood could
    // otherwise paint over.
    for (int i = 1; i <= board.fillCount; ++i) {
        DrawFillEntry(state, i, board.isSelected(ObjectKind::Fill, i));
    }
    if (state.settings.display.ShowComponents) {
        for (int i = 1; i <= board.compCount; ++i) {
            DrawComponentEntry(state, i, board.isSelected(ObjectKind::Component, i));
        }
    }
    DrawBoardCorners(state);
    RestoreCurrentComponent(state);
}

void RedrawWorkSpace(EditorState& state) {
    // Tracks left over from the previous picture would still stop the floods, so the clearing
    // comes first.
    ClearWorkSpace(state);
    DrawBoard(state);
    DrawGrid(state);
}

}  // namespace veltrona
