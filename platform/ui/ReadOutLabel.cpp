// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ReadOutLabel.h"

#include "platform/ui/DirectPresent.h"
#include "platform/ui/WidgetPaint.h"

#include <QColor>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

namespace veltrona {

ReadOutLabel::ReadOutLabel(const QString& name, const QString& caption, QWidget* parent)
    : QLabel(caption, parent) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    catchUp_.setSingleShot(true);
    catchUp_.setInterval(kCatchUpMilliseconds);
    connect(&catchUp_, &QTimer::timeout, this, [this] {
        const QString shown = std::exchange(presented_, QString());
        QLabel::setText(shown);
    });
}

void ReadOutLabel::setText(const QString& caption) {
    catchUp_.stop();
    presented_ = QString();
    QLabel::setText(caption);
}

void ReadOutLabel::showCaption(const QString& caption) {
    const QString shown = this->caption();
    if (caption == shown) return;
    if (caption.size() == shown.size() && presentCaption(caption)) return;
    setText(caption);
}

// A caption of the same length keeps the label's size, so it can go straight to the screen
// from the glyph stamps: the label's own text follows once the captions stop changing.
bool ReadOutLabel::presentCaption(const QString& caption) {
    if (!inTable(caption) || !glyphs().usable || !glyphs_.stamped) return false;
    const bool presented = PresentNow(this, rect(), [&](WidgetPaint& paint) {
        return drawStamps(paint, rect(), caption, baseline());
    });
    if (!presented) return false;
    presented_ = caption;
    catchUp_.start();
    return true;
}

int ReadOutLabel::baseline() const {
    // One line, left-aligned and centred in the height, as a label draws it.
    const QFontMetrics metrics(font());
    return (height() - metrics.height()) / 2 + metrics.ascent();
}

namespace {
/// A widget that shows one glyph run over a background, for drawing glyphs as a label does.
class GlyphSheet final : public QWidget {
public:
    GlyphSheet(const QFont& font, const QColor& background, const QGlyphRun& run, QPointF at)
        : font_(font), background_(background), run_(run), at_(at) {
        setAttribute(Qt::WA_DontShowOnScreen);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), background_);
        painter.setFont(font_);
        painter.setPen(Qt::black);
        painter.drawGlyphRun(at_, run_);
    }

private:
    QFont font_;
    QColor background_;
    QGlyphRun run_;
    QPointF at_;
};

/// The characters of a position caption.
constexpr QStringView kCaptionCharacters = u"0123456789.x";

/// A text over `alphabet` in which every ordered pair of its characters (each with itself too)
/// stands side by side exactly once, n * n + 1 characters for n of them: the words "i" and "ij"
/// (i before j in the alphabet) in the alphabet's order, which make a de Bruijn sequence of
/// order 2, closed by its first character.
QString everyPairOnce(QStringView alphabet) {
    QString text;
    for (qsizetype i = 0; i < alphabet.size(); ++i) {
        text.append(alphabet[i]);
        for (qsizetype j = i + 1; j < alphabet.size(); ++j) {
            text.append(alphabet[i]);
            text.append(alphabet[j]);
        }
    }
    if (!text.isEmpty()) text.append(text[0]);
    return text;
}
}  // namespace

