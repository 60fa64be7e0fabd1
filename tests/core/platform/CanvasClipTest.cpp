// SPDX-License-Identifier: GPL-3.0-or-later
// Offset and clip: canvas points map to image pixels by the offset; nothing outside the clip
// is touched, whatever the coordinates; clipped drawing equals the window of unclipped drawing.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>

#include "CanvasTestSupport.h"

namespace veltrona {
namespace {

using namespace canvastest;

// The canvas is 20 by 15, so its last point (19, 14) lands on image pixel (29, 19). The image is
// read by rgbAt() and compared with the resolved colour cut to 24 bits, while pixel() must hand
// back the very value given to setPixel(). The final count shows that no third pixel was written.
TEST(CanvasClip, OffsetMapsCanvasPointsToImagePixels) {
    QImage image = makeImage(50, 40);
    Canvas canvas(image, QPoint(10, 5), QSize(20, 15));
    EXPECT_EQ(canvas.width(), 20);
    EXPECT_EQ(canvas.height(), 15);
    EXPECT_EQ(canvas.offset(), QPoint(10, 5));
    canvas.setPixel(0, 0, kRed);
    canvas.setPixel(19, 14, kYellow);
    EXPECT_EQ(rgbAt(image, 10, 5), ResolveColor(kRed) & 0xFFFFFFu);
    EXPECT_EQ(rgbAt(image, 29, 19), ResolveColor(kYellow) & 0xFFFFFFu);
    EXPECT_EQ(canvas.pixel(0, 0), kRed);
    EXPECT_EQ(canvas.pixel(19, 14), kYellow);
    EXPECT_EQ(changed(image).size(), 2u);
}

// Valid points are x 0 to 19 and y 0 to 14, so the first four pairs each miss by one on a
// different side. The INT_MAX pair would overflow an int if the offset were added before the range
// check.
TEST(CanvasClip, PixelsOutsideTheClipReadAsMinusOneAndAreNotSet) {
    QImage image = makeImage(50, 40);
    Canvas canvas(image, QPoint(10, 5), QSize(20, 15));
    for (const auto& [x, y] : {Pixel{-1, 0}, Pixel{20, 0}, Pixel{0, -1}, Pixel{0, 15},
                               Pixel{INT_MIN, INT_MIN}, Pixel{INT_MAX, INT_MAX}}) {
        EXPECT_EQ(canvas.pixel(x, y), -1);
        canvas.setPixel(x, y, kRed);
    }
    EXPECT_TRUE(changed(image).empty());
}

TEST(CanvasClip, ClipIsCutToTheImage) {
    QImage image = makeImage(30, 20);
    Canvas canvas(image, QPoint(20, 10), QSize(40, 40));
    // The image is 30 by 20, so 30 - 20 = 10 columns and 20 - 10 = 10 rows remain of the requested
    // 40 by 40.
    EXPECT_EQ(canvas.width(), 10);
    EXPECT_EQ(canvas.height(), 10);
    canvas.setBrushColor(kRed);
    // Pen and brush share one colour so that outline and inside are counted together.
    canvas.setPenColor(kRed);
    canvas.rectangle(-5, -5, 100, 100);
    EXPECT_EQ(ofColor(image, kRed).size(), 100u);
    // A negative offset: the canvas starts left of and above the image.
    QImage image2 = makeImage(30, 20);
    // Cutting the clip does not move the origin: canvas point (5, 3) is image pixel (0, 0), and
    // (4, 2) would be (-1, -1), which is off the image. Of the 10 by 10 canvas, 5 columns and 7
    // rows stay visible.
    Canvas left(image2, QPoint(-5, -3), QSize(10, 10));
    EXPECT_EQ(left.pixel(4, 2), -1);
    EXPECT_EQ(left.pixel(5, 3), kBg);
    left.setBrushColor(kRed);
    left.setPenColor(kRed);
    left.rectangle(0, 0, 10, 10);
    EXPECT_EQ(ofColor(image2, kRed).size(), 5u * 7u);
    // setGeometry moves the canvas and keeps the pen.
    left.setGeometry(QPoint(25, 15), QSize(10, 10));
    // Columns 25 to 29 are all the image has left to the right of the new offset.
    EXPECT_EQ(left.width(), 5);
    EXPECT_EQ(left.penColor(), kRed);
    left.setPixel(0, 0, kYellow);
    EXPECT_EQ(rgbAt(image2, 25, 15), ResolveColor(kYellow) & 0xFFFFFFu);
    // A canvas entirely off its image draws nothing.
    Canvas off(image2, QPoint(100, 100), QSize(10, 10));
    EXPECT_EQ(off.width(), 0);
    off.setBrushColor(kYellow);
    off.rectangle(-1000, -1000, 1000, 1000);
    off.floodFill(0, 0, kBlack);
    // The one yellow pixel is the one set at (25, 15) above; the rectangle and the fill have added
    // none.
    EXPECT_EQ(ofColor(image2, kYellow).size(), 1u);
}

/// Every operation, with a given pen and brush, at coordinates shifted by (dx, dy).
using Op = std::function<void(Canvas&, int dx, int dy)>;

struct NamedOp {
    const char* name;
    Op op;
};

// Some entries change the pen style, pen width or font and do not restore them, so each operation
// needs a fresh canvas.
std::vector<NamedOp> farOps() {
    const int F = 100000;
    return {
        {"thin line", [=](Canvas& c, int, int) { c.line(-F, -F, F, F); }},
        {"thin line across", [=](Canvas& c, int, int) { c.line(-F, 7, F, 9); }},
        {"dashed line",
         [=](Canvas& c, int, int) {
             c.setPenStyle(PenStyle::Dash);
             c.line(F, -F, -F, F + 3);
         }},
        {"wide line",
         [=](Canvas& c, int, int) {
             c.setPenWidth(9);
             // Near x = 0 the line's centre is at about y = 16.5, so the nine-pixel band straddles
             // the clip's bottom edge at 15 and is drawn only in part.
             c.line(-F, 3, F, 30);
         }},
        {"rectangle", [=](Canvas& c, int, int) { c.rectangle(-F, -F, F, F); }},
        {"wide rectangle",
         [=](Canvas& c, int, int) {
             c.setPenWidth(4);
             c.rectangle(-3, -2, F, 12);
         }},
        {"dashed rectangle",
         [=](Canvas& c, int, int) {
             c.setPenStyle(PenStyle::Dash);
             c.rectangle(-F, 2, 12, F);
         }},
        {"ellipse", [=](Canvas& c, int, int) { c.ellipse(-F, -F, F, F); }},
        {"ellipse edge", [=](Canvas& c, int, int) { c.ellipse(5, -F, 2 * F, F); }},
        {"arc", [=](Canvas& c, int, int) { c.arc(-3, -4, 2 * F, F, 0, F, 0, -F); }},
        {"flood fill", [=](Canvas& c, int, int) { c.floodFill(3, 3, kBlack); }},
        {"text",
         [=](Canvas& c, int, int) {
             c.setFont("DejaVu Sans", 40, 15);
             // The first text starts above and left of the clip, the second close to its bottom
             // right corner, so glyphs meet the clip on opposite sides.
             c.textOut(-10, -10, "Wg|");
             c.textOut(15, 12, "Wg|");
         }},
        {"extreme ints",
         [=](Canvas& c, int, int) {
             // INT_MAX - INT_MIN is 2^32 - 1, which does not fit in an int, so lengths and error
             // terms must be computed in a wider type.
             c.line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
             c.line(INT_MAX, INT_MIN, INT_MIN, INT_MAX);
             c.setPenWidth(5);
             c.line(INT_MIN, 5, INT_MAX, 6);
             c.rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
             c.ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
             c.arc(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, 0, INT_MIN, 0);
             c.setPenWidth(INT_MAX);
             c.line(0, 0, 5, 5);
             c.ellipse(-5, -5, 40, 40);
             c.setPenStyle(PenStyle::Dash);
             // A dashed pen of width 3 draws solid, so the width returns to 1 for the dashes to
             // take part.
             c.setPenWidth(1);
             c.rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
             c.textOut(INT_MAX, INT_MIN, "x");
             c.textOut(INT_MIN, INT_MAX, "x");
         }},
    };
}

TEST(CanvasClip, NothingOutsideTheClipIsTouchedByAnyOperation) {
    for (const PenMode mode : {PenMode::Copy, PenMode::Not}) {
        for (const auto& [name, op] : farOps()) {
            const QImage before = noiseImage(40, 30);
            // Noise rather than a flat background makes a stray write or a misplaced copy show up.
            QImage image = before;
            Canvas canvas(image, QPoint(10, 8), QSize(20, 15));
            canvas.setPenColor(kRed);
            canvas.setBrushColor(kYellow);
            canvas.setPenMode(mode);
            op(canvas, 0, 0);
            for (const auto& [x, y] : difference(before, image)) {
                // The clip covers image x 10 to 29 and y 8 to 22. ASSERT ends the whole test at
                // the first stray pixel, so later operations are not tried.
                ASSERT_TRUE(x >= 10 && x < 30 && y >= 8 && y < 23)
                    << name << " at " << x << "," << y;
            }
        }
    }
}

/// Random shapes drawn on a canvas over a window of a large image equal, inside the window,
/// the same shapes drawn unclipped; this checks every clipped iteration range.
TEST(CanvasClip, ClippedDrawingEqualsTheWindowOfUnclippedDrawing) {
    // The fixed seed gives the same 400 shapes on every run, so a shape number in a failure
    // message can be reproduced. Adding or removing an rng() call changes all the shapes after it.
    std::mt19937 rng(99);
    // Values run from -30 to 229, so shapes can pass the 200-pixel image by up to 30 on either
    // side.
    auto coord = [&] { return int(rng() % 260) - 30; };
    for (int n = 0; n < 400; ++n) {
        const int kind = n % 7;
        const int a = coord(), b = coord(), c = coord(), d = coord(), e = coord(), f = coord(),
                  g = coord(), h = coord();
        const int width = int(rng() % 6);
        const bool dashed = rng() % 2 == 0;
        const bool brush = rng() % 2 == 0;
        // Subtracting the window's offset puts the shape at the same image position on both
        // canvases: a point at x = 100 becomes 30 on the window, and its offset of 70 brings it
        // back to 100.
        auto draw = [&](Canvas& cv, int dx, int dy) {
            cv.setPenColor(kRed);
            cv.setBrushColor(kYellow);
            cv.setPenWidth(width);
            cv.setPenStyle(dashed ? PenStyle::Dash : PenStyle::Solid);
            cv.setBrushStyle(brush ? BrushStyle::Solid : BrushStyle::Clear);
            switch (kind) {
                case 0:
                case 1:
                    cv.line(a - dx, b - dy, c - dx, d - dy);
                    break;
                case 2:
                    cv.rectangle(a - dx, b - dy, c - dx, d - dy);
                    break;
                case 3:
                case 4:
                    cv.ellipse(a - dx, b - dy, c - dx, d - dy);
                    break;
                // Kinds 5 and 6, the remaining values of n % 7.
                default:
                    cv.arc(a - dx, b - dy, c - dx, d - dy, e - dx, f - dy, g - dx, h - dy);
            }
        };
        QImage full = makeImage(200, 200);
        Canvas whole(full, QPoint(0, 0), full.size());
        draw(whole, 0, 0);
        QImage part = makeImage(200, 200);
        Canvas window(part, QPoint(70, 90), QSize(40, 30));
        draw(window, 70, 90);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                // The whole image is compared, not just the window, so a pixel written outside the
                // clip fails as well.
                const bool inside = x >= 70 && x < 110 && y >= 90 && y < 120;
                ASSERT_EQ(rgbAt(part, x, y),
                          inside ? rgbAt(full, x, y) : ResolveColor(kBg) & 0xFFFFFFu)
                    << "shape " << n << " kind " << kind << " at " << x << "," << y;
            }
        }
    }
}

