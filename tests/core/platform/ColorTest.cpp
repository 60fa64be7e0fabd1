// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "platform/Color.h"
#include "settings/DisplaySettings.h"

namespace veltrona {
namespace {

// Checks how Color values become opaque QRgb pixels and back. Plain values hold red in the low
// byte and blue in the third, the reverse of QRgb. Negative values are looked up in the
// application's current palette, so the last test installs a palette of its own and puts the saved
// one back at the end.
TEST(Color, PlainColoursHaveRedInTheLowByte) {
    EXPECT_EQ(ResolveColor(kRed), qRgb(255, 0, 0));
    // 0x00FF0000 has its full byte where blue lies, so it gives blue, whereas the same digits read
    // as a QRgb would be red.
    EXPECT_EQ(ResolveColor(0x00FF0000), qRgb(0, 0, 255));
    EXPECT_EQ(ResolveColor(RgbColor(1, 2, 3)), qRgb(1, 2, 3));
    EXPECT_EQ(qAlpha(ResolveColor(kBlack)), 255);
    EXPECT_EQ(ColorFromRgb(qRgb(1, 2, 3)), RgbColor(1, 2, 3));
    // The resolved pixel has alpha 255, so the round trip holds only if the way back drops the
    // alpha byte.
    EXPECT_EQ(ColorFromRgb(ResolveColor(kSilver)), kSilver);
}

TEST(Color, SystemColoursAreResolvedHere) {
    EXPECT_EQ(ResolveColor(kButtonFaceColor),
              QGuiApplication::palette().color(QPalette::Button).rgb() | 0xFF000000u);
}

TEST(Color, SystemColourNumbersTakeTheirPaletteRolesUnknownOnesTheBoardDefault) {
    // A palette whose roles all differ, so each number shows which role it took.
    const QPalette saved = QGuiApplication::palette();
    QPalette palette;
    // Red equals shade, which rises by one for each group and role and stays far below 256, so no
    // two entries match. Shade 1 gives (1, 254, 7), and shade 37 gives (37, 218, 3).
    int shade = 1;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            palette.setColor(group, static_cast<QPalette::ColorRole>(role),
                             QColor(shade, 255 - shade, 7 * shade % 256));
            ++shade;
        }
    }
    QGuiApplication::setPalette(palette);
    const auto role = [&](QPalette::ColorGroup group, QPalette::ColorRole r) {
        return palette.color(group, r).rgb() | 0xFF000000u;
    };
    // The group is part of the expectation because grey text, -18, comes from the Disabled group.
    struct Case {
        Color color;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    } const cases[] = {
        {-1, QPalette::Active, QPalette::Midlight},           // scroll bar
        {-3, QPalette::Active, QPalette::Highlight},          // active caption
        {-5, QPalette::Active, QPalette::Window},             // menu
        {-6, QPalette::Active, QPalette::Base},               // window
        {-9, QPalette::Active, QPalette::Text},               // window text
        {-14, QPalette::Active, QPalette::Highlight},         // highlight
        {-15, QPalette::Active, QPalette::HighlightedText},   // highlighted text
        {-16, QPalette::Active, QPalette::Button},            // button face
        {-17, QPalette::Active, QPalette::Dark},              // button shadow
        {-18, QPalette::Disabled, QPalette::Text},            // grey text
        {-19, QPalette::Active, QPalette::ButtonText},        // button text
        {-21, QPalette::Active, QPalette::Light},             // button highlight
        {-25, QPalette::Active, QPalette::ToolTipBase},       // tool tip background
        {-27, QPalette::Active, QPalette::Link},              // hot-tracked item
        {-28, QPalette::Active, QPalette::Button},            // unknown: the Board default
        {-1000, QPalette::Active, QPalette::Button},          // unknown
        {INT32_MIN, QPalette::Active, QPalette::Button},      // unknown, the lowest value
        {-16777201, QPalette::Active, QPalette::Button},      // unknown
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveColor(c.color), role(c.group, c.role)) << c.color;
    }
    // Ties the fallback to the default board colour itself, not merely to the Button role it
    // shares.
    EXPECT_EQ(ResolveColor(-28), ResolveColor(ColorSet{}.boardColor));
    EXPECT_NE(ResolveColor(-9), ResolveColor(-6));
    // The palette is shared by the whole process. The checks above are EXPECTs, which don't return
    // early, so a failed one still reaches this restore.
    QGuiApplication::setPalette(saved);
}

}  // namespace
}  // namespace veltrona
