// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "components/ShapeDrawing.h"
#include "core/components/ShapeDrawingTestSupport.h"
#include "workspace/Grid.h"
#include "workspace/Renderer.h"

namespace veltrona {
namespace {

using testing::columnRun;
using testing::drawnAs;
using testing::expectDisc;
using testing::PixelSet;
using testing::pixelsOf;
using testing::rowRun;
using testing::ShapeRecords;

// Draws boards onto a canvas and reads single pixels, pixel runs and pixel sets back to check
// them. The fixture holds one editor state per test, and its helpers append records to the board
// in that state; a test then sets view, colours or selection, draws, and probes the canvas in work
// space pixels. DrawBoard adds to what the canvas already shows, so loops over cases that use it
// for comparison call ClearWorkSpace first, while RedrawWorkSpace clears by itself and puts the
// grid on top. Component records name their shape, so useLibrary has to run before such a board is
// drawn.
class RendererTest : public ::testing::Test {
protected:
    // Runs before each test body, so a board, view or colour changed in one test does not reach
    // the next.
    void SetUp() override { state = testing::makeDrawingState(); }
    Canvas& canvas() { return state->surface.workSpace; }
    Color at(int x, int y) { return canvas().pixel(x, y); }
    BoardModel& board() { return state->document.board; }
    // The setting goes through drawnAs before it is compared with pixels; the other colour
    // settings are compared as they stand.
    Color boardColor() const { return drawnAs(state->settings.colors.boardColor); }

    /// The library: "DIP 8" (one pad), "BAR" (a line from (0, 0) to (20, 0)) and "BOX" (a
    /// rectangle with a fill point inside).
    void useLibrary() {
        testing::readLibrary(state->components.library,
                             testing::libraryFile({
                                 {"DIP 8", ShapeRecords().pad(0, 0, 3)},
                                 {"BAR", ShapeRecords().line(0, 0, 20, 0)},
                                 {"BOX", ShapeRecords().rectangle(-10, -10, 10, 10).fill(0, 0)},
                             }));
    }
    void addComp(int16_t x, int16_t y, const char* name, ShapeOrientation o = {}) {
        testing::addComponent(board(), x, y, name, o);
    }
    // The count is raised before the slot is written, so entries are numbered from 1. Tests rely
    // on this when they use tracks[1] or isSelected(kind, 1) for the first record added.
    void addTrack(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t width) {
        board().tracks[++board().trackCount] = TrackSegment{x1, y1, x2, y2, width};
    }
    // The size is the pad's radius in board units, not its diameter: 5 gives a disc of radius 5 at
    // zoom 1.
    void addPadRec(int16_t x, int16_t y, uint8_t size) {
        board().pads[++board().padCount] = BoardPad{x, y, size};
    }
    // A fill is stored as its seed point alone; the area it covers depends on what is on the
    // canvas when it is drawn.
    void addFillRec(int16_t x, int16_t y) { board().fills[++board().fillCount] = FillSeed{x, y}; }

