// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/SurfaceWidget.h"

#include "platform/ui/BevelFrame.h"
#include "platform/ui/DirectPresent.h"
#include "platform/ui/WidgetPaint.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

}  // namespace veltrona
