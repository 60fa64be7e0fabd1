// SPDX-License-Identifier: GPL-3.0-or-later
// The flood fill, plain and labelled, and the fill labels.
#include "platform/Canvas.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/PixelScan.h"
#include "platform/canvas/Spans.h"

namespace veltrona {

using namespace canvas;

namespace {

/// The runs already painted by a flood that paints in a colour other than its border (and so
/// passes through its own paint): a one-byte map of the clip's pixels, cleared after the fill,
/// or, for a labelled fill, the label's tag in the alpha byte of the pixels it paints (the
/// canvas's RGB32 pixels otherwise keep 0xFF there), which costs no memory beside the picture.
struct ByteMarks {
    uint8_t* map;
    QRgb paintOf(QRgb paint) const { return paint; }
    bool has(const QRgb*, i64, i64 index) const { return map[index] != 0; }
    void mark(i64 index, i64 n) const { std::memset(map + index, 1, size_t(n)); }
};
struct TagMarks {
    QRgb tag;
    QRgb paintOf(QRgb paint) const { return (paint & kRgbMask) | tag; }
    bool has(const QRgb* row, i64 x, i64) const { return (row[x] & ~kRgbMask) == tag; }
    void mark(i64, i64) const {}
};
/// No map: the flood paints in its border colour, so painted pixels are border from then on.
struct NoMarks {
    QRgb paintOf(QRgb paint) const { return paint; }
    bool has(const QRgb*, i64, i64) const { return false; }
    void mark(i64, i64) const {}
};

struct FillBounds {
    i64 minX, minY, maxX, maxY;
};

/// The scanline flood from (x, y), which lies inside the clip and is not border. Each pending
/// run lies inside one maximal run of non-border pixels; maximal runs are painted whole, so a
/// run is taken already exactly when its first pixel is (painted border or marked).
template <typename Run, typename Marks>
FillBounds scanlineFill(const Surface& s, i64 x, i64 y, QRgb stop, QRgb paint,
                        std::vector<Run>& runs, const Marks& marks) {
    constexpr bool kMarks = !std::is_same_v<Marks, NoMarks>;
    const i64 cw = s.x1 - s.x0;
    const i64 x0 = s.x0;
    const i64 ox = s.ox;
    // The mark index of canvas pixel (xx, yy).
    auto markIndex = [&](i64 xx, i64 yy) { return (yy - s.y0) * cw + (xx - x0); };
    FillBounds bounds{x, y, x, y};
    paint = marks.paintOf(paint);
    runs.clear();
    runs.push_back(Run{int32_t(y), int32_t(x), int32_t(x), int32_t(y), 1, 0});
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        const i64 ry = run.y;
        QRgb* row = s.row(ry) + ox;  // indexed by canvas x
        const bool taken = kMarks ? marks.has(row, run.left, markIndex(run.left, ry))
                                  : (row[run.left] & kRgbMask) == stop;
        if (taken) continue;
        const i64 xl = ScanRowLeft(row, run.left - 1, s.x0, stop, true) + 1;
        const i64 xr = ScanRowRight(row, run.right + 1, s.x1, stop, true) - 1;
        fillPixels(row + xl, xr - xl + 1, paint);
        if constexpr (kMarks) marks.mark(markIndex(xl, ry), xr - xl + 1);
        bounds.minY = std::min(bounds.minY, ry);
        bounds.maxY = std::max(bounds.maxY, ry);
        bounds.minX = std::min(bounds.minX, xl);
        bounds.maxX = std::max(bounds.maxX, xr);
        for (const i64 ny : {ry - 1, ry + 1}) {
            if (ny < s.y0 || ny >= s.y1) continue;
            const QRgb* nrow = s.row(ny) + ox;
            // The open runs of [a, b] in row ny.
            auto scan = [&](i64 a, i64 b) {
                i64 xx = a;
                while (xx <= b) {
                    xx = ScanRowRight(nrow, xx, b + 1, stop, false);
                    if (xx > b) return;
                    const i64 end = ScanRowRight(nrow, xx, b + 1, stop, true);
                    if (!kMarks || !marks.has(nrow, xx, markIndex(xx, ny))) {
                        runs.push_back(Run{int32_t(ny), int32_t(xx), int32_t(end - 1),
                                           int32_t(ry), int32_t(xl), int32_t(xr)});
                    }
                    xx = end;
                }
            };
            if (ny == run.parentY) {
                // The run it came from is painted already: only the parts beside it are new.
                scan(xl, std::min<i64>(xr, i64(run.parentLeft) - 1));
                scan(std::max<i64>(xl, i64(run.parentRight) + 1), xr);
            } else {
                scan(xl, xr);
            }
        }
    }
    return bounds;
}

}  // namespace

