#include "platform/ui/SurfaceWidgets.h"

#include "platform/ui/DirectPresent.h"
#include "platform/ui/WidgetPaint.h"

#include <QGlyphRun>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrona {

namespace {
void drawImageParts(WidgetPaint& paint, const QImage& image, const QImage& overlay,
                    const QRegion& overlayMarked, QPoint offset, const QRegion& region);
}  // namespace

SurfaceWidget::SurfaceWidget(const QImage& image, const QImage& overlay,
                             const QRegion& overlayMarked, QWidget* parent)
    : QWidget(parent), image_(image), overlay_(overlay), overlayMarked_(overlayMarked) {
    setObjectName(QStringLiteral("Form1Surface"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void SurfaceWidget::showChanges(const QRegion& changed) {
    if (image_.size() != shownSize_) {
        shownSize_ = image_.size();
        update();
        return;
    }
    // The pointer areas take no part in painting: the surface shows the pixels under them, so
    // a change that crosses the work space, a strip and the gaps between them is one paint.
    // Under a frame's lines the frame is shown, not the surface: a change there (a cross-hair
    // line running under the work space's frame) would only repaint the frame as it was.
    const QRect bounds = changed.boundingRect();
    QRegion covered;
    for (const QRect& line : frameLines()) {
        if (line.intersects(bounds) && changed.intersects(line)) covered += line;
    }
    const QRegion region = covered.isEmpty() ? changed : changed - covered;
    if (presentNow(region)) return;
    update(region);
}

// Straight to the screen where nothing paints over the change (the frames' lines are taken out
// of it already; the pointer areas' updates are off): a pointer move's change is then on the
// screen when its handler returns.
bool SurfaceWidget::presentNow(const QRegion& region) {
    return PresentNow(this, region, [&](WidgetPaint& paint) {
        drawImageParts(paint, image_, overlay_, overlayMarked_, QPoint(0, 0), region);
        return true;
    });
}

const std::vector<QRect>& SurfaceWidget::frameLines() {
    if (!frameLinesKnown_) {
        frameLines_.clear();
        for (QObject* child : children()) {
            const auto* frame = qobject_cast<const BevelFrame*>(child);
            if (frame == nullptr || frame->isHidden()) continue;
            for (const QRect& line : frame->mask()) {
                frameLines_.push_back(line.translated(frame->pos()));
            }
        }
        frameLinesKnown_ = true;
    }
    return frameLines_;
}


namespace {

/// Boxes up to this many pixels wide are composed whole rather than cut at the overlay's marks.
constexpr int kNarrowBox = 64;

/// One row of `n` pixels as shown: each image pixel inverted (its colour bits) where the
/// overlay pixel is white, as it is where the overlay pixel is black. `out` shares no memory
/// with `in` or `mask`.
void composeRow(uint32_t* out, const uint32_t* in, const uint32_t* mask, int n) {
    int i = 0;
#if defined(__SSE2__)
    if (n >= 4) {
        const __m128i colourBits = _mm_set1_epi32(0x00FFFFFF);
        const auto four = [&](int at) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
            const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at),
                             _mm_xor_si128(p, _mm_and_si128(m, colourBits)));
        };
        for (; i + 4 <= n; i += 4) four(i);
        // The last few pixels as the last four of the row: the ones done twice come out the
        // same, and a narrow strip (a cross-hair's old and new place) takes no pixel-by-pixel
        // tail.
        if (i < n) four(n - 4);
        return;
    }
#endif
    for (; i < n; ++i) out[i] = in[i] ^ (mask[i] & 0x00FFFFFFu);
}

/// Copies the parts of the image under `region` (widget coordinates) to the widget, overlay
/// composed, image pixel p landing on widget pixel p - offset. Each rectangle is written row
/// by row straight into the backing store where that store is a plain 32-bit image (the
/// surface's pixels are opaque, so their bytes are the same in every 32-bit format): a plain
/// copy where the overlay marks nothing, the composed rows only inside the boxes that hold its
/// marks (a repaint where a decoration was and is no more is a plain copy). Other stores get
/// the composed part drawn by the painter with a rectangular clip. Only pixels inside the
/// rectangles are touched either way.
void drawImageParts(WidgetPaint& paint, const QImage& image, const QImage& overlay,
                    const QRegion& overlayMarked, QPoint offset, const QRegion& region) {
    const QRect bounds = image.rect().translated(-offset);
    const QPoint origin = paint.origin();
    QImage* target = paint.target();
    const QRect targetBounds = target != nullptr ? target->rect().translated(-origin) : QRect();
    // The rows are addressed from the first pixel of each image, taken once.
    uchar* targetBits = target != nullptr ? target->bits() : nullptr;
    const qsizetype targetStride = target != nullptr ? target->bytesPerLine() : 0;
    const uchar* sourceBits = image.constBits();
    const qsizetype sourceStride = image.bytesPerLine();
    const bool overlayFits = overlay.size() == image.size() && overlay.depth() == 32;
    const uchar* maskBits = overlayFits ? overlay.constBits() : nullptr;
    const qsizetype maskStride = overlayFits ? overlay.bytesPerLine() : 0;
    // The overlay's marked boxes in widget coordinates.
    const QRegion marks = overlayFits ? overlayMarked.translated(-offset) : QRegion();

    // One rectangle (widget coordinates, inside the target) into the backing store.
    const auto store = [&](const QRect& area, bool compose) {
        const QPoint from = area.topLeft() + offset;
        const QPoint to = area.topLeft() + origin;
        const std::size_t bytes = std::size_t(area.width()) * 4;
        uchar* out = targetBits + to.y() * targetStride + qsizetype(to.x()) * 4;
        const uchar* in = sourceBits + from.y() * sourceStride + qsizetype(from.x()) * 4;
        const uchar* mask = compose ? maskBits + from.y() * maskStride + qsizetype(from.x()) * 4 : nullptr;
        if (mask != nullptr && area.width() == 1) {
            // A cross-hair's column: a thousand rows of one pixel, stepped down directly.
            for (int row = 0; row < area.height();
                 ++row, out += targetStride, in += sourceStride, mask += maskStride) {
                const uint32_t p = *reinterpret_cast<const uint32_t*>(in);
                const uint32_t m = *reinterpret_cast<const uint32_t*>(mask);
                *reinterpret_cast<uint32_t*>(out) = p ^ (m & 0x00FFFFFFu);
            }
            return;
        }
#if defined(__SSE2__)
        if (mask != nullptr && area.width() >= 4 && area.width() <= 8) {
            // A strip over a cross-hair's old and new column, a thousand rows of a few pixels:
            // each row as two groups of four, which overlap where the row is narrower than 8.
            const qsizetype last = qsizetype(area.width() - 4) * 4;
            const __m128i colourBits = _mm_set1_epi32(0x00FFFFFF);
            const uchar* const end = in + area.height() * sourceStride;
            for (; in != end; out += targetStride, in += sourceStride, mask += maskStride) {
                const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
                const __m128i m0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask));
                const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + last));
                const __m128i m1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + last));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                                 _mm_xor_si128(p0, _mm_and_si128(m0, colourBits)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + last),
                                 _mm_xor_si128(p1, _mm_and_si128(m1, colourBits)));
            }
            return;
        }
