// The position read-outs set their captions glyph by glyph from a table built once for the
// font: what they show and how wide they measure a caption must be exactly what the painter's
// text drawing and the font metrics give.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "platform/ui/SurfaceWidgets.h"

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