    std::unique_ptr<EditorState> state;
};

// ---------------------------------------------------------------------------------------------
// Corner marks.

/// The eight corner lines at zoom 1 with origin 0 for the start rectangle (1,1)-(450,300).
struct Segment {
    // from is a corner of the board rectangle, to the free end of the mark.
    QPoint from, to;
};
// Two lines leave each corner and run 40 pixels inward along the sides, so x = 450 leads to 410
// and y = 300 to 260.
const Segment kStartCornerLines[] = {
    {{1, 1}, {41, 1}},    {{1, 1}, {1, 41}},     {{1, 300}, {41, 300}},    {{1, 300}, {1, 260}},
    {{450, 1}, {410, 1}}, {{450, 1}, {450, 41}}, {{450, 300}, {410, 300}}, {{450, 300}, {450, 260}},
};

/// Distance of pixel p from the segment, both taken at pixel centres.
double distanceToSegment(QPoint p, const Segment& s) {
    const double px = p.x(), py = p.y();
    const double ax = s.from.x(), ay = s.from.y(), bx = s.to.x(), by = s.to.y();
    const double dx = bx - ax, dy = by - ay;
    // t is the place of p's projection along the segment, 0 at from and 1 at to. The division
    // needs a segment of non-zero length; the corner lines give 40 * 40 = 1600.
    double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    // Clamping measures pixels beyond an end to that end. For (43, 2) and the line (1, 1)-(41, 1),
    // t is 1.05 and becomes 1, so the distance is that to (41, 1), about 2.24.
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Works in both directions: each black pixel must lie near an expected line, and each expected
// line must be there at its full width and length. Either check alone would accept missing or
// stray marks.
TEST_F(RendererTest, EmptyBoardDrawsOnlyTheCornerMarks) {
    DrawBoard(state->workSpaceDrawing());
    const PixelSet black = pixelsOf(canvas(), kBlack);
    const PixelSet background = pixelsOf(canvas(), boardColor());
    // The two sets hold different colours and cannot overlap, so their sizes add up to the canvas
    // area exactly when no third colour was drawn.
    EXPECT_EQ(black.size() + background.size(),
              static_cast<std::size_t>(canvas().width() * canvas().height()))
        << "nothing but the marks and the background";
    for (const auto& [x, y] : black) {
        double nearest = 1e9;
        for (const Segment& s : kStartCornerLines)
            nearest = std::min(nearest, distanceToSegment({x, y}, s));
        // A line three pixels wide reaches one pixel to each side, and diagonally past its end
        // sqrt(2), about 1.41. The limit admits that and rejects a pixel two away.
        EXPECT_LE(nearest, 1.5) << x << "," << y;
    }
    // Each line is three pixels wide along its whole length.
    for (const Segment& s : kStartCornerLines) {
        // The middle is 20 pixels from the corner, clear of the other mark that starts there, so
        // the run across measures one line.
        const QPoint mid = (s.from + s.to) / 2;
        const bool horizontal = s.from.y() == s.to.y();
        const testing::Run across = horizontal ? columnRun(canvas(), mid.x(), mid.y(), kBlack)
                                               : rowRun(canvas(), mid.x(), mid.y(), kBlack);
        EXPECT_EQ(across.length(), 3) << mid.x() << "," << mid.y();
        // The width is centred on the line: the mark at y = 1 covers rows 0 to 2.
        EXPECT_EQ(across.first, (horizontal ? mid.y() : mid.x()) - 1);
        const testing::Run along = horizontal ? rowRun(canvas(), mid.x(), mid.y(), kBlack)
                                              : columnRun(canvas(), mid.x(), mid.y(), kBlack);
        EXPECT_GE(along.length(), 40);
    }
    // The marks need a wide pen, but the canvas is shared with later drawing, so the width has to
    // be back at 1 afterwards.
    EXPECT_EQ(canvas().penWidth(), 1);
}

TEST_F(RendererTest, CornerMarksFollowTheViewAndAreErasedInTheBoardColour) {
    // Expected corners are board position times zoom plus origin, or half the position plus origin
    // at zoom -1. For zoom 2 and origin (10, 5), corner (450, 300) lands at (910, 605); at zoom -1
    // with origin (30, 20) it lands at (255, 170), and 1 / 2 gives 0 for the top-left one.
    struct Case {
        int16_t zoom;
        int32_t originX, originY;
        QPoint topLeft, bottomRight;
    } const cases[] = {
        {2, 10, 5, {12, 7}, {910, 605}},
        {-1, 30, 20, {30, 20}, {255, 170}},
        {1, 40, 10, {41, 11}, {490, 310}},
    };
    board().boardRect = BoardRect{1, 1, 450, 300};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        ClearWorkSpace(state->workSpaceDrawing());
        state->view = ViewState{c.zoom, c.originX, c.originY};
        DrawBoardCorners(state->workSpaceDrawing());
        const QPoint tl = c.topLeft;
        // The top-left mark runs right and down from its corner, whatever the zoom.
        EXPECT_EQ(at(tl.x() + 20, tl.y()), kBlack);
        EXPECT_EQ(at(tl.x(), tl.y() + 20), kBlack);
        // 45 pixels is past the mark's 40. A mark that grew with the zoom would be 80 long at zoom
        // 2 and still be black here.
        EXPECT_EQ(at(tl.x() + 45, tl.y()), boardColor());
        EXPECT_EQ(at(tl.x(), tl.y() + 45), boardColor());
        const QPoint br = c.bottomRight;
        // A corner beyond the canvas cannot be probed, so the bottom-right mark is checked just
        // where the view leaves it visible.
        if (br.x() < canvas().width() && br.y() < canvas().height()) {
            EXPECT_EQ(at(br.x() - 20, br.y()), kBlack);
            EXPECT_EQ(at(br.x(), br.y() - 20), kBlack);
        }
        // Erasing has to use the same view as the drawing; with another zoom or origin it would
        // miss the marks and leave black behind.
        EraseBoardCorners(state->workSpaceDrawing());
        EXPECT_TRUE(pixelsOf(canvas(), kBlack).empty());
    }
}

// ---------------------------------------------------------------------------------------------
// Single objects through the full pass.

TEST_F(RendererTest, PadRadiusAndPositionPerZoom) {
    // Centre and radius scale alike: at zoom 3 with origin (-30, 12), pad (50, 40) of radius 7
    // goes to 50 * 3 - 30 = 120, 40 * 3 + 12 = 132, radius 21. Half size drops the remainder:
    // (201, 99) with radius 9 becomes (100, 49) with radius 4.
    struct Case {
        const char* what;
        ViewState view;
        BoardPad pad;
        QPoint centre;
        int radius;
    } const cases[] = {
        {"zoom 1", {1, 0, 0}, {100, 100, 5}, {100, 100}, 5},
        {"zoom 3 with origin", {3, -30, 12}, {50, 40, 7}, {120, 132}, 21},
        {"half size", {-1, 0, 0}, {100, 100, 5}, {50, 50}, 2},
        {"half size with origin", {-1, 25, 40}, {100, 100, 5}, {75, 90}, 2},
        {"half size odd position", {-1, 0, 0}, {201, 99, 9}, {100, 49}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearWorkSpace(state->workSpaceDrawing());
        // Puts the next pad in slot 1 again, so the pad of the previous case is not drawn along
        // with it.
        board().padCount = 0;
        state->view = c.view;
        addPadRec(c.pad.x, c.pad.y, c.pad.radius);
        DrawBoard(state->workSpaceDrawing());
        expectDisc(canvas(), c.centre.x(), c.centre.y(), c.radius, state->settings.colors.padColor);
    }
}

// 80 * 4 = 320 does not fit in eight bits. A radius cut to a byte would be 64, and the row would
// end near x = 264 instead of 518.
TEST_F(RendererTest, ZoomFourPadOfSizeEightyHasRadius320) {
    state->view.zoom = 4;
    addPadRec(50, 40, 80);  // centre (200, 160)
    DrawBoard(state->workSpaceDrawing());
    const testing::Run row = rowRun(canvas(), 200, 160, state->settings.colors.padColor);
    // The disc's left end, 200 - 320 = -120, is off the canvas, so the visible run starts at the
    // first column.
    EXPECT_EQ(row.first, 0);
    EXPECT_GE(row.last, 518);  // 200 + 320 - 1, the box's right edge excluded
    EXPECT_LE(row.last, 519);
    EXPECT_EQ(at(521, 160), boardColor());
}

TEST_F(RendererTest, HalfSizeTakesBoardCoordinatesAsUnsigned) {
    // x = -2 is 65534 as unsigned: half of it, 32767, lies far right, not just left of 0.
    state->view = ViewState{-1, 0, 0};
    // Halved as a signed number, x would be -1, and the disc of radius 10 would show at the left
    // edge.
    addPadRec(-2, 100, 20);
    DrawBoard(state->workSpaceDrawing());
    EXPECT_TRUE(pixelsOf(canvas(), state->settings.colors.padColor).empty());
}

TEST_F(RendererTest, TracksUseTheirWidthTimesZoomOrHalved) {
    struct Case {
        ViewState view;
        uint8_t width;
        QPoint mid;
        int thickness;
    } const cases[] = {
        {{1, 0, 0}, 3, {60, 20}, 3},
        {{2, 0, 0}, 3, {120, 40}, 6},
        {{-1, 0, 0}, 5, {30, 10}, 2},
        {{-1, 0, 0}, 1, {30, 10}, 1},  // width 0 draws one pixel wide
    };
    // The width 0 is a placeholder; each case writes its own into tracks[1] before drawing.
    addTrack(20, 20, 100, 20, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.zoom);
        ClearWorkSpace(state->workSpaceDrawing());
        state->view = c.view;
        board().tracks[1].width = c.width;
        DrawBoard(state->workSpaceDrawing());
        // The track is horizontal, so the run down a column through its middle is its thickness: 3
        // * 2 = 6 at zoom 2, and 5 / 2 = 2 at half size.
        EXPECT_EQ(columnRun(canvas(), c.mid.x(), c.mid.y(), state->settings.colors.trackColor).length(),
                  c.thickness);
    }
}

TEST_F(RendererTest, SelectedObjectsUseTheSelectionColourAtEveryZoom) {
    useLibrary();
    // The components' usual white is also the colour of the grid dots, which would make the search
    // for leftover component pixels below find the dots.
    state->settings.colors.componentColor = RgbColor(0, 128, 255);
    // Off the grid dots, which RedrawWorkSpace puts over everything.
    addTrack(20, 23, 100, 23, 3);
    // The bar runs from x = 50 to 70 at y = 63, so the probe at (65, 63) lies on it.
    addComp(50, 63, "BAR");
    board().isSelected(ObjectKind::Track, 1) = true;
    board().isSelected(ObjectKind::Component, 1) = true;
    const Color yellow = state->settings.colors.selectionColor;
    for (const int16_t zoom : {int16_t{1}, int16_t{2}, int16_t{3}}) {
        SCOPED_TRACE(zoom);
        state->view.zoom = zoom;
        RedrawWorkSpace(state->workSpaceDrawing());
        EXPECT_EQ(at(65 * zoom, 23 * zoom), yellow) << "track";
        EXPECT_EQ(at(65 * zoom, 63 * zoom), yellow) << "component";
        // Looks at the whole canvas, so an object drawn partly in its normal colour fails too, not
        // just one wrong at the probed pixel.
        EXPECT_TRUE(pixelsOf(canvas(), state->settings.colors.trackColor).empty());
        EXPECT_TRUE(pixelsOf(canvas(), state->settings.colors.componentColor).empty());
        // The selection colour is a parameter of each drawing: no flag is left behind.
    }
    // Unselected again, the normal colours return.
    ClearSelection(board());
    // The loop left the zoom at 3; the probes below are in zoom 1 pixels.
    state->view.zoom = 1;
    RedrawWorkSpace(state->workSpaceDrawing());
    EXPECT_EQ(at(65, 23), state->settings.colors.trackColor);
    EXPECT_EQ(at(65, 63), state->settings.colors.componentColor);
}

TEST_F(RendererTest, FillsFloodUpToTracksAndShowTheirMarker) {
    // A closed box of tracks with a fill seeded inside it.
    state->settings.colors.fillColor = RgbColor(0, 160, 0);
    addTrack(100, 100, 200, 100, 1);
    addTrack(200, 100, 200, 200, 1);
    addTrack(200, 200, 100, 200, 1);
    addTrack(100, 200, 100, 100, 1);
    addFillRec(150, 150);
    const Color green = state->settings.colors.fillColor;
    // Selecting a fill suppresses its flood and turns its marker from silver to yellow. Zoom -1
    // draws no marker, so a selected fill leaves nothing to see there.
    struct Case {
        bool selected;
        int16_t zoom;
        Color inside;  ///< away from the marker
        std::optional<Color> marker;
    } const cases[] = {
        {false, 1, green, kSilver},
        {true, 1, boardColor(), kYellow},
        {false, -1, green, std::nullopt},
        {true, -1, boardColor(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.selected << " zoom " << c.zoom);
        ClearWorkSpace(state->workSpaceDrawing());
        state->view.zoom = c.zoom;
        board().isSelected(ObjectKind::Fill, 1) = c.selected;
        DrawBoard(state->workSpaceDrawing());
        const int k = c.zoom < 0 ? 2 : 1;  // pixel = board position / k
        EXPECT_EQ(at(120 / k, 120 / k), c.inside);
        EXPECT_EQ(at(250 / k, 250 / k), boardColor()) << "the tracks bound the flood";
        const QPoint seed(150 / k, 150 / k);
        if (c.marker) {
            // The marker's box (x - 2, y - 2) .. (x + 2, y + 2): outlined, Fill colour inside.
            EXPECT_EQ(at(seed.x() - 2, seed.y() - 2), *c.marker);
            // The box's right edge is excluded, so the outline's right side is at x + 1, not x +
            // 2.
            EXPECT_EQ(at(seed.x() + 1, seed.y()), *c.marker);
            // The marker's inside has the Fill colour even when the fill is selected and nothing
            // is flooded.
            EXPECT_EQ(at(seed.x(), seed.y()), green);
            // The first pixel past the marker already shows its surroundings: the flood, or the
            // bare board for a selected fill.
            EXPECT_EQ(at(seed.x() + 2, seed.y()), c.inside);
        } else {
            EXPECT_TRUE(pixelsOf(canvas(), kSilver).empty());
            EXPECT_TRUE(pixelsOf(canvas(), kYellow).empty());
        }
    }
}

TEST_F(RendererTest, FillMarkerIsOnePixelWideWhateverPenWasLeft) {
    canvas().setPenWidth(6);
    DrawFill(state->workSpaceDrawing(), 100, 100, true);
    // (99, 99) is the first pixel inside the outline. If the pen of width 6 were still in use, the
    // outline would cover it.
    EXPECT_EQ(at(99, 99), state->settings.colors.fillColor);
    EXPECT_EQ(at(98, 98), kYellow);
}

TEST_F(RendererTest, ViaIsARingAroundAHoleInTheBoardColour) {
    state->settings.colors.viaColor = RgbColor(200, 0, 200);
    board().vias[++board().viaCount] = BoardVia{60, 50, 12, 6};
    for (const int16_t zoom : {int16_t{2}, int16_t{-1}}) {
        SCOPED_TRACE(zoom);
        ClearWorkSpace(state->workSpaceDrawing());
        state->view.zoom = zoom;
        DrawBoard(state->workSpaceDrawing());
        const bool half = zoom < 0;
        const QPoint c = half ? QPoint(30, 25) : QPoint(120, 100);
        // The via's radius 12 and hole radius 6 scale like a pad's radius: 24 and 12 at zoom 2, 6
        // and 3 at half size.
        const int outer = half ? 6 : 24;
        const int hole = half ? 3 : 12;
        EXPECT_EQ(at(c.x(), c.y()), boardColor());
        // Starts at the ring's outermost pixel right of the centre, so the run crosses one side of
        // the ring and stops at the hole: about 131 to 143 at zoom 2.
        const testing::Run ring = rowRun(canvas(), c.x() + outer - 1, c.y(), RgbColor(200, 0, 200));
        // The hole's own outline is drawn with the via's pen, one pixel inside its box.
        EXPECT_NEAR(ring.first, c.x() + hole - 1, 1);
        EXPECT_NEAR(ring.last, c.x() + outer - 1, 1);
    }
}

TEST_F(RendererTest, TextSizeScalesWithZoomAndIsHalvedAtHalfSize) {
    BoardText& t = board().texts[++board().textCount];
    t.x = 100;
    t.y = 100;
    t.text = "Hello";
    t.fontName = "DejaVu Sans";
    t.fontSize = 20;
    // Grows from an empty rectangle by one 1x1 rectangle per pixel, so it stays empty when the
    // colour is nowhere on the canvas.
    const auto boundingBox = [&](Color color) {
        QRect box;
        for (const auto& [x, y] : pixelsOf(canvas(), color)) box |= QRect(x, y, 1, 1);
        return box;
    };
    state->view = ViewState{-1, 0, 0};
    DrawBoard(state->workSpaceDrawing());
    const PixelSet halfSize = pixelsOf(canvas(), state->settings.colors.textColor);
    ASSERT_FALSE(halfSize.empty());
    EXPECT_GE(boundingBox(state->settings.colors.textColor).left(), 50);

    // The same text drawn directly at (50, 50) with 10 points at zoom 1 is the same picture.
    ClearWorkSpace(state->workSpaceDrawing());
    state->view = ViewState{};
    DrawBoardText(state->workSpaceDrawing(), 50, 50, 0, 10, "DejaVu Sans", "Hello", false);
    // Compares positions of pixels, not just a size, so both the halved position (100 to 50) and
    // the halved font size (20 to 10) have to match.
    EXPECT_EQ(pixelsOf(canvas(), state->settings.colors.textColor), halfSize);
    const QRect zoom1 = boundingBox(state->settings.colors.textColor);

    ClearWorkSpace(state->workSpaceDrawing());
    DrawBoardText(state->workSpaceDrawing(), 50, 50, 0, 10, "DejaVu Sans", "Hello", true);
    // Selecting changes the colour alone: the same pixels are set as for the unselected text.
    EXPECT_EQ(pixelsOf(canvas(), state->settings.colors.selectionColor), halfSize);

    // At zoom 2 over a green patch: twice the size, and the patch shows between the glyphs.
    ClearWorkSpace(state->workSpaceDrawing());
    const Color green = RgbColor(0, 160, 0);
    // Pen and brush are both green so that the patch has no outline in another colour. At zoom 2
    // the text starts at (100, 100), within the patch.
    canvas().setPenColor(green);
    canvas().setBrushColor(green);
    canvas().setBrushStyle(BrushStyle::Solid);
    canvas().rectangle(0, 0, 400, 200);
    state->view.zoom = 2;
    DrawBoardText(state->workSpaceDrawing(), 50, 50, 0, 10, "DejaVu Sans", "Hello", false);
    const QRect zoom2 = boundingBox(state->settings.colors.textColor);
    // Glyph shapes need not scale exactly with the font size, hence a tolerance of a quarter of
    // the zoom 1 size.
    EXPECT_NEAR(zoom2.width(), 2 * zoom1.width(), zoom1.width() / 4);
    EXPECT_NEAR(zoom2.height(), 2 * zoom1.height(), zoom1.height() / 4);
    int greenInside = 0;
    for (int y = zoom2.top(); y <= zoom2.bottom(); ++y) {
        for (int x = zoom2.left(); x <= zoom2.right(); ++x) greenInside += at(x, y) == green;
    }
    // Text drawn with an opaque background would leave no green in its box; a quarter of the area
    // is well below what glyphs leave free.
    EXPECT_GT(greenInside, zoom2.width() * zoom2.height() / 4) << "clear background";
}

// ---------------------------------------------------------------------------------------------
// Components in the full pass.

TEST_F(RendererTest, ComponentAnchorsPerZoom) {
    useLibrary();
    state->settings.display.componentWidth = 1;
    addComp(100, 100, "BAR");
    // The anchor follows position times zoom plus origin, and the bar's 20 units scale with it: at
    // zoom 2 with origin (-40, 10) it starts at 100 * 2 - 40 = 160 and ends at 160 + 40 = 200.
    struct Case {
        ViewState view;
        QPoint start, end;
    } const cases[] = {
        {{1, 0, 0}, {100, 100}, {120, 100}},
        {{2, -40, 10}, {160, 210}, {200, 210}},
        {{-1, 10, 5}, {60, 55}, {70, 55}},  // landing at origin + half the board position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.zoom);
        ClearWorkSpace(state->workSpaceDrawing());
        state->view = c.view;
        DrawBoard(state->workSpaceDrawing());
        const Color white = state->settings.colors.componentColor;
        EXPECT_EQ(at(c.start.x(), c.start.y()), white);
        // Probes one pixel before the end, as the last point of a line may be left undrawn. Three
        // pixels beyond either end the board has to show, which pins down the bar's length.
        EXPECT_EQ(at(c.end.x() - 1, c.end.y()), white);
        EXPECT_EQ(at(c.start.x() - 3, c.start.y()), boardColor());
        EXPECT_EQ(at(c.end.x() + 3, c.end.y()), boardColor());
    }
}

TEST_F(RendererTest, ShowComponentsOffSkipsOnlyTheComponents) {
    useLibrary();
    addComp(300, 200, "BOX");
    addTrack(20, 100, 100, 100, 2);
    addPadRec(150, 150, 4);
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show);
        state->settings.display.showComponents = show;
        // Clears the canvas itself, so the box drawn in the first round cannot remain for the
        // second.
        RedrawWorkSpace(state->workSpaceDrawing());
        // Off the grid dots, which are white like the components.
        EXPECT_EQ(at(305, 205) == state->settings.colors.componentColor, show) << "the box's fill point";
        EXPECT_EQ(at(65, 100), state->settings.colors.trackColor);
        // Two pixels from the pad's centre both ways: still inside its radius of 4, but off the
        // grid dot at (150, 150).
        EXPECT_EQ(at(152, 152), state->settings.colors.padColor);
        EXPECT_EQ(at(20, 1), kBlack) << "corner mark";
    }
}

TEST_F(RendererTest, OrderOfTheKinds) {
    // Tracks and pads bound a later fill (their red is the Track colour); components come
    // after fills and show over them.
    useLibrary();
    state->settings.colors.fillColor = RgbColor(0, 160, 0);
    addTrack(100, 100, 300, 100, 1);
    addTrack(300, 100, 300, 250, 1);
    addTrack(300, 250, 100, 250, 1);
    addTrack(100, 250, 100, 100, 1);
    addPadRec(200, 175, 10);
    addFillRec(150, 150);
    addComp(250, 200, "BAR");
    DrawBoard(state->workSpaceDrawing());
    // 50 pixels from the seed, far outside the marker, so the Fill colour here comes from the
    // flood.
    EXPECT_EQ(at(150, 200), state->settings.colors.fillColor);
    EXPECT_EQ(at(200, 175), state->settings.colors.padColor) << "the pad stops the flood";
    EXPECT_EQ(at(260, 200), state->settings.colors.componentColor) << "the component over the fill";
}

TEST_F(RendererTest, FullPassRestoresTheCurrentComponent) {
    useLibrary();
    // DIP 8 is not placed on the board, so a pass that left the shape it drew last as the current
    // component would be noticed.
    state->components.current.name = "DIP 8";
    state->components.current.orientation = ShapeOrientation{1, -1, true};
    CompShape dip8 = state->components.library.shape(state->components.current.name.view());
    ASSERT_EQ(dip8.pads.count, 1);

    // Both orientations differ from the current component's, so one that leaked out of the drawing
    // would show in the comparison.
    addComp(100, 100, "BAR", {-1, 1, false});
    addComp(200, 100, "BOX", {1, 1, true});
    board().isSelected(ObjectKind::Component, 2) = true;
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show);
        state->settings.display.showComponents = show;
        DrawBoard(state->workSpaceDrawing());
        EXPECT_TRUE(testing::sameShape(state->components.library.shape(state->components.current.name.view()), dip8));
        EXPECT_EQ(state->components.current.orientation, (ShapeOrientation{1, -1, true}));
        // The selection colour is a parameter of each drawing: no flag is left behind.
    }
}

