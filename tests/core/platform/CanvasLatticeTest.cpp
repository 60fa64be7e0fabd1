// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>

#include "platform/Canvas.h"

namespace veltrona {
namespace {

/// An image with a pattern, so that any pixel written by mistake shows.
QImage patterned(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, 90));
    }
    return image;
}

TEST(CanvasLattice, SetsTheSamePixelsAsSetPixelOneByOne) {
    struct Case {
        QPoint offset;
        QSize size;
        int step;
    };
    // Inside the image, clipped by the image's right and bottom edges, and a step larger
    // than the canvas.
    for (const Case& c : {Case{{3, 4}, {50, 40}, 10}, Case{{20, 15}, {80, 90}, 7}, Case{{0, 0}, {64, 48}, 1},
                          Case{{5, 5}, {30, 30}, 100}}) {
        QImage byLattice = patterned({70, 60});
        QImage byPixels = byLattice.copy();
        Canvas lattice(byLattice, c.offset, c.size);
        Canvas pixels(byPixels, c.offset, c.size);
        lattice.setPixelLattice(c.step, 0x00123456);
        for (int y = 0; y < c.size.height(); y += c.step) {
            for (int x = 0; x < c.size.width(); x += c.step) pixels.setPixel(x, y, 0x00123456);
        }
        EXPECT_EQ(byLattice, byPixels) << "step " << c.step;
        // Every changed pixel lies in the region the canvas reports.
        const QRegion changed = lattice.takeChangedRegion();
        const QImage before = patterned({70, 60});
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 70; ++x) {
                if (byLattice.pixel(x, y) != before.pixel(x, y)) {
                    ASSERT_TRUE(changed.contains(QPoint(x, y))) << x << "," << y;
                }
            }
        }
    }
}

TEST(CanvasLattice, NonPositiveStepDrawsNothing) {
    QImage image = patterned({20, 20});
    const QImage before = image.copy();
    Canvas canvas(image, {0, 0}, {20, 20});
    canvas.setPixelLattice(0, kWhite);
    canvas.setPixelLattice(-3, kWhite);
    EXPECT_EQ(image, before);
    EXPECT_TRUE(canvas.takeChangedRegion().isEmpty());
}

}  // namespace
}  // namespace veltrona
