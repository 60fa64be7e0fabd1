// SPDX-License-Identifier: GPL-3.0-or-later
// Flood fill: iterative scanline, 4-connected, up to pixels of the border colour and the clip.

#include <gtest/gtest.h>

#include "CanvasTestSupport.h"

namespace veltrona {
namespace {

using namespace canvastest;

constexpr Color kTrack = kRed;

TEST(CanvasFill, FillsUpToABorderRectangle) {
    QImage image = makeImage(20, 20);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setPenColor(kTrack);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.rectangle(3, 4, 15, 12);  // border x 3..14, y 4..11
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setBrushColor(kFill);
    canvas.floodFill(8, 8, kTrack);
    PixelSet inside;
    for (int y = 5; y <= 10; ++y) {
        for (int x = 4; x <= 13; ++x) inside.insert({x, y});
    }
    EXPECT_EQ(ofColor(image, kFill), inside);
    EXPECT_EQ(ofColor(image, kTrack).size(), size_t(2 * 12 + 2 * 6));
}

TEST(CanvasFill, FillOutsideABorderStopsAtItAndAtTheClip) {
    QImage image = makeImage(40, 30);
    Canvas canvas(image, QPoint(5, 4), QSize(25, 20));
    canvas.setPenColor(kTrack);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.rectangle(3, 4, 15, 12);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setBrushColor(kFill);
    canvas.floodFill(0, 0, kTrack);
    // Every canvas pixel outside the border rectangle, nothing inside it or off the canvas.
    PixelSet expected;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 25; ++x) {
            if (x < 3 || x > 14 || y < 4 || y > 11) expected.insert({x + 5, y + 4});
        }
    }
    EXPECT_EQ(ofColor(image, kFill), expected);
}

TEST(CanvasFill, OpenAreaFloodsTheWholeVisibleRegion) {
    QImage image = noiseImage(30, 30);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setBrushColor(kFill);
    // The noise has (practically) no pixel of this border colour.
    canvas.floodFill(17, 3, RgbColor(1, 2, 3));
    EXPECT_EQ(ofColor(image, kFill).size(), 900u);
}

TEST(CanvasFill, SeedOnTheBorderOrOffTheCanvasFillsNothing) {
    QImage image = makeImage(20, 20);
    Canvas canvas(image, QPoint(2, 2), QSize(10, 10));
    canvas.setPenColor(kTrack);
    canvas.line(0, 5, 10, 5);
    canvas.setBrushColor(kFill);
    canvas.floodFill(4, 5, kTrack);
    canvas.floodFill(-1, 0, kTrack);
    canvas.floodFill(10, 0, kTrack);
    EXPECT_TRUE(ofColor(image, kFill).empty());
    // The seed's own colour does not matter, only the border colour does.
    canvas.floodFill(4, 5, kBg);
    EXPECT_EQ(ofColor(image, kFill).size(), 10u);  // the red line, bounded by the white around
}

TEST(CanvasFill, IsFourConnected) {
    // A one-pixel diagonal of the border colour separates the two triangles.
    QImage image = makeImage(20, 20);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setPenColor(kTrack);
    canvas.line(0, 0, 20, 20);
    canvas.setBrushColor(kFill);
    canvas.floodFill(15, 2, kTrack);
    const PixelSet filled = ofColor(image, kFill);
    EXPECT_EQ(filled.size(), size_t(19 * 20 / 2));
    for (const auto& [x, y] : filled) EXPECT_GT(x, y);
}

TEST(CanvasFill, PassesThroughPixelsAlreadyInTheBrushColour) {
    // A wall of brush colour splits the area; it is no border, so the fill crosses it, and
    // brush-coloured pixels do not stop or confuse the fill.
    QImage image = makeImage(30, 20);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setPenColor(kFill);
    canvas.line(10, 0, 10, 20);
    for (int y = 0; y < 20; y += 2) {
        for (int x = (y / 2) % 2; x < 30; x += 2) canvas.setPixel(x, y, kFill);
    }
    canvas.setPenColor(kTrack);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.rectangle(20, 5, 27, 15);
    canvas.setBrushColor(kFill);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.floodFill(2, 1, kTrack);
    // Everything but the border rectangle's ring and inside is filled.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool ring = x >= 20 && x <= 26 && y >= 5 && y <= 14;
            const bool border = ring && (x == 20 || x == 26 || y == 5 || y == 14);
            const Color c = canvas.pixel(x, y);
            if (!ring) {
                EXPECT_EQ(c, kFill) << x << "," << y;
            } else if (border) {
                EXPECT_EQ(c, kTrack) << x << "," << y;
            }
        }
    }
    // The inside keeps its mixture of white and pre-set brush pixels.
    EXPECT_EQ(canvas.pixel(22, 7), kBg);
}

TEST(CanvasFill, ClearBrushFillsNothingAndSystemBorderColoursResolve) {
    QImage image = makeImage(10, 10);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.floodFill(5, 5, kTrack);
    EXPECT_TRUE(changed(image).empty());
    canvas.setPenColor(kButtonFaceColor);
    canvas.line(0, 4, 10, 4);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setBrushColor(kFill);
    canvas.floodFill(5, 8, kButtonFaceColor);
    EXPECT_EQ(ofColor(image, kFill).size(), 50u);
}

TEST(CanvasFill, SuccessiveFillsEachStartClean) {
    // The fill's scratch map is reused: a second fill of a region filled before works alike.
    QImage image = makeImage(20, 10);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setPenColor(kTrack);
    canvas.line(10, 0, 10, 10);
    canvas.setBrushColor(kFill);
    canvas.floodFill(2, 2, kTrack);
    EXPECT_EQ(ofColor(image, kFill).size(), 100u);
    canvas.setBrushColor(kYellow);
    canvas.floodFill(2, 2, kTrack);
    canvas.floodFill(15, 2, kTrack);
    EXPECT_EQ(ofColor(image, kYellow).size(), 190u);
    canvas.setGeometry(QPoint(0, 0), QSize(5, 5));  // a new clip size
    canvas.setBrushColor(kFill);
    canvas.floodFill(1, 1, kTrack);
    EXPECT_EQ(ofColor(image, kFill).size(), 25u);
}

TEST(CanvasFill, LargeAreaFillIsIterative) {
    // 4000 x 4000 with a serpentine of border walls: one long winding region. A recursive
    // fill would overflow the stack; the scanline fill must finish with the right result.
    QImage image = makeImage(4000, 4000);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setPenColor(kTrack);
    for (int x = 100; x < 4000; x += 100) {
        if ((x / 100) % 2 == 1) {
            canvas.line(x, 0, x, 3990);  // gap at the bottom
        } else {
            canvas.line(x, 10, x, 4000);  // gap at the top
        }
    }
    canvas.setBrushColor(kFill);
    canvas.floodFill(0, 0, kTrack);
    const auto* bits = reinterpret_cast<const QRgb*>(image.constBits());
    const QRgb fill = ResolveColor(kFill), track = ResolveColor(kTrack);
    size_t filled = 0, walls = 0, other = 0;
    for (qsizetype i = 0; i < qsizetype(4000) * 4000; ++i) {
        filled += bits[i] == fill;
        walls += bits[i] == track;
        other += bits[i] != fill && bits[i] != track;
    }
    EXPECT_EQ(walls, 39u * 3990u);
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(filled, 4000u * 4000u - walls);
}

}  // namespace
}  // namespace veltrona
