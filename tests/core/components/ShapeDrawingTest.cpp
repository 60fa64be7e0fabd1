// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "components/ShapeDrawing.h"
#include "workspace/Renderer.h"
#include "core/components/ShapeDrawingTestSupport.h"

namespace veltrona {
namespace {

using testing::addArc;
using testing::addEllipse;
using testing::addFillPoint;
using testing::addLine;
using testing::addPad;
using testing::addRectangle;
using testing::columnRun;
using testing::drawnAs;
using testing::expectDisc;
using testing::PixelSet;
using testing::pixelsOf;
using testing::rowRun;

constexpr ShapeOrientation kNormal{1, 1, false};

// ---------------------------------------------------------------------------------------------
// The point transform and the radii, for every scale rule.

struct MapCase {
    const char* what;
    ShapeTransform transform;
    QPoint offset;
    QPoint expected;
};

TEST(ShapeTransformTest, MapsOffsetsByFlipSwapAndScale) {
    const auto zoom = [](ShapeOrientation o, int z, int ax, int ay) {
        return ShapeTransform::forZoom(o, z, ax, ay);
    };
    const MapCase cases[] = {
        {"zoom 1 start", zoom(kNormal, 1, 100, 100), {0, 0}, {100, 100}},
        {"zoom 1 end", zoom(kNormal, 1, 100, 100), {10, 0}, {110, 100}},
        {"xFactor -1", zoom({-1, 1, false}, 1, 100, 100), {10, 0}, {90, 100}},
        {"yFactor -1 leaves x", zoom({1, -1, false}, 1, 100, 100), {10, 0}, {110, 100}},
        {"yFactor -1 flips y", zoom({1, -1, false}, 1, 100, 100), {3, 7}, {103, 93}},
        {"swap", zoom({1, 1, true}, 1, 100, 100), {10, 0}, {100, 110}},
        {"swap and xFactor -1", zoom({-1, 1, true}, 1, 100, 100), {10, 0}, {100, 90}},
        {"flips act before the swap", zoom({1, -1, true}, 1, 100, 100), {3, 7}, {93, 103}},
        {"zoom 3", zoom(kNormal, 3, 100, 100), {2, 0}, {106, 100}},
        {"half size", zoom(kNormal, -1, 100, 100), {5, 0}, {52, 50}},
        {"half size truncates toward zero", zoom(kNormal, -1, 100, 100), {-5, 0}, {47, 50}},
        {"half size negative sum", zoom(kNormal, -1, 0, 0), {-5, -3}, {-2, -1}},
        {"far anchor is not wrapped", zoom(kNormal, 20, 40000, -40000), {100, 0}, {42000, -40000}},
        {"extreme offset flipped", zoom({-1, 1, false}, 1, 0, 0), {-32768, 0}, {32768, 0}},
        {"preview", ShapeTransform::forPreview({-1, 1, false}), {20, 0}, {30, 50}},
        {"printer 12.5 to even",
         ShapeTransform::forPrinter(kNormal, 3.125, 10, 10),
         {4, 0},
         {22, 10}},
        {"printer 37.5 to even",
         ShapeTransform::forPrinter(kNormal, 3.125, 10, 10),
         {12, 0},
         {48, 10}},
        {"printer flips symmetric",
         ShapeTransform::forPrinter({-1, 1, true}, 3.125, 0, 0),
         {4, 12},
         {38, -12}},
        {"printer at scale 1", ShapeTransform::forPrinter(kNormal, 1.0, 7, 9), {-3, 4}, {4, 13}},
    };
    for (const MapCase& c : cases) {
        const QPoint got =
            c.transform.map(static_cast<int16_t>(c.offset.x()), static_cast<int16_t>(c.offset.y()));
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

// The keyboard's turn and mirrors, from each of the eight orientations: the shape lands where
// the screen's quarter turn clockwise, or its mirror, sends each point of it.
TEST(ShapeTransformTest, QuarterTurnsAndMirrorsActAsOnTheScreen) {
    const QPoint offset(3, 7);
    const auto shown = [&](const ShapeOrientation& o) {
        return ShapeTransform::forZoom(o, 1, 0, 0).map(int16_t(offset.x()), int16_t(offset.y()));
    };
    for (const int16_t xf : {int16_t(1), int16_t(-1)}) {
        for (const int16_t yf : {int16_t(1), int16_t(-1)}) {
            for (const bool swap : {false, true}) {
                const ShapeOrientation o{xf, yf, swap};
                SCOPED_TRACE(std::to_string(xf) + " " + std::to_string(yf) + (swap ? " swapped" : ""));
                const QPoint p = shown(o);
                EXPECT_EQ(shown(QuarterTurned(o)), QPoint(-p.y(), p.x()));
                EXPECT_EQ(shown(Mirrored(o, true)), QPoint(-p.x(), p.y()));
                EXPECT_EQ(shown(Mirrored(o, false)), QPoint(p.x(), -p.y()));
                EXPECT_EQ(QuarterTurned(QuarterTurned(QuarterTurned(QuarterTurned(o)))), o);
                EXPECT_EQ(Reflects(QuarterTurned(o)), Reflects(o)) << "a turn is no mirror image";
                EXPECT_NE(Reflects(Mirrored(o, true)), Reflects(o));
            }
        }
    }
}

TEST(ShapeTransformTest, ScalesPadRadii) {
    struct Case {
        ShapeTransform transform;
        int stored;
        int expected;
    } const cases[] = {
        {ShapeTransform::forZoom(kNormal, 1, 0, 0), 4, 4},
        {ShapeTransform::forZoom(kNormal, 3, 0, 0), 4, 12},
        {ShapeTransform::forZoom(kNormal, 3, 0, 0), 100, 300},
        {ShapeTransform::forZoom(kNormal, 20, 0, 0), 255, 5100},
        {ShapeTransform::forZoom(kNormal, -1, 0, 0), 5, 2},
        {ShapeTransform::forZoom(kNormal, -1, 0, 0), 255, 127},
        {ShapeTransform::forPreview(kNormal), 7, 7},
        {ShapeTransform::forPrinter(kNormal, 3.125, 0, 0), 4, 12},
        {ShapeTransform::forPrinter(kNormal, 3.125, 0, 0), 12, 38},
        {ShapeTransform::forPrinter(kNormal, 3.125, 0, 0), 1, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.transform.radius(c.stored), c.expected) << "stored " << c.stored;
    }
}

TEST(ShapeTransformTest, RoundsHalfToEven) {
    EXPECT_EQ(RoundHalfEven(12.5), 12);
    EXPECT_EQ(RoundHalfEven(37.5), 38);
    EXPECT_EQ(RoundHalfEven(-12.5), -12);
    EXPECT_EQ(RoundHalfEven(3.125), 3);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
}

// ---------------------------------------------------------------------------------------------
// Drawing on the work space.

class ShapeDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        state = testing::makeDrawingState();
        // A plain background, distinct from every drawing colour used below.
        state->settings.colors.boardColor = RgbColor(0, 0, 128);
        state->settings.colors.padColor = RgbColor(0, 200, 0);
        ClearWorkSpace(state->workSpaceDrawing());
    }
    Canvas& canvas() { return state->surface.workSpace; }
    Color at(int x, int y) { return canvas().pixel(x, y); }
    CompShape& shape() { return shape_; }

    std::unique_ptr<EditorState> state;
    CompShape shape_;                  ///< The shape the tests draw.
    ShapeOrientation orientation_;     ///< The orientation the tests draw it in.
    const Color board = RgbColor(0, 0, 128);
    const Color white = kWhite;
    const Color green = RgbColor(0, 200, 0);
};

TEST_F(ShapeDrawingTest, LineLandsWhereTheOrientationSendsIt) {
    struct Case {
        const char* what;
        ShapeOrientation orientation;
        int zoom;
        QPoint anchor;
        QPoint start;
        QPoint end;
    } const cases[] = {
        {"plain", kNormal, 1, {100, 100}, {100, 100}, {110, 100}},
        {"xFactor -1", {-1, 1, false}, 1, {100, 100}, {100, 100}, {90, 100}},
        {"yFactor -1", {1, -1, false}, 1, {100, 100}, {100, 100}, {110, 100}},
        {"swap", {1, 1, true}, 1, {100, 100}, {100, 100}, {100, 110}},
        {"swap, xFactor -1", {-1, 1, true}, 1, {100, 100}, {100, 100}, {100, 90}},
        {"zoom 2", kNormal, 2, {100, 100}, {100, 100}, {120, 100}},
        {"half size", kNormal, -1, {100, 100}, {50, 50}, {55, 50}},
    };
    addLine(shape(), 0, 0, 10, 0);
    state->settings.display.componentWidth = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearWorkSpace(state->workSpaceDrawing());
        canvas().setPenWidth(1);
        state->view.zoom = static_cast<int16_t>(c.zoom);
        orientation_ = c.orientation;
        DrawComponentShape(state->workSpaceDrawing(), shape(), orientation_, c.anchor.x(), c.anchor.y());

        const QPoint step = (c.end - c.start) / std::max(std::abs((c.end - c.start).x()),
                                                         std::abs((c.end - c.start).y()));
        const int length = (c.end - c.start).manhattanLength();
        // Every pixel from the start up to the one before the end is drawn, the end is not,
        // and nothing lies on the other side of the start.
        const PixelSet drawn = pixelsOf(canvas(), white);
        PixelSet expected;
        const int thickness = c.zoom > 1 ? c.zoom : 1;
        for (int k = 0; k < length; ++k) {
            const QPoint p = c.start + k * step;
            for (int t = 0; t < thickness; ++t) {
                // Even widths straddle the centre line: rows (or columns) -w/2 .. w/2 - 1.
                const QPoint across =
                    step.x() != 0 ? QPoint(0, t - thickness / 2) : QPoint(t - thickness / 2, 0);
                expected.insert({(p + across).x(), (p + across).y()});
            }
        }
        if (thickness == 1) {
            EXPECT_EQ(drawn, expected);
        } else {
            // A wide pen adds round caps at both ends; the body is the expected strip.
            for (const auto& p : expected)
                EXPECT_TRUE(drawn.count(p)) << p.first << "," << p.second;
            const QPoint behind = c.start - 2 * step;
            EXPECT_EQ(at(behind.x(), behind.y()), board);
        }
    }
}

TEST_F(ShapeDrawingTest, PadsAreFilledDiscsOfTheScaledRadius) {
    struct Case {
        int zoom;
        QPoint anchor;
        QPoint offset;
        int radius;
        QPoint centre;
        int drawnRadius;
    } const cases[] = {
        {3, {100, 100}, {2, 0}, 4, {106, 100}, 12},
        {1, {100, 100}, {-3, 4}, 6, {97, 104}, 6},
        {-1, {100, 100}, {0, 0}, 5, {50, 50}, 2},
        {-1, {101, 101}, {5, 0}, 9, {53, 50}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        ClearWorkSpace(state->workSpaceDrawing());
        shape() = CompShape{};
        addPad(shape(), static_cast<int16_t>(c.offset.x()), static_cast<int16_t>(c.offset.y()),
               static_cast<int16_t>(c.radius));
        state->view.zoom = static_cast<int16_t>(c.zoom);
        DrawComponentShape(state->workSpaceDrawing(), shape(), orientation_, c.anchor.x(), c.anchor.y());
        expectDisc(canvas(), c.centre.x(), c.centre.y(), c.drawnRadius, green);
    }
}

TEST_F(ShapeDrawingTest, LargePadAtZoomThreeKeepsItsFullRadius) {
    addPad(shape(), 0, 0, 100);
    state->view.zoom = 3;
    DrawComponentShape(state->workSpaceDrawing(), shape(), orientation_, 200, 150);
    // Radius 300 about (200, 150): the disc reaches x = 499 on its centre row and no further.
    const testing::Run row = rowRun(canvas(), 200, 150, green);
    EXPECT_EQ(row.first, 0);  // clipped at the work space's left edge
    EXPECT_GE(row.last, 498);
    EXPECT_LE(row.last, 499);
}

TEST_F(ShapeDrawingTest, OutlineWidthFollowsComponentWidthAndZoom) {
    struct Case {
        const char* what;
        int componentWidth;
        int zoom;
        int penBefore;  ///< What an earlier drawing left on the canvas.
        bool withPad;   ///< A pad in the same shape sets the pen to 1 first.
        int thickness;
    } const cases[] = {
        {"double at zoom 3", 2, 3, 1, false, 6},
        {"single at zoom 3", 1, 3, 1, false, 3},
        {"double at zoom 1", 2, 1, 1, false, 2},
        {"double at zoom 2 after a pad", 2, 2, 1, true, 4},
        {"half size keeps the pen in effect", 2, -1, 5, false, 5},
        {"half size after the shape's pads", 2, -1, 5, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearWorkSpace(state->workSpaceDrawing());
        shape() = CompShape{};
        if (c.withPad) addPad(shape(), -40, -40, 1);
        addLine(shape(), 0, 0, 40, 0);
        addRectangle(shape(), 0, 10, 40, 40);
        state->settings.display.componentWidth = static_cast<uint8_t>(c.componentWidth);
        state->view.zoom = static_cast<int16_t>(c.zoom);
        canvas().setPenWidth(c.penBefore);
        // At half size the anchor is doubled; either way the line starts at (100, 100).
        const int anchor = c.zoom < 0 ? 200 : 100;
        DrawComponentShape(state->workSpaceDrawing(), shape(), orientation_, anchor, anchor);

        const int scale = c.zoom < 0 ? 1 : c.zoom;
        const int lineMid = c.zoom < 0 ? 110 : 100 + 20 * scale;
        EXPECT_EQ(columnRun(canvas(), lineMid, 100, white).length(), c.thickness) << "line";
        // The rectangle's left edge: its outline lies inside the box from x = 100.
        const int rectMidY = c.zoom < 0 ? 112 : 100 + 25 * scale;
        const testing::Run edge = rowRun(canvas(), 100, rectMidY, white);
        EXPECT_EQ(edge.first, 100);
        EXPECT_EQ(edge.length(), c.thickness) << "rectangle";
    }
}

TEST_F(ShapeDrawingTest, ColoursPerPrimitiveAndSelection) {
    // A rectangle with a white stroke across its inside drawn beforehand, a pad and a fill
    // point in the left half. Unselected, the flood stops at white (the Component colour), so
    // the right half stays unfilled; selected, it stops only at the Selection colour and
    // floods over the white stroke into the right half.
    addRectangle(shape(), -30, -20, 30, 20);
    addPad(shape(), 0, -30, 4);
    addFillPoint(shape(), -15, 0);
    state->settings.display.componentWidth = 1;
    const Color yellow = state->settings.colors.selectionColor;
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "unselected");
        ClearWorkSpace(state->workSpaceDrawing());
        canvas().setPenColor(white);
        canvas().setPenWidth(1);
        canvas().line(100, 80, 100, 120);  // across the whole inside of the rectangle
        DrawComponentShape(state->workSpaceDrawing(), shape(), orientation_,
                           100, 100, selected);

        const Color outline = selected ? yellow : white;
        EXPECT_EQ(at(70, 100), outline) << "rectangle edge";
        EXPECT_EQ(at(85, 100), outline) << "flooded left half";
        EXPECT_EQ(at(115, 100), selected ? yellow : board) << "right half";
        EXPECT_EQ(at(100, 100), selected ? yellow : white) << "the earlier stroke";
        EXPECT_EQ(at(100, 70), selected ? yellow : green) << "pad";
        EXPECT_EQ(at(60, 100), board) << "outside the rectangle";
        if (selected) {
            EXPECT_TRUE(pixelsOf(canvas(), green).empty());
            EXPECT_TRUE(pixelsOf(canvas(), white).empty());
        }
    }
}

TEST_F(ShapeDrawingTest, ListsAreDrawnInTheirFixedOrder) {
    // Pads first, so a line over a pad shows; lines before fill points, so a line bounds a
    // flood; the order in which the lists were filled plays no part.
    addFillPoint(shape(), -10, 5);
    addLine(shape(), 0, -10, 0, 10);
    addRectangle(shape(), -20, -10, 20, 10);
    addLine(shape(), -30, -15, 30, -15);
    addPad(shape(), 0, -15, 3);
    state->settings.display.componentWidth = 1;
    DrawComponentShape(state->workSpaceDrawing(), shape(), orientation_, 100, 100);
    EXPECT_EQ(at(100, 85), white) << "the line lies over the pad";
    EXPECT_EQ(at(99, 85), white);
    EXPECT_EQ(at(100, 86), green) << "the pad around the line";
    EXPECT_EQ(at(90, 105), white) << "left of the dividing line: flooded";
    EXPECT_EQ(at(110, 105), board) << "right of it: not";
}

TEST_F(ShapeDrawingTest, NotModeTwiceRestoresTheCanvasAndDrawsOutlinesOnly) {
    // Something under the ghost, so inversion has colours to work on.
    canvas().setPenColor(RgbColor(200, 30, 60));
    canvas().setBrushColor(RgbColor(10, 220, 90));
    canvas().setBrushStyle(BrushStyle::Solid);
    canvas().ellipse(60, 60, 160, 140);

    addPad(shape(), 0, 0, 6);
    addRectangle(shape(), -30, -20, 30, 20);
    addEllipse(shape(), -25, -15, 25, 15);
    addArc(shape(), {-40, -30, 40, 30, 40, 0, 0, -30});
    addLine(shape(), -40, 25, 40, 25);
    addFillPoint(shape(), 10, 10);
    orientation_ = {-1, 1, true};

    for (const int zoom : {1, 2, -1}) {
        SCOPED_TRACE(zoom);
        state->view.zoom = static_cast<int16_t>(zoom);
        const int anchor = zoom < 0 ? 220 : 110;
        const QImage before = state->surface.image.copy();
        const auto beforeAt = [&](QPoint p) {
            return ColorFromRgb(before.pixel(canvas().offset() + p));
        };
        const QPoint padCentre(110, 110);
        const QPoint seed =
            ShapeTransform::forZoom(orientation_, zoom, anchor, anchor).map(10, 10);
        canvas().setPenMode(PenMode::Not);
        DrawComponentShape(state->workSpaceDrawing(), shape(), orientation_, anchor, anchor);
        EXPECT_EQ(canvas().penMode(), PenMode::Not);
        EXPECT_NE(state->surface.image, before) << "the ghost is visible";
        EXPECT_EQ(at(padCentre.x(), padCentre.y()), beforeAt(padCentre)) << "pad not filled";
        EXPECT_EQ(at(seed.x(), seed.y()), beforeAt(seed)) << "fill point floods nothing";
        DrawComponentShape(state->workSpaceDrawing(), shape(), orientation_, anchor, anchor);
        EXPECT_EQ(state->surface.image, before);
        canvas().setPenMode(PenMode::Copy);
    }
}

TEST_F(ShapeDrawingTest, SwappedArcIsTheTransposeOfTheUnswapped) {
    // A quarter of an ellipse wider than high: from the ray east to the ray north.
    addArc(shape(), {-30, -15, 30, 15, 30, 0, 0, -15});
    state->settings.display.componentWidth = 1;
    canvas().setPenWidth(1);
    const auto drawRelative = [&](bool swap) {
        ClearWorkSpace(state->workSpaceDrawing());
        orientation_ = {1, 1, swap};
        DrawComponentShape(state->workSpaceDrawing(), shape(), orientation_, 100, 100);
        PixelSet relative;
        for (const auto& [x, y] : pixelsOf(canvas(), white)) relative.insert({x - 100, y - 100});
        return relative;
    };
    const PixelSet plain = drawRelative(false);
    const PixelSet swapped = drawRelative(true);
    ASSERT_FALSE(plain.empty());
    for (const auto& [x, y] : plain) {
        EXPECT_GE(x, 0);  // upper right quadrant of the box
        EXPECT_LT(y, 0);
    }
    PixelSet transposed;
    for (const auto& [x, y] : plain) transposed.insert({y, x});
    EXPECT_EQ(swapped, transposed);
}

TEST_F(ShapeDrawingTest, FlipsMirrorTheArcInsteadOfDrawingItsComplement) {
    // The quarter from the east ray counter-clockwise to the north ray. A flip is a mirror:
    // it reverses the turning sense, so the drawing exchanges the rays and the flipped arc is
    // again one quarter, the mirrored one; two flips (a half turn) leave the sense as it was.
    addArc(shape(), {-20, -20, 20, 20, 20, 0, 0, -20});
    state->settings.display.componentWidth = 1;
    canvas().setPenWidth(1);
    struct Case {
        ShapeOrientation orientation;
        std::size_t quarter;  // north-west 0, north-east 1, south-west 2, south-east 3
    } const cases[] = {
        {{1, 1, false}, 1},
        {{-1, 1, false}, 0},
        {{1, -1, false}, 3},
        {{-1, -1, false}, 2},
    };
    for (const Case& c : cases) {
        ClearWorkSpace(state->workSpaceDrawing());
        orientation_ = c.orientation;
        DrawComponentShape(state->workSpaceDrawing(), shape(), orientation_, 100, 100);
        std::array<int, 4> perQuarter{};
        for (const auto& [x, y] : pixelsOf(canvas(), white)) {
            ++perQuarter[static_cast<std::size_t>((x >= 100 ? 1 : 0) + (y >= 100 ? 2 : 0))];
        }
        for (std::size_t q = 0; q < 4; ++q) {
            if (q == c.quarter) {
                EXPECT_GT(perQuarter[q], 10) << "quarter " << q;
            } else {
                EXPECT_EQ(perQuarter[q], 0) << "fx " << c.orientation.xFactor << " fy "
                                            << c.orientation.yFactor << " quarter " << q;
            }
        }
    }
}

TEST_F(ShapeDrawingTest, EmptyShapeDrawsNothing) {
    const QImage before = state->surface.image.copy();
    DrawComponentShape(state->workSpaceDrawing(), shape(), orientation_, 100, 100);
    EXPECT_EQ(state->surface.image, before);
}

TEST_F(ShapeDrawingTest, FarAnchorsStayOffTheWorkSpace) {
    // At zoom 20 far to the right, 16-bit wrapping would bring the line back into view.
    addLine(shape(), 0, 0, 100, 0);
    state->view.zoom = 20;
    DrawComponentShape(state->workSpaceDrawing(), shape(), orientation_, 65536 + 100, 100);
    EXPECT_TRUE(pixelsOf(canvas(), white).empty());
}

// ---------------------------------------------------------------------------------------------
// The drawing walk with other instances' options (the printer and its preview plug in here).

TEST_F(ShapeDrawingTest, PrinterStyleOptions) {
    addPad(shape(), 40, 0, 4);
    addRectangle(shape(), -20, -20, 20, 20);
    addFillPoint(shape(), 10, 10);
    ShapeStyle style;
    style.padColor = RgbColor(128, 128, 128);
    style.outlineColor = kBlack;
    style.fillColor = kBlack;
    style.fillBorder = kBlack;
    style.outlineWidth = 1;
    style.padHoleRadius = 1;
    const ShapeTransform t = ShapeTransform::forPrinter(kNormal, 1.0, 100, 100);

    DrawShape(canvas(), shape(), t, style);
    EXPECT_EQ(at(140, 100), white) << "white centre of the pad";
    EXPECT_EQ(at(142, 100), RgbColor(128, 128, 128));
    EXPECT_EQ(at(80, 100), kBlack);
    EXPECT_EQ(at(110, 110), kBlack) << "flooded";

    ClearWorkSpace(state->workSpaceDrawing());
    style.padsOnly = true;
    DrawShape(canvas(), shape(), t, style);
    EXPECT_EQ(at(142, 100), RgbColor(128, 128, 128));
    EXPECT_EQ(at(140, 100), white);
    EXPECT_EQ(at(80, 100), board) << "only the pads";
    EXPECT_EQ(at(110, 110), board);
}

}  // namespace
}  // namespace veltrona
