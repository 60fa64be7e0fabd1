// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/Renderer.h"

#include "components/ShapeDrawing.h"
#include "geometry/BoardWalk.h"
#include "geometry/PrintGeometry.h"
#include "workspace/FillPass.h"
#include "workspace/Grid.h"
#include "workspace/WorkSpaceDrawing.h"

namespace veltrona {

namespace {

// Turns board entries into canvas calls. The entry routines map stored positions through the view
// and pass sizes through entrySize, then call the single-object routines, which take pixel
// positions and apply routineLength. For the whole board, VisitBoard walks the objects and calls
// WorkSpaceWriter, which picks the entry routine and the selection state for each object but
// leaves the fills to DrawBoardFills. Pen, brush and font settings stay on the shared canvas
// between calls, so the single-object routines set their colours and brush style before they draw.
constexpr int kFillMarkerHalf = 2;

/// A size as the single-object routines expect it: as stored at a positive zoom (they
/// multiply it), halved rounding down at half size.
int entrySize(const WorkSpaceDrawing& drawing, int size) noexcept {
    // Works as a pair with routineLength: a stored size of 5 becomes 2 at half size, while at zoom
    // 3 it leaves here as 5 and becomes 15 there. Multiplying here as well would scale it twice.
    return drawing.view.halfSize() ? size / 2 : size;
}

/// A length given to a single-object routine, in pixels.
int32_t routineLength(const WorkSpaceDrawing& drawing, int32_t length) noexcept {
    // At half size the length passes through unchanged because entrySize has already halved it.
    return drawing.view.halfSize() ? length : length * drawing.view.zoom;
}

Color objectColor(const WorkSpaceDrawing& drawing, Color normal, bool selected) noexcept {
    return selected ? drawing.colors.selectionColor : normal;
}

void drawCornerMarks(const WorkSpaceDrawing& drawing, const BoardRect& r, Color color) {
    // Only the corner positions follow the zoom; the mark width is passed on unscaled. Drawing and
    // erasing both come through here, so for the same rectangle and view they cover the same
    // pixels.
    DrawCornerMarks(drawing.canvas, BoardToPixelX(drawing.view, r.x1),
                    BoardToPixelY(drawing.view, r.y1), BoardToPixelX(drawing.view, r.x2),
                    BoardToPixelY(drawing.view, r.y2), kCornerMarkWidth, color);
}

}  // namespace

void DrawComponentShape(const WorkSpaceDrawing& drawing, const CompShape& shape,
                        const ShapeOrientation& orientation, int32_t anchorX, int32_t anchorY,
                        bool selected) {
    // The zoom goes on as it is, and at half size the shape drawing halves anchor and offsets
    // itself, so the anchor must come from ComponentAnchorX and ComponentAnchorY rather than from
    // the plain view transform.
    DrawComponentShape(drawing.canvas, shape, orientation, drawing.colors,
                       drawing.display.componentWidth, drawing.view.zoom, anchorX, anchorY,
                       selected);
}

void DrawBoardText(const WorkSpaceDrawing& drawing, int32_t x, int32_t y, uint8_t fontStyle, int fontSize,
                   const QString& fontName, const QString& text, bool selected) {
    Canvas& canvas = drawing.canvas;
    canvas.setBrushColor(drawing.colors.boardColor);
    // With a clear brush, what was drawn earlier stays visible between the letters.
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.setFont(fontName, routineLength(drawing, fontSize), fontStyle);
    canvas.setFontColor(objectColor(drawing, drawing.colors.textColor, selected));
    canvas.textOut(x, y, text);
}

void DrawTrack(const WorkSpaceDrawing& drawing, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int width,
               bool selected) {
    Canvas& canvas = drawing.canvas;
    const Color color = objectColor(drawing, drawing.colors.trackColor, selected);
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setPenWidth(routineLength(drawing, width));
    canvas.line(x1, y1, x2, y2);
    // The pen is shared, so a track's width left in place would thicken outlines drawn later.
    canvas.setPenWidth(1);
}

void DrawPad(const WorkSpaceDrawing& drawing, int32_t x, int32_t y, int size, bool selected) {
    Canvas& canvas = drawing.canvas;
    const Color color = objectColor(drawing, drawing.colors.padColor, selected);
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.setBrushStyle(BrushStyle::Solid);
    // A wider pen would push the outline beyond the pad's radius.
    canvas.setPenWidth(1);
    const int32_t r = routineLength(drawing, size);
    // The circle is given by its bounding box: a centre of x = 100 with r = 6 spans 94 to 106.
    canvas.ellipse(x - r, y - r, x + r, y + r);
}

void DrawVia(const WorkSpaceDrawing& drawing, int32_t x, int32_t y, int size, int hole, bool selected) {
    Canvas& canvas = drawing.canvas;
    const Color color = objectColor(drawing, drawing.colors.viaColor, selected);
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setPenWidth(1);
    const int32_t r1 = routineLength(drawing, size);
    const int32_t r2 = routineLength(drawing, hole);
    canvas.ellipse(x - r1, y - r1, x + r1, y + r1);
    // Only the brush changes for the hole, so its one-pixel outline keeps the via's colour. The
    // hole is paint laid over the disc, which means the disc has to be drawn first.
    canvas.setBrushColor(drawing.colors.boardColor);
    canvas.ellipse(x - r2, y - r2, x + r2, y + r2);
}

void DrawFill(const WorkSpaceDrawing& drawing, int32_t x, int32_t y, bool selected) {
    Canvas& canvas = drawing.canvas;
    canvas.setPenColor(drawing.colors.fillColor);
    canvas.setBrushColor(drawing.colors.fillColor);
    canvas.setBrushStyle(BrushStyle::Solid);
    // The flood stops at Track-coloured pixels, so the tracks that bound the area must already be
    // on the canvas. A selected fill skips it and changes only the marker, leaving the area's
    // paint as it is.
    if (!selected) canvas.floodFill(x, y, drawing.colors.trackColor);
    canvas.setPenColor(selected ? kYellow : kSilver);
    if (drawing.view.halfSize()) return;
    // The marker is a small outlined square whatever pen width an earlier drawing left.
    canvas.setPenWidth(1);
    constexpr int m = kFillMarkerHalf;
    // A seed at (50, 50) gives corners (48, 48) and (52, 52) at any positive zoom. The brush still
    // holds the Fill colour, so only the outline stands out from the flooded area.
    canvas.rectangle(x - m, y - m, x + m, y + m);
}

void DrawBoardCorners(const WorkSpaceDrawing& drawing) {
    drawCornerMarks(drawing, drawing.board.boardRect, kBlack);
}

void EraseBoardCorners(const WorkSpaceDrawing& drawing) {
    // Erasing paints over the marks; objects that lay beneath them are not brought back.
    drawCornerMarks(drawing, drawing.board.boardRect, drawing.colors.boardColor);
}

void EraseBoardCorners(const WorkSpaceDrawing& drawing, const BoardRect& rect) {
    drawCornerMarks(drawing, rect, drawing.colors.boardColor);
}

void DrawTextEntry(const WorkSpaceDrawing& drawing, int i, bool selected) {
    const BoardText& t = drawing.board.texts[i];
    DrawBoardText(drawing, BoardToPixelX(drawing.view, t.x), BoardToPixelY(drawing.view, t.y),
                  t.fontStyle, entrySize(drawing, t.fontSize), t.fontName.toQString(),
                  t.text.toQString(), selected);
}

void DrawTrackEntry(const WorkSpaceDrawing& drawing, int i, bool selected) {
    const TrackSegment& t = drawing.board.tracks[i];
    DrawTrack(drawing, BoardToPixelX(drawing.view, t.x1), BoardToPixelY(drawing.view, t.y1),
              BoardToPixelX(drawing.view, t.x2), BoardToPixelY(drawing.view, t.y2),
              entrySize(drawing, t.width), selected);
}

void DrawPadEntry(const WorkSpaceDrawing& drawing, int i, bool selected) {
    const BoardPad& p = drawing.board.pads[i];
    DrawPad(drawing, BoardToPixelX(drawing.view, p.x), BoardToPixelY(drawing.view, p.y),
            entrySize(drawing, p.radius), selected);
}

void DrawViaEntry(const WorkSpaceDrawing& drawing, int i, bool selected) {
    const BoardVia& v = drawing.board.vias[i];
    // Radius and hole are halved separately, each rounding down: 5 and 3 become 2 and 1 at half
    // size.
    DrawVia(drawing, BoardToPixelX(drawing.view, v.x), BoardToPixelY(drawing.view, v.y),
            entrySize(drawing, v.radius), entrySize(drawing, v.holeRadius), selected);
}

void DrawFillEntry(const WorkSpaceDrawing& drawing, int i, bool selected) {
    const FillSeed& f = drawing.board.fills[i];
    DrawFill(drawing, BoardToPixelX(drawing.view, f.x), BoardToPixelY(drawing.view, f.y), selected);
}

int32_t ComponentAnchorX(const WorkSpaceDrawing& drawing, int16_t x) noexcept {
    // The origin is doubled to survive the later halving: x = 100 with an origin of 10 gives 120,
    // which the shape drawing halves to 60, the same as 100 / 2 + 10.
    if (drawing.view.halfSize()) return x + 2 * drawing.view.originX;
    return BoardToPixelX(drawing.view, x);
}

int32_t ComponentAnchorY(const WorkSpaceDrawing& drawing, int16_t y) noexcept {
    if (drawing.view.halfSize()) return y + 2 * drawing.view.originY;
    return BoardToPixelY(drawing.view, y);
}

namespace {

/// Draws the component with the given shape, in its orientation.
void drawComponent(const WorkSpaceDrawing& drawing, const BoardComponent& c, const CompShape& shape,
                   bool selected) {
    // Shared by the board walk, which supplies the shape, and DrawComponentEntry, which looks it
    // up by name.
    DrawComponentShape(drawing, shape, c.orientation(), ComponentAnchorX(drawing, c.x),
                       ComponentAnchorY(drawing, c.y), selected);
}

/// The work space as a writer of the board walk: each object by its Draw*Entry routine, in
/// the Selection colour while selected; the fills all at once by the fill pass when the walk
/// comes to them; the components while "Show components" is on; then the corner marks.
class WorkSpaceWriter final : public BoardWriter {
public:
    explicit WorkSpaceWriter(const WorkSpaceDrawing& drawing) : d_(drawing) {}