#endif
        for (int row = 0; row < area.height(); ++row, out += targetStride, in += sourceStride) {
            if (mask == nullptr) {
                std::memcpy(out, in, bytes);
                continue;
            }
            composeRow(reinterpret_cast<uint32_t*>(out), reinterpret_cast<const uint32_t*>(in),
                       reinterpret_cast<const uint32_t*>(mask), area.width());
            mask += maskStride;
        }
    };

    for (const QRect& exposed : region) {
        const QRect area = exposed.intersected(bounds);
        if (area.isEmpty()) continue;
        const bool marked = marks.intersects(area);
        if (target != nullptr && targetBounds.contains(area)) {
            if (!marked) {
                store(area, false);
                continue;
            }
            // A narrow box (a strip along a cross-hair line) is composed whole: the overlay is
            // black wherever nothing is marked, so composing leaves those pixels as they are,
            // and one pass over a few pixels a row costs less than cutting the box at the marks.
            if (area.width() <= kNarrowBox) {
                store(area, true);
                continue;
            }
            const QRegion composed = marks.intersected(area);
            for (const QRect& part : composed) store(part, true);
            for (const QRect& part : QRegion(area).subtracted(composed)) store(part, false);
            continue;
        }
        const QPoint from = area.topLeft() + offset;
        QPainter& painter = paint.painter();
        painter.setClipRect(area);
        if (!marked) {
            // A view of just this part, without a copy: only these pixels are read.
            const QImage part(image.constScanLine(from.y()) + from.x() * 4, area.width(),
                              area.height(), image.bytesPerLine(), image.format());
            painter.drawImage(area.topLeft(), part);
            continue;
        }
        QImage part(area.size(), QImage::Format_RGB32);
        for (int row = 0; row < area.height(); ++row) {
            composeRow(reinterpret_cast<uint32_t*>(part.scanLine(row)),
                       reinterpret_cast<const uint32_t*>(image.constScanLine(from.y() + row)) + from.x(),
                       reinterpret_cast<const uint32_t*>(overlay.constScanLine(from.y() + row)) + from.x(),
                       area.width());
        }
        painter.drawImage(area.topLeft(), part);
    }
}

}  // namespace