void Canvas::floodFill(int x, int y, Color border) {
    floodFill(x, y, border, 0);
}

void Canvas::floodFill(int x, int y, Color border, uint16_t label) {
    if (brushStyle_ != BrushStyle::Solid || marking_) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (!s.contains(x, y)) return;
    const QRgb stop = ResolveColor(border) & kRgbMask;
    if ((s.at(x, y) & kRgbMask) == stop) return;
    const QRgb paint = brushRgb_;
    // Painting in the border colour (the board's fills, the printed fills and the components'
    // fill points all do), a painted pixel is a border pixel from then on and is never taken
    // again. Painting in another colour, the flood passes through pixels of its own colour, so
    // a map tells the runs already painted.
    FillBounds b;
    const size_t cells = size_t((s.x1 - s.x0) * (s.y1 - s.y0));
    if ((paint & kRgbMask) == stop) {
        b = scanlineFill(s, x, y, stop, paint, fillRuns_, NoMarks{});
    } else if (label != 0 && label <= kMaxFillLabel) {
        b = scanlineFill(s, x, y, stop, paint, fillRuns_, TagMarks{labelTag(label)});
        taggedBox_ |= QRect(QPoint(int(b.minX + s.ox), int(b.minY + s.oy)),
                            QPoint(int(b.maxX + s.ox), int(b.maxY + s.oy)));
    } else {
        if (fillVisited_.size() != cells) fillVisited_.assign(cells, 0);
        b = scanlineFill(s, x, y, stop, paint, fillRuns_, ByteMarks{fillVisited_.data()});
        // Leave the scratch map all zero for the next fill, clearing only the rows touched.
        const i64 cw = s.x1 - s.x0;
        std::memset(fillVisited_.data() + (b.minY - s.y0) * cw, 0,
                    size_t((b.maxY - b.minY + 1) * cw));
    }
    noteChanged(b.minX, b.minY, b.maxX + 1, b.maxY + 1);
}

uint16_t Canvas::fillLabel(int x, int y) const {
    Surface s;
    clipTo(*image_, offset_, clip_, s);
    if (!s.contains(x, y)) return 0;
    const QRgb* row = reinterpret_cast<const QRgb*>(image_->constScanLine(int(y + s.oy)));
    const QRgb alpha = row[x + s.ox] >> 24;
    return alpha == 0xFF || alpha == 0 ? 0 : uint16_t(0xFF - alpha);
}

void Canvas::labelPixel(int x, int y, uint16_t label) {
    if (label == 0 || label > kMaxFillLabel) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (!s.contains(x, y)) return;
    QRgb& p = s.at(x, y);
    p = (p & kRgbMask) | labelTag(label);
    taggedBox_ |= QRect(int(x + s.ox), int(y + s.oy), 1, 1);
}

void Canvas::clearFillLabels() {
    // Every labelled pixel gets its 0xFF alpha back: a pass over the box they lie in (it is
    // cut to the image, which may have shrunk since), sequential and so faster than going
    // back over the runs that were painted, which come in the flood's order and may repeat.
    // Only alpha bytes that stand for labels change.
    const QRect box = taggedBox_ & QRect(QPoint(0, 0), image_->size());
    taggedBox_ = QRect();
    if (box.isEmpty() || !usableImage(*image_)) return;
    uchar* bits = image_->bits();
    const qsizetype bpl = image_->bytesPerLine();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        QRgb* p = reinterpret_cast<QRgb*>(bits + y * bpl) + box.left();
        const int n = box.width();
        int i = 0;
#if defined(__SSE2__)
        // Four pixels at a time: the alpha bits set wherever the alpha is not 0.
        const __m128i alpha = _mm_set1_epi32(int(~kRgbMask));
        for (; i + 4 <= n; i += 4) {
            auto* at = reinterpret_cast<__m128i*>(p + i);
            const __m128i v = _mm_loadu_si128(at);
            const __m128i none = _mm_cmpeq_epi32(_mm_and_si128(v, alpha), _mm_setzero_si128());
            _mm_storeu_si128(at, _mm_or_si128(v, _mm_andnot_si128(none, alpha)));
        }
#endif
        for (; i < n; ++i) {
            const QRgb v = p[i];
            p[i] = (v & ~kRgbMask) != 0 ? v | ~kRgbMask : v;
        }
    }
}

}  // namespace veltrona
