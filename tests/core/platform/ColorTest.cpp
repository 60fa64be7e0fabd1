#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "platform/Color.h"

namespace veltrona {
namespace {

TEST(Color, PlainColoursHaveRedInTheLowByte) {
    EXPECT_EQ(resolveColor(kRed), qRgb(255, 0, 0));
    EXPECT_EQ(resolveColor(0x00FF0000), qRgb(0, 0, 255));
    EXPECT_EQ(resolveColor(rgbColor(1, 2, 3)), qRgb(1, 2, 3));
    EXPECT_EQ(qAlpha(resolveColor(kBlack)), 255);
    EXPECT_EQ(colorFromRgb(qRgb(1, 2, 3)), rgbColor(1, 2, 3));
    EXPECT_EQ(colorFromRgb(resolveColor(kSilver)), kSilver);
}

TEST(Color, SystemColoursAreResolvedHere) {
    EXPECT_EQ(resolveColor(kButtonFaceColor),
              QGuiApplication::palette().color(QPalette::Button).rgb() | 0xFF000000u);
    EXPECT_EQ(resolveColor(-5), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace veltrona
