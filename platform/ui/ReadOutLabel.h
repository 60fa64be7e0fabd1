// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <QString>
#include <QStringView>
#include <QTimer>
#include <array>
#include <cstdint>
#include <vector>

namespace veltrona {

class WidgetPaint;

/// A position read-out: a label whose caption changes at every pointer move. It paints its
/// background and one line of text itself, which costs far less than a general label's text
/// layout. A caption made only of digits, '.' and 'x' is set glyph by glyph from a table built
/// once for the font, without shaping the text again, when the font sets each pair of those
/// characters exactly as their separate glyphs and advances (no kerning, no ligature between
/// them): the pixels are then those the painter's text drawing gives. Where the backing store
/// is a plain 32-bit image, those glyphs are stamped into it from their pixels as the painter
/// draws each of them at each 64th of a pixel (drawn once, when every pair of them drawn side
/// by side shows the same pixels), instead of blending their coverage anew at every move.
class ReadOutLabel final : public QLabel {
    Q_OBJECT

public:
    ReadOutLabel(const QString& name, const QString& caption, QWidget* parent);

    /// The caption's width in pixels in the label's font, as its font metrics measure it.
    int captionWidth(const QString& caption) const;
    /// The caption on the screen: the label's text, or the newer one showCaption put there.
    QString caption() const { return presented_.isNull() ? text() : presented_; }
    /// Shows a new caption. One of the same length, set from the glyph stamps, is painted
    /// straight to the screen at once, and the label's text becomes it once the captions have
    /// stopped changing for a moment (no repaint of the label follows each change); any other
    /// is set as the label's text.
    void showCaption(const QString& caption);
    /// Sets the label's text at once (and drops a caption still to be taken as the text).
    void setText(const QString& caption);
    /// Whether captions of digits, '.' and 'x' are set from the glyph table in this font.
    bool setsGlyphsDirectly() const { return glyphs().usable; }
    /// Whether those captions are stamped from pixels kept for each glyph.
    bool stampsGlyphs() const { return glyphs().usable && glyphs_.stamped; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// How long the captions must stay unchanged before the last one presented becomes the
    /// label's text.
    static constexpr int kCatchUpMilliseconds = 100;
    QString presented_;  ///< A caption on the screen that is not the label's text yet, or null.
    QTimer catchUp_;
    /// Paints the caption straight to the screen from the glyph stamps; false where it cannot.
    bool presentCaption(const QString& caption);
    /// The caption's baseline: one line, left-aligned and centred in the height.
    int baseline() const;
    static constexpr char16_t kFirst = u'.';
    static constexpr char16_t kLast = u'x';
    /// A glyph's pixels drawn alone over the background, relative to its pen position on the
    /// baseline: each pixel it changes, with the colour it leaves.
    struct GlyphPixel {
        int16_t dx, dy;
        QRgb colour;
    };
    struct GlyphTable {
        bool built = false;
        bool usable = false;
        QRawFont font;
        std::array<quint32, kLast - kFirst + 1> glyph{};
        std::array<qreal, kLast - kFirst + 1> advance{};
        /// Whether captions are put together from `stamps` over `background`: advances in
        /// whole 64ths of a pixel, and glyphs that leave the same pixels side by side as each
        /// alone. A glyph whose pen lies f/64 of a pixel right of pixel x is stamps[c * 64 + f]
        /// from x.
        bool stamped = false;
        QRgb background = 0;
        std::array<int, kLast - kFirst + 1> advance64{};
        std::vector<std::vector<GlyphPixel>> stamps;
        /// The box of each stamp's pixels, relative to its pen's pixel on the baseline.
        std::vector<QRect> stampBoxes;
    };
    mutable GlyphTable glyphs_;
    const GlyphTable& glyphs() const;
    /// Whether the caption is made only of the characters the glyph table holds.
    bool inTable(const QString& caption) const;
    /// The glyph run of a caption made of the table's characters, from the pen at x = 0.
    static QGlyphRun glyphRun(const GlyphTable& table, QStringView caption);
    /// Draws the table's glyphs of each caption character alone, and keeps them as stamps when
    /// the text `check` drawn from them gives what its glyph run gives.
    void makeStamps(GlyphTable& table, const QString& check) const;
    /// Calls stamp(pen, pixels, box) for each glyph of the caption, in order: the pixel its pen
    /// position falls in, from the caption's start, the pixels its stamp sets there and their
    /// box.
    template <typename Stamp>
    static void forEachStamp(const GlyphTable& table, QStringView caption, Stamp stamp);
    /// Draws the caption from the stamps into the image the label is painted into where it is
    /// a plain 32-bit image holding every exposed pixel; false (nothing drawn) otherwise.
    bool drawStamps(WidgetPaint& paint, const QRegion& region, const QString& caption,
                    int baseline) const;
};

}  // namespace veltrona
