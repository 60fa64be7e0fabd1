// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>
#include <set>

#include "platform/Color.h"
#include "printing/OrientationPictures.h"

namespace veltrona {
namespace {

/// The 16 colours of the classic palette.
const std::set<QRgb> kSixteenColours = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                        0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                        0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

/// The bounding box of the board's artwork: the pixels that are neither the page's white,
/// its black outline, nor the grey text lines.
QRect artworkBox(const QImage& picture) {
    QRect box;
    for (int y = 1; y < picture.height() - 1; ++y) {
        for (int x = 1; x < picture.width() - 1; ++x) {
            const QRgb c = picture.pixel(x, y) & 0xFFFFFFu;
            if (c != 0xFFFFFF && c != 0x808080) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST(OrientationPictures, PagesWithTheBoardWideOrStandingInTheTopLeftCorner) {
    const QImage wide = WideBoardPicture();
    const QImage standing = StandingBoardPicture();
    for (const QImage* picture : {&wide, &standing}) {
        ASSERT_EQ(picture->size(), QSize(25, 35));
        for (int y = 0; y < picture->height(); ++y) {
            for (int x = 0; x < picture->width(); ++x) {
                EXPECT_TRUE(kSixteenColours.count(picture->pixel(x, y) & 0xFFFFFFu))
                    << x << "," << y;
            }
        }
        // The page outline.
        for (const QPoint p :
             {QPoint(0, 0), QPoint(24, 0), QPoint(0, 34), QPoint(24, 34), QPoint(12, 0)}) {
            EXPECT_EQ(picture->pixel(p) & 0xFFFFFFu, 0u) << p.x() << "," << p.y();
        }
    }
    const QRect wideBox = artworkBox(wide);
    const QRect standingBox = artworkBox(standing);
    EXPECT_EQ(wideBox.topLeft(), QPoint(3, 3));
    EXPECT_EQ(standingBox.topLeft(), QPoint(3, 3));
    EXPECT_GT(wideBox.width(), wideBox.height());
    EXPECT_EQ(standingBox.size(), wideBox.size().transposed());
    // The standing board is the wide one turned a quarter turn.
    const QImage turned = wide.copy(wideBox).transformed(QTransform().rotate(90));
    EXPECT_TRUE(turned.convertToFormat(QImage::Format_RGB32) ==
                standing.copy(standingBox).convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace veltrona