const ReadOutLabel::GlyphTable& ReadOutLabel::glyphs() const {
    if (glyphs_.built) return glyphs_;
    GlyphTable table;
    table.built = true;
    table.font = QRawFont::fromFont(font());
    table.usable = table.font.isValid();
    for (const QChar c : kCaptionCharacters) {
        if (!table.usable) break;
        const QList<quint32> index = table.font.glyphIndexesForString(QString(c));
        if (index.size() != 1 || index[0] == 0) {
            table.usable = false;
            break;
        }
        const QList<QPointF> advance = table.font.advancesForGlyphIndexes(index);
        table.glyph[c.unicode() - kFirst] = index[0];  // kCaptionCharacters lie in kFirst .. kLast
        table.advance[c.unicode() - kFirst] = advance.value(0).x();
    }
    // A text in which every ordered pair of the characters stands side by side once, laid
    // out by the text engine, must be their glyphs one by one, each the previous one's advance
    // further on, in the same font: then no caption is set otherwise (no kerning or ligature
    // between any two of them). One layout of 145 characters instead of 144 of two.
    const QString sequence = everyPairOnce(kCaptionCharacters);
    if (table.usable) {
        QTextLayout layout(sequence, font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        table.usable = runs.size() == 1 && runs[0].rawFont() == table.font &&
                       runs[0].glyphIndexes().size() == sequence.size() &&
                       runs[0].positions().size() == sequence.size();
        for (qsizetype i = 0; table.usable && i < sequence.size(); ++i) {
            const int c = sequence[i].unicode() - kFirst;
            table.usable = runs[0].glyphIndexes()[i] == table.glyph[size_t(c)] &&
                           (i == 0 || runs[0].positions()[i] - runs[0].positions()[i - 1] ==
                                          QPointF(table.advance[size_t(sequence[i - 1].unicode() - kFirst)], 0));
        }
    }
    if (table.usable) makeStamps(table, sequence);
    glyphs_ = std::move(table);
    return glyphs_;
}

namespace {
QGlyphRun glyphRunOf(const QRawFont& font, const QList<quint32>& indexes,
                     const QList<QPointF>& positions) {
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    return run;
}
}  // namespace

QGlyphRun ReadOutLabel::glyphRun(const GlyphTable& table, QStringView caption) {
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(caption.size());
    positions.reserve(caption.size());
    qreal x = 0;
    for (const QChar c : caption) {
        indexes.append(table.glyph[c.unicode() - kFirst]);
        positions.append(QPointF(x, 0));
        x += table.advance[c.unicode() - kFirst];
    }
    return glyphRunOf(table.font, indexes, positions);
}

template <typename Stamp>
void ReadOutLabel::forEachStamp(const GlyphTable& table, QStringView caption, Stamp stamp) {
    int pen64 = 0;
    for (const QChar c : caption) {
        const size_t at = size_t(c.unicode() - kFirst);
        const size_t which = at * 64 + size_t(pen64 % 64);
        stamp(pen64 / 64, table.stamps[which], table.stampBoxes[which]);
        pen64 += table.advance64[at];
    }
}

void ReadOutLabel::makeStamps(GlyphTable& table, const QString& check) const {
    // A glyph is drawn from where its pen position falls, to a 64th of a pixel: each glyph is
    // drawn once at each of the 64 places within a pixel, and kept as drawn there.
    int widest = 0;
    for (size_t c = 0; c < table.advance.size(); ++c) {
        const qreal sixtyFourths = table.advance[c] * 64;
        if (sixtyFourths != std::floor(sixtyFourths) || sixtyFourths < 0) return;
        table.advance64[c] = int(sixtyFourths);
        widest = std::max(widest, int(std::ceil(table.advance[c])));
    }
    const QColor window = palette().color(QPalette::Window);
    if (window.alpha() != 255) return;
    const QRgb background = window.rgba();
    const QFontMetrics metrics(font());
    // Room on every side for ink beyond the cell (a quarter line: digits stay well inside
    // their cell); ink on the edge of its room may reach further, and then nothing is stamped.
    const int margin = 2 + metrics.height() / 4;
    const int rowHeight = metrics.height() + 2 * margin;
    const int step = widest + 2 * margin;
    const int rows = int(kCaptionCharacters.size()) + 1;
    int check64 = 0;
    for (const QChar c : check) check64 += table.advance64[size_t(c.unicode() - kFirst)];
    const int width = std::max(64 * step, check64 / 64 + 1 + 2 * margin);

    // One picture, drawn in one go: a row of 64 copies of each glyph, each copy `step` whole
    // pixels and a 64th further than the last, then the check text, which holds every pair of
    // the glyphs side by side (glyphs whose pixels meet or blend into each other's show there).
    QList<quint32> indexes;
    QList<QPointF> positions;
    for (qsizetype r = 0; r < kCaptionCharacters.size(); ++r) {
        const quint32 glyph = table.glyph[size_t(kCaptionCharacters[r].unicode() - kFirst)];
        for (int f = 0; f < 64; ++f) {
            indexes.append(glyph);
            positions.append(QPointF(f * step + f / 64.0, qreal(r) * rowHeight));
        }
    }
    const QGlyphRun checkRun = glyphRun(table, check);
    indexes.append(checkRun.glyphIndexes());
    for (const QPointF& at : checkRun.positions()) positions.append(at + QPointF(0, qreal(rows - 1) * rowHeight));
    const QGlyphRun run = glyphRunOf(table.font, indexes, positions);
    // Drawn through a widget, as the label draws: a widget's glyphs may take the screen's
    // subpixel form, which those drawn straight into a picture do not.
    QImage drawn(width, rows * rowHeight, QImage::Format_RGB32);
    {
        GlyphSheet sheet(font(), window, run, QPointF(margin, margin + metrics.ascent()));
        sheet.resize(drawn.size());
        sheet.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    }

    table.stamps.assign(table.advance.size() * 64, {});
    table.stampBoxes.assign(table.stamps.size(), QRect());
    std::vector<GlyphPixel> pixels;
    for (qsizetype r = 0; r < kCaptionCharacters.size(); ++r) {
        const size_t at = size_t(kCaptionCharacters[r].unicode() - kFirst);
        const int top = int(r) * rowHeight, baseline = top + margin + metrics.ascent();
        for (int f = 0; f < 64; ++f) {
            // The copy's pixels lie within `margin` of its pen's pixel and advance.
            const int pen = margin + f * step;
            pixels.clear();
            for (int y = top; y < top + rowHeight; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
                for (int px = pen - margin; px < pen - margin + step; ++px) {
                    if (row[px] == background) continue;
                    const bool edge = y == top || y == top + rowHeight - 1 || px == pen - margin ||
                                      px == pen - margin + step - 1;
                    if (edge) return;
                    pixels.push_back({int16_t(px - pen), int16_t(y - baseline), row[px]});
                }
            }
            QRect box;
            for (const GlyphPixel& p : pixels) box |= QRect(p.dx, p.dy, 1, 1);
            table.stamps[at * 64 + size_t(f)] = pixels;
            table.stampBoxes[at * 64 + size_t(f)] = box;
        }
    }
    // The check text put together from the stamps must be what was drawn.
    const int top = (rows - 1) * rowHeight, baseline = top + margin + metrics.ascent();
    QImage stamped(width, rowHeight, QImage::Format_RGB32);
    stamped.fill(background);
    forEachStamp(table, check, [&](int pen, const std::vector<GlyphPixel>& pixels, const QRect&) {
        for (const GlyphPixel& p : pixels) {
            auto* row = reinterpret_cast<QRgb*>(stamped.scanLine(baseline - top + p.dy));
            row[margin + pen + p.dx] = p.colour;
        }
    });
    for (int y = 0; y < rowHeight; ++y) {
        if (std::memcmp(stamped.constScanLine(y), drawn.constScanLine(top + y), size_t(width) * 4) != 0) {
            return;
        }
    }
    table.stamped = true;
    table.background = background;
}

bool ReadOutLabel::inTable(const QString& caption) const {
    // Which of the characters from kFirst to kLast are caption characters.
    static constexpr auto kInCaption = [] {
        std::array<bool, kLast - kFirst + 1> in{};
        for (qsizetype i = 0; i < kCaptionCharacters.size(); ++i) {
            in[size_t(kCaptionCharacters[i].unicode() - kFirst)] = true;
        }
        return in;
    }();
    for (const QChar c : caption) {
        const char16_t u = c.unicode();
        if (u < kFirst || u > kLast || !kInCaption[size_t(u - kFirst)]) return false;
    }
    return !caption.isEmpty();
}

int ReadOutLabel::captionWidth(const QString& caption) const {
    // The table is built when the first position caption needs it, not for the first caption.
    if (!inTable(caption) || !glyphs().usable) return fontMetrics().horizontalAdvance(caption);
    const GlyphTable& table = glyphs_;
    // The metrics round the sum of the advances, which are whole 64ths of a pixel.
    qreal width = 0;
    for (const QChar c : caption) width += table.advance[c.unicode() - kFirst];
    return qRound(width);
}

void ReadOutLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        glyphs_ = GlyphTable();
    }
    QLabel::changeEvent(event);
}

