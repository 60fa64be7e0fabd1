// SPDX-License-Identifier: GPL-3.0-or-later
// The "not" pen mode: every covered pixel is inverted exactly once, whatever the pen colour,
// so drawing the same thing twice restores the image exactly.

#include <gtest/gtest.h>

#include <functional>

#include "CanvasTestSupport.h"

namespace veltrona {
namespace {

using namespace canvastest;

// Draws each entry of the stroke and shape table with PenMode::Not over pseudo-random noise and
// compares the image with its state before. The canvas draws into the caller's image, so a test
// reads its results there. Two further tests look at single pixels and at the routines that ignore
// the mode.
Canvas makeCanvas(QImage& image, Color pen) {
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setPenColor(pen);
    canvas.setBrushColor(kFill);
    return canvas;
}

TEST(CanvasNotMode, DrawingTwiceRestoresTheImageExactly) {
    for (const auto& [name, op] : strokeAndShapeOperations()) {
        const QImage before = noiseImage(60, 40);
        QImage image = before;
        Canvas canvas = makeCanvas(image, kRed);
        canvas.setPenMode(PenMode::Not);
        op(canvas);
        // An operation that drew nothing would pass the restore check below without testing it.
        EXPECT_FALSE(difference(before, image).empty()) << name;
        canvas.setPenMode(PenMode::Not);  // an op may have changed width or style, not mode
        // Both passes must cover the same pixels, or those covered once would stay inverted.
        canvas.setPenWidth(1);
        canvas.setPenStyle(PenStyle::Solid);
        canvas.setBrushStyle(BrushStyle::Solid);
        op(canvas);
        EXPECT_EQ(difference(before, image), PixelSet{}) << name;
    }
}

TEST(CanvasNotMode, InvertsExactlyTheCoverageOnceWhateverThePenColour) {
    for (const auto& [name, op] : strokeAndShapeOperations()) {
        // The coverage in copy mode on a plain background.
        QImage plain = makeImage(60, 40);
        Canvas copy = makeCanvas(plain, kPen);
        op(copy);
        // Pen and brush both differ from white, so this holds outline and fill together.
        const PixelSet coverage = changed(plain);
        for (const Color pen : {kRed, kBlack, kWhite}) {
            const QImage before = noiseImage(60, 40, 777);
            QImage image = before;
            Canvas canvas = makeCanvas(image, pen);
            canvas.setPenMode(PenMode::Not);
            op(canvas);
            // A pixel covered twice would be back at its old value and missing from the
            // difference.
            EXPECT_EQ(difference(before, image), coverage) << name;
            for (const auto& [x, y] : coverage) {
                ASSERT_EQ(rgbAt(image, x, y), rgbAt(before, x, y) ^ 0xFFFFFFu) << name;
            }
        }
    }
}

TEST(CanvasNotMode, InvertedPixelsKeepAnOpaqueAlpha) {
    QImage image = makeImage(10, 10);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setPenMode(PenMode::Not);
    canvas.line(0, 0, 10, 0);
    // White inverts to black in the colour bits alone: 0xFFFFFF ^ 0xFFFFFF is 0.
    EXPECT_EQ(image.pixel(3, 0), 0xFF000000u);
    EXPECT_EQ(canvas.pixel(3, 0), kBlack);
}

TEST(CanvasNotMode, SetPixelAndFloodFillIgnoreThePenMode) {
    QImage image = makeImage(10, 10);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setPenMode(PenMode::Not);
    canvas.setPixel(1, 1, kRed);
    EXPECT_EQ(canvas.pixel(1, 1), kRed);
    canvas.setBrushColor(kYellow);
    canvas.floodFill(5, 5, kRed);
    // The 100 pixels less the red one at (1, 1), which is the fill's border colour.
    EXPECT_EQ(ofColor(image, kYellow).size(), 99u);
}

}  // namespace
}  // namespace veltrona
