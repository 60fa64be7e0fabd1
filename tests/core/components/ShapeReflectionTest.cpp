// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "workspace/Renderer.h"
#include "components/ShapeDrawing.h"
#include "core/components/ShapeDrawingTestSupport.h"
#include "core/components/ShippedLibrarySupport.h"

namespace veltrona {
namespace {

// A turned shape must be the true image of the unturned one. Every outline the shipped
// DIP 8 uses (pads, a rectangle, an arc, all with an even pen width) is rasterised from its
// geometry about the points themselves: a pixel belongs to the drawing by where its centre
// lies. So the flips and the swap about the anchor point (ax, ay) move a pixel whose centre
// sits at (ax + dx, ay + dy) to the pixel whose centre sits at the orientation's image of
// (dx, dy). In doubled coordinates that is exact: the centre offset of pixel x is
// 2 (x - ax) + 1, an odd number, and mapping it back gives a whole pixel again.
QPoint MapPixel(const ShapeOrientation& o, QPoint anchor, QPoint pixel) {
    const int u = o.xFactor * (2 * (pixel.x() - anchor.x()) + 1);
    const int v = o.yFactor * (2 * (pixel.y() - anchor.y()) + 1);
    const int ex = o.swapAxes ? v : u;
    const int ey = o.swapAxes ? u : v;
    return {anchor.x() + (ex - 1) / 2, anchor.y() + (ey - 1) / 2};
}

/// The unturned picture moved pixel by pixel; pixels nothing lands on keep `background`.
QImage TransformedPicture(const QImage& plain, const ShapeOrientation& o, QPoint anchor,
                          QRgb background) {
    QImage out(plain.size(), QImage::Format_RGB32);
    out.fill(background);
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb c = plain.pixel(x, y);
            if (c == background) continue;
            const QPoint to = MapPixel(o, anchor, {x, y});
            // The anchor sits mid-picture with room around the shape, so nothing leaves it.
            EXPECT_TRUE(out.rect().contains(to)) << x << "," << y;
            if (out.rect().contains(to)) out.setPixel(to, c);
        }
    }
    return out;
}

constexpr ShapeOrientation kAllOrientations[] = {
    {1, 1, false}, {-1, 1, false}, {1, -1, false}, {-1, -1, false},
    {1, 1, true},  {-1, 1, true},  {1, -1, true},  {-1, -1, true},
};

std::string Describe(const ShapeOrientation& o) {
    return "fx " + std::to_string(o.xFactor) + " fy " + std::to_string(o.yFactor) +
           (o.swapAxes ? " swapped" : "");
}

class ShippedDipOrientationTest : public ::testing::Test {
protected:
    void SetUp() override {
        state = testing::makeDrawingState();
        state->settings.colors.boardColor = RgbColor(0, 0, 128);
        state->settings.colors.padColor = RgbColor(0, 200, 0);
        testing::readShippedLibrary(state->components.library);
        ASSERT_EQ(dip8().pads.count, 8);
        ASSERT_EQ(dip8().arcs.count, 1) << "the pin-1 notch";
    }
    const CompShape& dip8() const { return state->components.library.shape("DIP 8"); }
    std::unique_ptr<EditorState> state;
};

TEST_F(ShippedDipOrientationTest, EveryOrientationOnTheWorkSpaceIsTheImageOfTheUnturnedShape) {
    ASSERT_EQ(state->settings.display.componentWidth, 2);
    const QPoint anchor(275, 180);
    Canvas& canvas = state->surface.workSpace;
    const auto draw = [&](const ShapeOrientation& o, int zoom) {
        state->view.zoom = zoom;
        ClearWorkSpace(state->workSpaceDrawing());
        DrawComponentShape(state->workSpaceDrawing(), dip8(), o, anchor.x(), anchor.y());
        QImage picture(canvas.width(), canvas.height(), QImage::Format_RGB32);
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                picture.setPixel(x, y, ResolveColor(canvas.pixel(x, y)));
            }
        }
        return picture;
    };
    const QRgb background = ResolveColor(state->settings.colors.boardColor);
    for (const int zoom : {1, 2, 3}) {
        const QImage plain = draw(kAllOrientations[0], zoom);
        // The notch is the lower half of its small ellipse: it dips into the body, below
        // the top edge of the body's rectangle at y = -5.
        const int notchX = anchor.x() + 15 * zoom;
        const int topEdge = anchor.y() - 5 * zoom;
        EXPECT_NE(plain.pixel(notchX, topEdge + 3 * zoom), background) << "zoom " << zoom;
        EXPECT_EQ(plain.pixel(notchX, topEdge - 3 * zoom), background) << "zoom " << zoom;
        for (const ShapeOrientation& o : kAllOrientations) {
            const QImage turned = draw(o, zoom);
            const QImage expected = TransformedPicture(plain, o, anchor, background);
            EXPECT_TRUE(turned == expected) << Describe(o) << " zoom " << zoom;
        }
    }
}

TEST_F(ShippedDipOrientationTest, EveryOrientationInThePrinterPictureIsTheImageOfTheUnturned) {
    // The printer's scale rounds half to even, the same way on both sides of the anchor, so
    // its picture mirrors exactly too.
    ShapeStyle style;
    style.padColor = RgbColor(128, 128, 128);
    style.outlineColor = kBlack;
    style.fillColor = kBlack;
    style.fillBorder = kBlack;
    style.outlineWidth = 2;
    style.padHoleRadius = 3;
    const QPoint anchor(200, 200);
    const auto draw = [&](const ShapeOrientation& o) {
        QImage picture(400, 400, QImage::Format_RGB32);
        picture.fill(Qt::white);
        Canvas canvas(picture, {0, 0}, picture.size());
        DrawShape(canvas, dip8(),
                  ShapeTransform::forPrinter(o, 3.125, anchor.x(), anchor.y()), style);
        return picture;
    };
    const QImage plain = draw(kAllOrientations[0]);
    for (const ShapeOrientation& o : kAllOrientations) {
        EXPECT_TRUE(draw(o) == TransformedPicture(plain, o, anchor, qRgb(255, 255, 255)))
            << Describe(o);
    }
}

TEST(ShapeReflectionTest, AnOddCountOfFlipsAndSwapReflects) {
    for (const ShapeOrientation& o : kAllOrientations) {
        const int count = (o.xFactor < 0) + (o.yFactor < 0) + (o.swapAxes ? 1 : 0);
        EXPECT_EQ(Reflects(o), count % 2 == 1) << Describe(o);
    }
}

}  // namespace
}  // namespace veltrona