TEST_F(RendererTest, ComponentEntryDrawsItsOwnShapeAndLeavesTheCurrentComponentAlone) {
    useLibrary();
    ComponentState& components = state->components;
    components.current.name = "DIP 8";
    components.current.orientation = ShapeOrientation{1, -1, true};
    const CompShape dip8 = components.library.shape("DIP 8");
    ASSERT_EQ(dip8.pads.count, 1);
    // Looking shapes up must not move the library's read position, so it is noted before the
    // drawing and compared at the end.
    const int16_t readPos = components.library.readPos;
    // The factor -1 mirrors the bar in x: it runs from 100 back to 80, which puts 85 on it and
    // leaves 115 empty.
    addComp(100, 100, "BAR", {-1, 1, false});
    DrawComponentEntry(state->workSpaceDrawing(), 1, false);
    EXPECT_EQ(at(85, 100), state->settings.colors.componentColor) << "flipped to the left";
    EXPECT_NE(at(115, 100), state->settings.colors.componentColor) << "not drawn unflipped";
    // The placing tool's component is what it was, and the library gives the same shapes.
    EXPECT_EQ(components.current.name.view(), "DIP 8");
    EXPECT_EQ(components.current.orientation, (ShapeOrientation{1, -1, true}));
    EXPECT_TRUE(testing::sameShape(components.library.shape("DIP 8"), dip8));
    // BAR still has its one line and none of DIP 8's pads, so the shapes have not run into each
    // other.
    EXPECT_EQ(components.library.shape("BAR").lines.count, 1);
    EXPECT_EQ(components.library.shape("BAR").pads.count, 0);
    EXPECT_EQ(components.library.readPos, readPos);
}

TEST_F(RendererTest, RedrawWorkSpaceClearsDrawsAndPutsTheGrid) {
    addPadRec(100, 100, 5);
    canvas().setPenColor(RgbColor(1, 2, 3));
    // A stray line that the redraw has to remove. Its probe at x = 350 is no multiple of 20, so no
    // grid dot of zoom 2 can hide the result.
    canvas().line(300, 300, 400, 300);
    state->view.zoom = 2;
    RedrawWorkSpace(state->workSpaceDrawing());
    EXPECT_EQ(at(350, 300), boardColor()) << "cleared";
    EXPECT_EQ(at(205, 200), state->settings.colors.padColor);
    // The pad's centre falls on a dot, as dots are 10 * 2 = 20 pixels apart; it shows the grid
    // colour because the grid is put on last.
    EXPECT_EQ(at(200, 200), state->settings.colors.gridColor) << "the grid over the pad";
    EXPECT_EQ(at(300, 320), state->settings.colors.gridColor);
}

}  // namespace
}  // namespace veltrona