TEST(CanvasClip, LinesFromFarAwayHitTheSamePixelsAsTheirFormula) {
    // (-100000, 3) to (100000, 8): pixel i of 200000 lies at x = -100000 + i and
    // y = 3 + round(5 i / 200000), halves rounded towards the start.
    QImage image = makeImage(30, 12);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.line(-100000, 3, 100000, 8);
    PixelSet expected;
    for (long long i = 0; i < 200000; ++i) {
        const long long x = -100000 + i;
        // The -1 sends exact halves towards the start. At x = 0, i is 100000 and the offset is
        // exactly 2.5: 1199999 / 400000 gives 2, so y = 5. At x = 1 the quotient is 1200009 /
        // 400000 = 3, so y = 6. The step falls inside the visible columns, where an error of one
        // position would show.
        const long long y = 3 + (2 * i * 5 + 200000 - 1) / (2 * 200000);
        if (x >= 0 && x < 30 && y >= 0 && y < 12) expected.insert({int(x), int(y)});
    }
    EXPECT_EQ(expected.size(), 30u);
    EXPECT_EQ(changed(image), expected);
}

}  // namespace
}  // namespace veltrona

namespace veltrona {
namespace {

using namespace canvastest;

// The canvas was built for the larger image, so its drawing must respect the image's present size,
// not the one seen at construction.
TEST(CanvasClip, AnImageThatShrinksLaterIsNeverOverrun) {
    QImage image = makeImage(50, 40);
    Canvas canvas(image, QPoint(5, 5), QSize(40, 30));
    image = makeImage(12, 10);  // the same QImage object, now smaller
    canvas.setPenColor(kRed);
    canvas.setBrushColor(kRed);
    canvas.rectangle(-100, -100, 100, 100);
    canvas.line(0, 0, 39, 29);
    canvas.floodFill(1, 1, kBlack);
    canvas.setPixel(30, 20, kRed);
    // Canvas point (30, 20) is image pixel (35, 25): inside the original clip but beyond the 12 by
    // 10 image.
    EXPECT_EQ(canvas.pixel(30, 20), -1);
    // From offset (5, 5), 12 - 5 = 7 columns and 10 - 5 = 5 rows remain. Pen and brush are both
    // red, so the later calls cannot change the count.
    EXPECT_EQ(ofColor(image, kRed).size(), 7u * 5u);
}

TEST(CanvasClip, HugeFontSizesAreCapped) {
    QImage image = makeImage(40, 30);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setFont("DejaVu Sans", 2147483647, 0);
    EXPECT_LT(canvas.textExtent("W").height(), 12000);
    // No pixels are checked from here on; the test passes if the calls return. The negative
    // positions move the huge glyph so that its inner parts, not just its top left corner, can
    // meet the small canvas.
    canvas.textOut(-100, -100, "W");
    canvas.setFont("DejaVu Sans", 5000, 0);
    canvas.textOut(-2000, -3000, "W");
    SUCCEED();
}

}  // namespace
}  // namespace veltrona
