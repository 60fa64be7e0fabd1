// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QRegion>
#include <functional>
#include <string>

#include "CanvasTestSupport.h"

// The changed region a canvas reports (what the main window copies to the screen): it must hold
// every pixel an operation changed, and stay close to them for the strokes a pointer move draws.

namespace veltrona {
namespace {

using namespace canvastest;


/// Every pixel the operation changed lies in the region it reports, on a canvas that is offset
/// in its image and clipped by it, in copy and in "not" mode.
TEST(CanvasChangedRegion, HoldsEveryChangedPixel) {
    // The strokes and shapes of the pen-mode tests, and what lies outside them: strokes
    // leaving the clip, the fill, single pixels and text.
    std::vector<CanvasOperation> operations = strokeAndShapeOperations();
    const std::vector<CanvasOperation> more = {
        {"steep thin line leaving the clip", [](Canvas& c) { c.line(50, -20, 20, 90); }},
        {"vertical thin line", [](Canvas& c) { c.line(12, 40, 12, 2); }},
        {"horizontal thin line", [](Canvas& c) { c.line(60, 9, 1, 9); }},
        {"filled rectangle past the clip", [](Canvas& c) { c.rectangle(-9, 30, 70, 60); }},
        {"flood fill", [](Canvas& c) { c.floodFill(30, 20, kPen); }},
        {"pixel", [](Canvas& c) { c.setPixel(17, 23, kPen); }},
        {"text",
         [](Canvas& c) {
             c.setFont(QStringLiteral("DejaVu Sans"), 14, 2);
             c.setFontColor(kPen);
             c.textOut(8, 10, QStringLiteral("Wg"));
         }},
    };
    operations.insert(operations.end(), more.begin(), more.end());
    for (const PenMode mode : {PenMode::Copy, PenMode::Not}) {
        for (const CanvasOperation& op : operations) {
            SCOPED_TRACE(op.name + (mode == PenMode::Not ? " (not)" : ""));
            QImage image = noiseImage(80, 60);
            // A frame in the pen colour bounds the flood fill inside the clip.
            Canvas frame(image, QPoint(0, 0), image.size());
            frame.setPenColor(kPen);
            frame.setBrushStyle(BrushStyle::Clear);
            frame.rectangle(9, 7, 9 + 60, 7 + 44);
            const QImage before = image.copy();
            Canvas canvas(image, QPoint(7, 5), QSize(60, 44));
            canvas.setPenColor(kPen);
            canvas.setBrushColor(kFill);
            canvas.setPenMode(mode);
            op.draw(canvas);
            const QRegion region = canvas.takeChangedRegion();
            const PixelSet changedPixels = difference(before, image);
            EXPECT_FALSE(changedPixels.empty());
            for (const auto& [x, y] : changedPixels) {
                EXPECT_TRUE(region.contains(QPoint(x, y))) << x << "," << y;
            }
            EXPECT_TRUE(region.subtracted(QRegion(7, 5, 60, 44)).isEmpty());
            EXPECT_TRUE(canvas.takeChangedRegion().isEmpty()) << "taken twice";
        }
    }
}

// The cross-hair and the block ghost: axis-parallel strokes report just their pixels, and an
// outline rectangle its four sides, not the inside of the box.
TEST(CanvasChangedRegion, StaysCloseToLinesAndOutlines) {
    QImage image = makeImage(400, 300);
    Canvas canvas(image, QPoint(10, 20), QSize(380, 270));
    canvas.setPenMode(PenMode::Not);
    canvas.line(100, 0, 100, 250);
    EXPECT_EQ(canvas.takeChangedRegion(), QRegion(110, 20, 1, 250));
    canvas.line(300, 40, 0, 40);
    EXPECT_EQ(canvas.takeChangedRegion(), QRegion(11, 60, 300, 1));

    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.rectangle(20, 30, 320, 230);
    const QRegion outline = canvas.takeChangedRegion();
    EXPECT_TRUE(outline.contains(QPoint(30, 50)));
    EXPECT_TRUE(outline.contains(QPoint(329, 249)));
    EXPECT_FALSE(outline.contains(QPoint(180, 150)));

    canvas.line(0, 0, 300, 200);  // a long slanted stroke: a chain of small boxes
    const QRegion slanted = canvas.takeChangedRegion();
    int64_t area = 0;
    for (const QRect& part : slanted) area += int64_t(part.width()) * part.height();
    const QRect box = slanted.boundingRect();
    EXPECT_LT(area * 4, int64_t(box.width()) * box.height());
    EXPECT_FALSE(slanted.contains(QPoint(10 + 300, 20 + 0)));
}

// Many separate changes are kept as their bounding box, which still holds them all.
TEST(CanvasChangedRegion, ManyChangesCollapseIntoTheirBoundingBox) {
    QImage image = makeImage(200, 100);
    Canvas canvas(image, QPoint(0, 0), image.size());
    for (int i = 0; i < 3 * Canvas::kChangedBoxLimit; ++i)
        canvas.setPixel(5 + 2 * i, 3 + i % 7, kPen);
    const QRegion region = canvas.takeChangedRegion();
    EXPECT_EQ(region.boundingRect(),
              QRect(QPoint(5, 3), QPoint(5 + 2 * (3 * Canvas::kChangedBoxLimit - 1), 9)));
    for (const auto& [x, y] : changed(image)) EXPECT_TRUE(region.contains(QPoint(x, y)));
}

}  // namespace
}  // namespace veltrona
