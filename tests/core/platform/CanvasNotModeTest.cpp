// The "not" pen mode: every covered pixel is inverted exactly once, whatever the pen colour,
// so drawing the same thing twice restores the image exactly.

#include <gtest/gtest.h>

#include <functional>

#include "CanvasTestSupport.h"

namespace veltrona {
namespace {

using namespace canvastest;

struct Case {
    const char* name;
    std::function<void(Canvas&)> op;
};

std::vector<Case> cases() {
    auto dash = [](Canvas& c) { c.setPenStyle(PenStyle::Dash); };
    auto clear = [](Canvas& c) { c.setBrushStyle(BrushStyle::Clear); };
    return {
        {"thin line", [](Canvas& c) { c.line(3, 4, 50, 33); }},
        {"steep line", [](Canvas& c) { c.line(40, 2, 31, 37); }},
        {"dashed line",
         [=](Canvas& c) {
             dash(c);
             c.line(1, 30, 58, 2);
         }},
        {"wide line",
         [](Canvas& c) {
             c.setPenWidth(5);
             c.line(3, 4, 50, 33);
         }},
        {"wide even line",
         [](Canvas& c) {
             c.setPenWidth(8);
             c.line(50, 6, 9, 30);
         }},
        {"wide dashed line",
         [=](Canvas& c) {
             dash(c);
             c.setPenWidth(3);
             c.line(2, 20, 55, 21);
         }},
        {"dot",
         [](Canvas& c) {
             c.setPenWidth(6);
             c.line(20, 20, 20, 20);
         }},
        {"polyline",
         [](Canvas& c) {
             c.moveTo(5, 5);
             c.lineTo(40, 5);
             c.lineTo(40, 30);
             c.lineTo(5, 5);
         }},
        {"rectangle", [](Canvas& c) { c.rectangle(4, 3, 44, 30); }},
        {"clear rectangle",
         [=](Canvas& c) {
             clear(c);
             c.rectangle(4, 3, 44, 30);
         }},
        {"wide rectangle",
         [](Canvas& c) {
             c.setPenWidth(3);
             c.rectangle(44, 30, 4, 3);
         }},
        {"dashed rectangle",
         [=](Canvas& c) {
             dash(c);
             clear(c);
             c.rectangle(2, 2, 57, 37);
         }},
        {"dashed filled rectangle",
         [=](Canvas& c) {
             dash(c);
             c.rectangle(2, 2, 57, 37);
         }},
        {"ellipse", [](Canvas& c) { c.ellipse(5, 5, 45, 35); }},
        {"clear ellipse",
         [=](Canvas& c) {
             clear(c);
             c.ellipse(5, 5, 45, 35);
         }},
        {"wide ellipse",
         [=](Canvas& c) {
             clear(c);
             c.setPenWidth(4);
             c.ellipse(5, 5, 45, 35);
         }},
        {"dashed ellipse",
         [=](Canvas& c) {
             clear(c);
             dash(c);
             c.ellipse(5, 5, 45, 35);
         }},
        {"arc", [](Canvas& c) { c.arc(5, 5, 45, 35, 45, 20, 5, 36); }},
        {"wide arc",
         [](Canvas& c) {
             c.setPenWidth(6);
             c.arc(5, 5, 45, 35, 20, 0, 45, 20);
         }},
        {"full arc", [](Canvas& c) { c.arc(5, 5, 45, 35, 45, 20, 45, 20); }},
        {"clipped shapes",
         [=](Canvas& c) {
             clear(c);
             c.setPenWidth(3);
             c.ellipse(-100000, -100000, 30, 30);
             c.line(-100000, 100000, 100000, -99990);
         }},
    };
}

Canvas makeCanvas(QImage& image, Color pen) {
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setPenColor(pen);
    canvas.setBrushColor(kFill);
    return canvas;
}

TEST(CanvasNotMode, DrawingTwiceRestoresTheImageExactly) {
    for (const auto& [name, op] : cases()) {
        const QImage before = noiseImage(60, 40);
        QImage image = before;
        Canvas canvas = makeCanvas(image, kRed);
        canvas.setPenMode(PenMode::Not);
        op(canvas);
        EXPECT_FALSE(difference(before, image).empty()) << name;
        canvas.setPenMode(PenMode::Not);  // an op may have changed width or style, not mode
        canvas.setPenWidth(1);
        canvas.setPenStyle(PenStyle::Solid);
        canvas.setBrushStyle(BrushStyle::Solid);
        op(canvas);
        EXPECT_EQ(difference(before, image), PixelSet{}) << name;
    }
}

TEST(CanvasNotMode, InvertsExactlyTheCoverageOnceWhateverThePenColour) {
    for (const auto& [name, op] : cases()) {
        // The coverage in copy mode on a plain background.
        QImage plain = makeImage(60, 40);
        Canvas copy = makeCanvas(plain, kPen);
        op(copy);
        const PixelSet coverage = changed(plain);
        for (const Color pen : {kRed, kBlack, kWhite}) {
            const QImage before = noiseImage(60, 40, 777);
            QImage image = before;
            Canvas canvas = makeCanvas(image, pen);
            canvas.setPenMode(PenMode::Not);
            op(canvas);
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
    EXPECT_EQ(ofColor(image, kYellow).size(), 99u);
}

}  // namespace
}  // namespace veltrona