void ReadOutLabel::paintEvent(QPaintEvent* event) {
    QPoint offset;
    WidgetPaint paint(this, redirected(&offset), offset, sharedPainter());
    const int baseline = this->baseline();
    const QString caption = this->caption();
    const bool fromTable = inTable(caption) && glyphs().usable;
    if (fromTable && glyphs_.stamped && drawStamps(paint, event->region(), caption, baseline)) {
        return;
    }
    QPainter& painter = paint.painter();
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setFont(font());
    painter.setPen(Qt::black);
    if (!fromTable) {
        painter.drawText(QPoint(0, baseline), caption);
        return;
    }
    painter.drawGlyphRun(QPointF(0, baseline), glyphRun(glyphs_, caption));
}

// The caption's glyphs stamped straight into the backing store, over the background: a few
// hundred pixels, where the painter's glyph drawing blends each glyph's coverage anew.
bool ReadOutLabel::drawStamps(WidgetPaint& paint, const QRegion& region, const QString& caption,
                              int baseline) const {
    const GlyphTable& table = glyphs_;
    if (palette().color(QPalette::Window).rgba() != table.background) return false;
    const QPoint origin = paint.origin();
    QImage* target = paint.target();
    if (target == nullptr) return false;
    const QRect targetBounds = target->rect().translated(-origin);
    for (const QRect& exposed : region) {
        if (!targetBounds.contains(exposed.intersected(rect()))) return false;
    }
    uchar* bits = target->bits();
    const qsizetype stride = target->bytesPerLine();
    FillParts(paint, region, rect(), QColor::fromRgba(table.background));
    // The region's rectangles do not overlap, so each pixel is stamped at most once. A glyph
    // whose stamp lies wholly inside is stamped without a test for each pixel.
    const QRect bounds = rect();
    for (const QRect& exposed : region) {
        const QRect clip = exposed & bounds;
        if (clip.isEmpty()) continue;
        // The clip relative to a glyph's pen on the baseline is clip - (pen, baseline).
        const int left = clip.left(), right = clip.right();
        const int top = clip.top() - baseline, bottom = clip.bottom() - baseline;
        const auto stampGlyph = [&](int pen, const std::vector<GlyphPixel>& pixels,
                                    const QRect& box) {
            if (box.isEmpty() || box.right() + pen < left || box.left() + pen > right ||
                box.bottom() < top || box.top() > bottom) {
                return;
            }
            // The backing store's pixel of the glyph's pen on the baseline.
            uchar* at = bits + qsizetype(origin.y() + baseline) * stride +
                        qsizetype(origin.x() + pen) * 4;
            const bool inside = box.left() + pen >= left && box.right() + pen <= right &&
                                box.top() >= top && box.bottom() <= bottom;
            const auto outside = [&](const GlyphPixel& p) {
                return p.dx + pen < left || p.dx + pen > right || p.dy < top || p.dy > bottom;
            };
            for (const GlyphPixel& p : pixels) {
                if (!inside && outside(p)) continue;
                *reinterpret_cast<QRgb*>(at + p.dy * stride + qsizetype(p.dx) * 4) = p.colour;
            }
        };
        forEachStamp(table, caption, stampGlyph);
    }
    return true;
}

}  // namespace veltrona