// Only the exposed parts are copied: a pointer move changes a few thin strips of a large
// surface.
void SurfaceWidget::paintEvent(QPaintEvent* event) {
    QPoint offset;
    WidgetPaint paint(this, redirected(&offset), offset, sharedPainter());
    drawImageParts(paint, image_, overlay_, overlayMarked_, QPoint(0, 0), event->region());
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove) onMouseMove();
    event->accept();
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResize) onResize();
}

PointerArea::PointerArea(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setMouseTracking(true);
    // The area draws nothing and what its parent draws shows through it. With its updates off
    // the parent's repaints pass it by: a pointer move that changes the work space, a strip and
    // the gaps between them is then one paint of the surface, not one for each of them.
    setAttribute(Qt::WA_NoSystemBackground);
    setUpdatesEnabled(false);
}

void PointerArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (onMove) onMove(p.x(), p.y());
    event->accept();
}

void PointerArea::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (onPress) onPress(event->button(), p.x(), p.y());
    event->accept();
}

void PointerArea::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (onRelease) onRelease(event->button(), p.x(), p.y());
    event->accept();
}

// A double-click is a second press, as the pointer handlers expect.
void PointerArea::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

// While a button is held the area keeps the pointer and no leave comes before the release;
// a leave is the pointer going to another control, the menu, a popup or another window.
void PointerArea::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (onLeave) onLeave();
}

BevelFrame::BevelFrame(const QString& name, QFrame::Shape shape, QWidget* parent)
    : QFrame(parent) {
    setObjectName(name);
    setFrameStyle(shape | QFrame::Sunken);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}


BevelFrame::Lines BevelFrame::lines() const {
    const QRect r = rect();
    switch (frameShape()) {
        case QFrame::HLine: {
            const int y = r.top() + (r.height() - 2) / 2;
            return {{{QRect(r.left(), y, r.width(), 1), QRect(r.left(), y + 1, r.width(), 1)}}, 2};
        }
        case QFrame::VLine: {
            const int x = r.left() + (r.width() - 2) / 2;
            return {{{QRect(x, r.top(), 1, r.height()), QRect(x + 1, r.top(), 1, r.height())}}, 2};
        }
        default:
            // Shadow along the top and left, light along the bottom and right.
            return {{{QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.top(), 1, r.height()),
                      QRect(r.left(), r.bottom(), r.width(), 1), QRect(r.right(), r.top(), 1, r.height())}},
                    4};
    }
}

void BevelFrame::paintEvent(QPaintEvent* event) {
    QPoint offset;
    WidgetPaint paint(this, redirected(&offset), offset, sharedPainter());
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const Lines shown = lines();
    // The first half of the lines in the shadow colour, the rest in the light one, in order.
    for (int i = 0; i < shown.count; ++i) {
        FillParts(paint, event->region(), shown.boxes[size_t(i)],
                  i < shown.count / 2 ? shadow : light);
    }
}

// Only the lines belong to the frame: the mask keeps what lies inside it (the work space) out
// of its repaints.
void BevelFrame::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    const Lines shown = lines();
    QRegion mask;
    for (int i = 0; i < shown.count; ++i) mask += shown.boxes[size_t(i)];
    setMask(mask);
    noteLinesChanged();
}

void BevelFrame::moveEvent(QMoveEvent* event) {
    QFrame::moveEvent(event);
    noteLinesChanged();
}

void BevelFrame::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    noteLinesChanged();
}

void BevelFrame::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    noteLinesChanged();
}

void BevelFrame::noteLinesChanged() {
    if (auto* surface = qobject_cast<SurfaceWidget*>(parentWidget())) surface->frameLinesChanged();
}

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
