#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "platform/Color.h"

namespace veltrona {
namespace {

TEST(Color, PlainColoursHaveRedInTheLowByte) {
    EXPECT_EQ(ResolveColor(kRed), qRgb(255, 0, 0));
    EXPECT_EQ(ResolveColor(0x00FF0000), qRgb(0, 0, 255));
    EXPECT_EQ(ResolveColor(RgbColor(1, 2, 3)), qRgb(1, 2, 3));
    EXPECT_EQ(qAlpha(ResolveColor(kBlack)), 255);
    EXPECT_EQ(ColorFromRgb(qRgb(1, 2, 3)), RgbColor(1, 2, 3));
    EXPECT_EQ(ColorFromRgb(ResolveColor(kSilver)), kSilver);
}

TEST(Color, SystemColoursAreResolvedHere) {
    EXPECT_EQ(ResolveColor(kButtonFaceColor),
              QGuiApplication::palette().color(QPalette::Button).rgb() | 0xFF000000u);
    EXPECT_EQ(ResolveColor(-5), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace veltrona
