// SPDX-License-Identifier: GPL-3.0-or-later
// The speed buttons' pictures come from pixels drawn at build time: they must be the pictures
// the drawing code gives now, every one of them.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPixmap>

#include "platform/ui/ButtonGlyphs.h"

namespace veltrona {
namespace {

TEST(ButtonGlyphs, BuiltInPicturesAreTheDrawnOnes) {
    const QStringList names = ButtonGlyphNames();
    ASSERT_EQ(names.size(), 19);
    // The program carries the pixels of every picture.
    EXPECT_EQ(QFile(QStringLiteral(":/veltrona/glyphs/buttons.argb")).size(),
              qint64(names.size()) * kButtonGlyphSize * kButtonGlyphSize * 4);
    for (const QString& name : names) {
        const QImage drawn = DrawnButtonGlyph(name);
        const QImage shown = ButtonGlyph(name)
                                 .pixmap(kButtonGlyphSize, kButtonGlyphSize)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, drawn) << qPrintable(name);
        // Each picture draws something: a shift in the built-in order would show another one.
        EXPECT_NE(drawn, DrawnButtonGlyph(QStringLiteral("noSuchButton"))) << qPrintable(name);
    }
    EXPECT_NE(DrawnButtonGlyph(QStringLiteral("zoomInButton")), DrawnButtonGlyph(QStringLiteral("zoomOutButton")));
}

}  // namespace
}  // namespace veltrona
