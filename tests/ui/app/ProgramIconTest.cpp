// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon built into the program is the installed one: at every size its pixels
// are those of an icon made from the installed PNG file, colour and transparency alike.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>

#include "app/ProgramIcon.h"

namespace veltrona {
namespace {

TEST(ProgramIcon, EverySizeHoldsExactlyTheInstalledPicturesPixels) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(VELTRONA_ICON_FOLDER "/veltrona-%1.png").arg(size);
        QIcon fromFile;
        fromFile.addFile(file, QSize(size, size));
        const QImage installed =
            fromFile.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(installed.size(), QSize(size, size)) << file.toStdString();
        ASSERT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const QImage built = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(built.size(), QSize(size, size)) << size;
        int partlyTransparent = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb want = installed.pixel(x, y);
                ASSERT_EQ(built.pixel(x, y), want) << size << " at " << x << "," << y;
                partlyTransparent += qAlpha(want) != 255;
            }
        }
        // The pictures have transparent corners: the comparison covers the alpha bytes.
        EXPECT_GT(partlyTransparent, 0) << size;
    }
}

}  // namespace
}  // namespace veltrona
