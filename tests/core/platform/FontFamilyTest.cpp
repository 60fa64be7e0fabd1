// SPDX-License-Identifier: GPL-3.0-or-later
// A font name cut to the 14 characters a board file keeps finds its installed family again.

#include <gtest/gtest.h>

#include <QFontDatabase>

#include "CanvasTestSupport.h"
#include "platform/FontFamily.h"

namespace veltrona {
namespace {

using namespace canvastest;

constexpr Color kInk = 0x00204080;

/// "Hello, Mono" drawn in the given font at 16 points.
QImage TextIn(const QString& font) {
    QImage image = makeImage(300, 60);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setFont(font, 16, 0);
    canvas.setFontColor(kInk);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.textOut(2, 2, QStringLiteral("Hello, Mono 0O1l"));
    return image;
}

TEST(FontFamily, AStoredNameResolvesToTheInstalledFamilyItBegins) {
    // The tests' machine has fonts-dejavu-core: DejaVu Sans, DejaVu Sans Mono, DejaVu Serif.
    ASSERT_TRUE(QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Mono")));
    struct Case {
        const char* stored;
        const char* family;
    } const cases[] = {
        {"DejaVu Sans Mo", "DejaVu Sans Mono"},  // 14 characters of "DejaVu Sans Mono"
        {"DejaVu Sans Mono", "DejaVu Sans Mono"},
        {"DejaVu Sans", "DejaVu Sans"},          // installed: not widened to "... Mono"
        {"dejavu sans", "dejavu sans"},          // installed too: letter case aside
        {"DejaVu Se", "DejaVu Serif"},
        {"DejaVu S", "DejaVu Sans"},             // the first of Sans, Sans Mono, Serif
        {"Souvenir Lt BT", "Souvenir Lt BT"},    // begins no family: left to the font matcher
        {"", ""},
        {"   ", "   "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InstalledFontFamily(QString::fromLatin1(c.stored)), QString::fromLatin1(c.family))
            << '"' << c.stored << '"';
    }
}

TEST(FontFamily, TextInACutNameDrawsInTheFullFamily) {
    const QImage cut = TextIn(QStringLiteral("DejaVu Sans Mo"));
    const QImage full = TextIn(QStringLiteral("DejaVu Sans Mono"));
    EXPECT_GT(ofColor(cut, kInk).size(), 50u);
    EXPECT_EQ(difference(cut, full), PixelSet{});
    // The matcher's fallback for an unknown name is another face, which draws other pixels.
    EXPECT_NE(difference(TextIn(QStringLiteral("Souvenir Lt BT")), full), PixelSet{});
}

// Reading the font configuration on its own thread, while the toolkit matches fonts on this
// one, leaves every match and every drawn text as it was.
TEST(FontFamily, ReadingTheFontConfigurationBesideTheToolkitChangesNoFontChoice) {
    const QStringList names{QStringLiteral("DejaVu Sans Mo"), QStringLiteral("DejaVu Se"),
                            QStringLiteral("Souvenir Lt BT"), QStringLiteral("System")};
    QStringList before;
    for (const QString& name : names) before << InstalledFontFamily(name);
    const QImage drawnBefore = TextIn(QStringLiteral("DejaVu Sans Mo"));
    {
        const std::jthread reading = StartReadingFontConfiguration();
        for (int round = 0; round < 20; ++round) {
            for (qsizetype i = 0; i < names.size(); ++i) {
                ASSERT_EQ(InstalledFontFamily(names[i]), before[i]);
            }
        }
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(InstalledFontFamily(names[i]), before[i]);
    }
    EXPECT_TRUE(TextIn(QStringLiteral("DejaVu Sans Mo")) == drawnBefore);
}

}  // namespace
}  // namespace veltrona
