// SPDX-License-Identifier: GPL-3.0-or-later
// Lines: one-pixel Bresenham lines without their last pixel, dashes, wide round-capped lines.

#include <gtest/gtest.h>

#include <cstdlib>

#include "CanvasTestSupport.h"

namespace veltrona {
namespace {

using namespace canvastest;

PixelSet drawLine(int w, int h, int x1, int y1, int x2, int y2, int penWidth = 1,
                  PenStyle style = PenStyle::Solid) {
    QImage image = makeImage(w, h);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setPenWidth(penWidth);
    canvas.setPenStyle(style);
    canvas.line(x1, y1, x2, y2);
    return changed(image);
}

TEST(CanvasLine, HorizontalLineOmitsItsLastPixel) {
    PixelSet expected;
    for (int x = 0; x < 10; ++x) expected.insert({x, 0});
    EXPECT_EQ(drawLine(16, 4, 0, 0, 10, 0), expected);  // x = 0 .. 9, not 10
    // Drawn the other way it starts at 10 and omits 0.
    EXPECT_EQ(drawLine(16, 4, 10, 0, 0, 0), shifted(expected, 1, 0));
}

TEST(CanvasLine, LineIsDrawnInThePenColour) {
    QImage image = makeImage(16, 4);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setPenColor(kRed);
    canvas.line(0, 1, 10, 1);
    EXPECT_EQ(ofColor(image, kRed).size(), 10u);
    EXPECT_EQ(canvas.pixel(3, 1), kRed);
}

TEST(CanvasLine, VerticalLineOmitsItsLastPixel) {
    PixelSet expected;
    for (int y = 2; y < 9; ++y) expected.insert({3, y});
    EXPECT_EQ(drawLine(8, 12, 3, 2, 3, 9), expected);
}

TEST(CanvasLine, PenWidthZeroDrawsOnePixelWide) {
    EXPECT_EQ(drawLine(20, 20, 1, 2, 17, 9, 0), drawLine(20, 20, 1, 2, 17, 9, 1));
    EXPECT_EQ(drawLine(20, 20, 1, 2, 17, 9, -3), drawLine(20, 20, 1, 2, 17, 9, 1));
}

TEST(CanvasLine, FortyFiveDegreeLines) {
    PixelSet down, up;
    for (int i = 0; i < 5; ++i) {
        down.insert({2 + i, 2 + i});
        up.insert({7 - i, 2 + i});
    }
    EXPECT_EQ(drawLine(10, 10, 2, 2, 7, 7), down);
    EXPECT_EQ(drawLine(10, 10, 7, 2, 2, 7), up);
}

TEST(CanvasLine, ShallowAndSteepLinesFollowBresenham) {
    // Offsets i * 2 / 6 rounded to nearest, halves towards the start: 0 0 1 1 1 2.
    const PixelSet shallow{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}};
    EXPECT_EQ(drawLine(8, 4, 0, 0, 6, 2), shallow);
    const PixelSet steep{{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}};
    EXPECT_EQ(drawLine(4, 8, 0, 0, 2, 6), steep);
    // A half step exactly (1 across over 2 along) stays on the start's side: (0,0) (1,0).
    EXPECT_EQ(drawLine(4, 4, 0, 0, 2, 1), (PixelSet{{0, 0}, {1, 0}}));
    EXPECT_EQ(drawLine(4, 4, 2, 1, 0, 0), (PixelSet{{2, 1}, {1, 1}}));
}

TEST(CanvasLine, EveryLineHasOnePixelPerMajorStepAndIsConnected) {
    srand(7);
    for (int n = 0; n < 300; ++n) {
        const int x1 = rand() % 40, y1 = rand() % 40, x2 = rand() % 40, y2 = rand() % 40;
        const PixelSet px = drawLine(40, 40, x1, y1, x2, y2);
        const size_t steps = size_t(std::max(std::abs(x2 - x1), std::abs(y2 - y1)));
        ASSERT_EQ(px.size(), steps) << x1 << "," << y1 << " " << x2 << "," << y2;
        EXPECT_TRUE(eightConnected(px));
        if (steps > 0) {
            EXPECT_EQ(px.count({x1, y1}), 1u);
            EXPECT_EQ(px.count({x2, y2}), 0u);
        }
    }
}

TEST(CanvasLine, LineToDrawsFromThePenPositionAndMovesIt) {
    QImage image = makeImage(10, 10);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.moveTo(1, 1);
    canvas.lineTo(5, 1);
    canvas.lineTo(5, 4);
    const PixelSet expected{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}};
    EXPECT_EQ(changed(image), expected);
}

TEST(CanvasLine, ZeroLengthLine) {
    // One pixel wide: nothing (the only pixel is the omitted last one).
    EXPECT_TRUE(drawLine(10, 10, 4, 4, 4, 4).empty());
    // Wide: the round dot, which is the pad of radius width / 2 at that point.
    QImage pad = makeImage(20, 20);
    Canvas canvas(pad, QPoint(0, 0), pad.size());
    canvas.setBrushColor(kPen);
    canvas.ellipse(10 - 3, 10 - 3, 10 + 3, 10 + 3);
    EXPECT_EQ(drawLine(20, 20, 10, 10, 10, 10, 6), changed(pad));
}

