// SPDX-License-Identifier: GPL-3.0-or-later
// The position read-outs set their captions glyph by glyph from a table built once for the
// font: what they show and how wide they measure a caption must be exactly what the painter's
// text drawing and the font metrics give.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "platform/ui/ReadOutLabel.h"

namespace veltrona {
namespace {

/// The read-out's font, as the main window sets it.
QFont readOutFont() {
    QFont font(QStringLiteral("Souvenir Lt BT"));
    font.setPixelSize(11);
    return font;
}

/// The label as the painter's own text drawing shows it, `offset` pixels into an image of
/// `canvas` size filled with the label's background.
QImage drawnByText(const QLabel& label, QSize canvas, QPoint offset) {
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(label.palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.translate(offset);
    painter.setFont(label.font());
    painter.setPen(Qt::black);
    const QFontMetrics metrics(label.font());
    const int baseline = (label.height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPoint(0, baseline), label.text());
    return image;
}

const char* const kCaptions[] = {"0x0",       "65535x65535", "450x300",  "114x76.2", "2.0x7.1",
                                 "38.1x38.1", "1664.6x0.3",  "99.9x100", "8x28",     "Ilabel"};

TEST(ReadOutLabel, ShowsEachCaptionAsThePaintersTextDrawingDoes) {
    QWidget parent;
    parent.resize(160, 40);
    parent.setAttribute(Qt::WA_OpaquePaintEvent);
    auto* label = new ReadOutLabel(QStringLiteral("Ilabel"), QStringLiteral("Ilabel"), &parent);
    label->setFont(readOutFont());
    // An odd place in the window, as in the main window.
    label->setGeometry(13, 7, 90, 14);
    // The captions of positions are set from the glyph table with this font, stamped from
    // each glyph's kept pixels.
    ASSERT_TRUE(label->setsGlyphsDirectly());
    ASSERT_TRUE(label->stampsGlyphs());
    for (const char* text : kCaptions) {
        const QString caption = QString::fromLatin1(text);
        label->setText(caption);
        EXPECT_EQ(label->grab().toImage().convertToFormat(QImage::Format_RGB32),
                  drawnByText(*label, label->size(), {0, 0}))
            << text;
        // Inside the window, at its place there.
        const QImage window = parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(window.copy(label->geometry()),
                  drawnByText(*label, parent.size(), label->pos()).copy(label->geometry()))
            << text;
        EXPECT_EQ(label->captionWidth(caption), label->fontMetrics().horizontalAdvance(caption)) << text;
    }
}

// Painting part of a read-out (rendered into a picture, which it stamps straight into as
// into a backing store) sets only the pixels of that part, whichever glyphs cross its edges.
TEST(ReadOutLabel, PaintingAPartSetsOnlyThatPart) {
    ReadOutLabel label(QStringLiteral("Ilabel"), QStringLiteral("8888.8x1.1"), nullptr);
    label.setFont(readOutFont());
    label.resize(90, 14);
    ASSERT_TRUE(label.stampsGlyphs());
    const QImage whole = drawnByText(label, label.size(), {0, 0});
    const QRgb untouched = qRgb(255, 0, 255);
    // Parts that cut through glyphs at each side, and two at once.
    const QRegion parts[] = {QRect(0, 0, 90, 6), QRect(0, 9, 90, 5), QRect(0, 0, 7, 14),
                             QRect(11, 3, 9, 8), QRegion(QRect(2, 2, 5, 5)) + QRect(30, 6, 20, 8)};
    for (const QRegion& part : parts) {
        QImage got(label.size(), QImage::Format_RGB32);
        got.fill(untouched);
        // The part's box lands at the given point, so the part stays where it is.
        label.render(&got, part.boundingRect().topLeft(), part);
        QImage expected(label.size(), QImage::Format_RGB32);
        expected.fill(untouched);
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                if (part.contains(QPoint(x, y))) expected.setPixel(x, y, whole.pixel(x, y));
            }
        }
        EXPECT_EQ(got, expected) << part.boundingRect().x() << "," << part.boundingRect().y();
    }
}

TEST(ReadOutLabel, AnotherFontBuildsItsOwnTable) {
    ReadOutLabel label(QStringLiteral("cmlabel"), QStringLiteral("cmlabel"), nullptr);
    label.setFont(readOutFont());
    label.resize(120, 30);
    const QString caption = QStringLiteral("1664.6x38.1");
    const int small = label.captionWidth(caption);
    QFont big = readOutFont();
    big.setPixelSize(23);
    label.setFont(big);
    label.setText(caption);
    EXPECT_EQ(label.captionWidth(caption), label.fontMetrics().horizontalAdvance(caption));
    EXPECT_GT(label.captionWidth(caption), small);
    EXPECT_EQ(label.grab().toImage().convertToFormat(QImage::Format_RGB32),
              drawnByText(label, label.size(), {0, 0}));
}

}  // namespace
}  // namespace veltrona