    bool visits(ObjectKind kind) const override {
        return kind != ObjectKind::Component || d_.display.showComponents;
    }
    void beginKind(ObjectKind kind) override {
        // The fill pass needs the fills as a group, since it tracks which areas earlier ones
        // flooded. This class overrides no callback for single fills, so none is drawn twice.
        if (kind == ObjectKind::Fill) DrawBoardFills(d_);
    }
    void text(int i, const BoardText&) override { DrawTextEntry(d_, i, selected(ObjectKind::Text, i)); }
    void track(int i, const TrackSegment&) override {
        DrawTrackEntry(d_, i, selected(ObjectKind::Track, i));
    }
    void pad(int i, const BoardPad&) override { DrawPadEntry(d_, i, selected(ObjectKind::Pad, i)); }
    void via(int i, const BoardVia&) override { DrawViaEntry(d_, i, selected(ObjectKind::Via, i)); }
    void component(int i, const BoardComponent& c, const CompShape& shape) override {
        drawComponent(d_, c, shape, selected(ObjectKind::Component, i));
    }
    // Coming after the objects, the corner marks lie on top of them.
    void finish() override { DrawBoardCorners(d_); }

private:
    bool selected(ObjectKind kind, int i) const { return d_.board.isSelected(kind, i); }

    // Held by reference, so the drawing must outlive the writer; in DrawBoard the writer lasts for
    // just one walk.
    const WorkSpaceDrawing& d_;
};

}  // namespace

void DrawComponentEntry(const WorkSpaceDrawing& drawing, int i, bool selected) {
    const BoardComponent& c = drawing.board.comps[i];
    drawComponent(drawing, c, drawing.components.library.shape(c.name.view()), selected);
}

void DrawEntry(const WorkSpaceDrawing& drawing, ObjectKind kind, int i, bool selected) {
    // There is no default case, so a value outside the listed kinds draws nothing.
    switch (kind) {
        case ObjectKind::Text:
            DrawTextEntry(drawing, i, selected);
            return;
        case ObjectKind::Component:
            DrawComponentEntry(drawing, i, selected);
            return;
        case ObjectKind::Track:
            DrawTrackEntry(drawing, i, selected);
            return;
        case ObjectKind::Pad:
            DrawPadEntry(drawing, i, selected);
            return;
        case ObjectKind::Via:
            DrawViaEntry(drawing, i, selected);
            return;
        case ObjectKind::Fill:
            DrawFillEntry(drawing, i, selected);
            return;
    }
}

void DrawBoard(const WorkSpaceDrawing& drawing) {
    WorkSpaceWriter writer(drawing);
    ComponentShapes shapes(drawing.components.library);
    VisitBoard(drawing.board, shapes, writer);
}

void RedrawWorkSpace(const WorkSpaceDrawing& drawing) {
    // The order matters: clearing paints over the whole work space, and a grid set before the
    // board would be covered by objects and fills.
    ClearWorkSpace(drawing);
    DrawBoard(drawing);
    DrawGrid(drawing);
}

}  // namespace veltrona