TEST(CanvasLine, DashedLineIsEighteenOnSixOff) {
    PixelSet expected;
    for (int x = 0; x < 50; ++x) {
        if (x % 24 < 18) expected.insert({x, 1});
    }
    EXPECT_EQ(drawLine(60, 3, 0, 1, 50, 1, 1, PenStyle::Dash), expected);
    // Steep lines dash along their length too; the pattern starts at the first point.
    PixelSet steep;
    for (int y = 0; y < 30; ++y) {
        if (y % 24 < 18) steep.insert({2, 29 - y});
    }
    EXPECT_EQ(drawLine(5, 31, 2, 29, 2, -1, 0, PenStyle::Dash), steep);
    // Width 0 dashes like width 1.
    EXPECT_EQ(drawLine(60, 3, 0, 1, 50, 1, 0, PenStyle::Dash), expected);
}

TEST(CanvasLine, DashedDiagonalKeepsTheSolidLinesPixels) {
    const PixelSet solid = drawLine(60, 40, 1, 2, 57, 33);
    const PixelSet dashed = drawLine(60, 40, 1, 2, 57, 33, 1, PenStyle::Dash);
    // 56 steps along x: the pixels of the solid line whose index x - 1 is on the pattern.
    PixelSet expected;
    for (const auto& p : solid) {
        if ((p.first - 1) % 24 < 18) expected.insert(p);
    }
    EXPECT_EQ(dashed, expected);
    EXPECT_EQ(dashed.size(), 18u + 18u + 8u);
}

TEST(CanvasLine, WiderDashedPenDrawsSolid) {
    EXPECT_EQ(drawLine(60, 20, 5, 10, 50, 10, 3, PenStyle::Dash),
              drawLine(60, 20, 5, 10, 50, 10, 3));
}

TEST(CanvasLine, WidthThreeLineHasRoundEnds) {
    // Odd widths run through pixel centres: rows 4 .. 6; each end cap reaches one pixel
    // further (at radius 1.5 the round cap of pixel centres is the 3 x 3 block).
    PixelSet expected;
    for (int y = 4; y <= 6; ++y) {
        for (int x = 4; x <= 16; ++x) expected.insert({x, y});
    }
    EXPECT_EQ(drawLine(24, 12, 5, 5, 15, 5, 3), expected);
}

TEST(CanvasLine, WideLineCapsAreRound) {
    QImage image = makeImage(30, 20);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setPenWidth(7);
    canvas.line(8, 10, 20, 10);
    EXPECT_EQ(picture(image, QRect(3, 6, 23, 9)), rows({
                                                      ".......................",
                                                      "....###############....",
                                                      "...#################...",
                                                      "..###################..",
                                                      "..###################..",
                                                      "..###################..",
                                                      "...#################...",
                                                      "....###############....",
                                                      ".......................",
                                                  }));
}

TEST(CanvasLine, EvenWidthIsCentredOnPixelCorners) {
    // Width 2 between the corners (8, 10) and (20, 10): rows 9 and 10, x 7 .. 20.
    PixelSet expected;
    for (int y = 9; y <= 10; ++y) {
        for (int x = 7; x <= 20; ++x) expected.insert({x, y});
    }
    EXPECT_EQ(drawLine(30, 20, 8, 10, 20, 10, 2), expected);
    // Width 4 vertically: columns 8 .. 11 about the corner line x = 10.
    const PixelSet v = drawLine(20, 30, 10, 5, 10, 20, 4);
    for (const auto& [x, y] : v) {
        EXPECT_GE(x, 8);
        EXPECT_LE(x, 11);
    }
    EXPECT_EQ(v.count({8, 12}) + v.count({11, 12}) + v.count({9, 12}) + v.count({10, 12}), 4u);
}

TEST(CanvasLine, WideLinesAreSymmetricAboutTheirMidpoint) {
    for (int w : {2, 3, 4, 5, 8, 11}) {
        const PixelSet px = drawLine(60, 60, 7, 9, 41, 30, w);
        // Odd widths: centres (7.5, 9.5) and (41.5, 30.5); even: corners (7, 9) and (41, 30).
        const int sx = (w % 2 != 0) ? 48 : 47, sy = (w % 2 != 0) ? 39 : 38;
        PixelSet mirrored;
        for (const auto& [x, y] : px) mirrored.insert({sx - x, sy - y});
        EXPECT_EQ(px, mirrored) << "width " << w;
    }
}

TEST(CanvasLine, WideLineCoversThePixelsWithinHalfTheWidthOfTheSegment) {
    const double ax = 5.5, ay = 8.5, bx = 37.5, by = 21.5, r = 2.5;  // width 5, odd: centres
    const PixelSet px = drawLine(50, 40, 5, 8, 37, 21, 5);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
            const double qx = x + 0.5, qy = y + 0.5;
            const double dx = bx - ax, dy = by - ay;
            double t = ((qx - ax) * dx + (qy - ay) * dy) / (dx * dx + dy * dy);
            t = std::max(0.0, std::min(1.0, t));
            const double ex = ax + t * dx - qx, ey = ay + t * dy - qy;
            const bool inside = ex * ex + ey * ey <= r * r;
            EXPECT_EQ(px.count({x, y}) == 1, inside) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace veltrona
