// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pixels of one canvas operation, shared by the canvas's rasterisers: the clip cut to the
// image as it is now, what an operation does to each pixel it covers, and runs of pixels set or
// inverted.
//
// Every rasteriser produces its coverage as disjoint horizontal spans (or single pixels
// that it visits once), so copy and "not" mode share one code path and "not" inverts each
// covered pixel exactly once. Coordinates are widened to 64 bits (128 bits where products of
// two coordinates are squared), so no input int overflows; every loop runs over the clip only.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <atomic>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrona::canvas {

using i64 = int64_t;
using i128 = __int128;
using u128 = unsigned __int128;

constexpr QRgb kRgbMask = 0x00FFFFFFu;

// ---------------------------------------------------------------------------------------------
// Runs of pixels set to one value or inverted: what std::fill_n and a loop of exclusive ors do,
// in 32-byte stores where the processor has AVX2 and in 16-byte ones otherwise, since every
// span of every primitive and the clearing of the work space come here. They are inline, so
// that a short span costs no call; only the long runs' stores are calls.

/// Whether the AVX2 versions run: where the processor has AVX2, unless a test turned them off
/// (SetCanvasAvx2Allowed).
extern std::atomic<bool> useAvx2;

inline bool avx2() {
    return useAvx2.load(std::memory_order_relaxed);
}

#if defined(__SSE2__)
// Both take n >= 8: one unaligned store at each end and aligned ones between, which the end
// ones may overlap (every pixel gets the same value), so no span takes a pixel-by-pixel loop.
void fillPixelsAvx2(QRgb* p, i64 n, QRgb v);
void fillPixelsSse2(QRgb* p, i64 n, QRgb v);
#endif

inline void fillPixels(QRgb* p, i64 n, QRgb v) {
#if defined(__SSE2__)
    if (n >= 8) {
        if (avx2()) {
            fillPixelsAvx2(p, n, v);
        } else {
            fillPixelsSse2(p, n, v);
        }
        return;
    }
#endif
    for (i64 i = 0; i < n; ++i) p[i] = v;
}

inline void invertPixels(QRgb* p, i64 n) {
    i64 i = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(int(kRgbMask));
    for (; i + 4 <= n; i += 4) {
        __m128i* q = reinterpret_cast<__m128i*>(p + i);
        _mm_storeu_si128(q, _mm_xor_si128(_mm_loadu_si128(q), mask));
    }
#endif
    for (; i < n; ++i) p[i] ^= kRgbMask;
}

/// What an operation does to each covered pixel: set it to a colour, or invert it.
struct Ink {
    bool invert;
    QRgb rgb;

    void apply(QRgb* p, i64 n) const {
        if (invert) {
            invertPixels(p, n);
        } else {
            fillPixels(p, n, rgb);
        }
    }
    void apply(QRgb& p) const { p = invert ? (p ^ kRgbMask) : rgb; }
    bool operator==(const Ink& other) const {
        return invert == other.invert && (invert || rgb == other.rgb);
    }
};

/// The canvas's pixels for one operation: the image's bits fetched once, and the clip in
/// canvas points, [x0, x1) x [y0, y1), recomputed against the image's current size.
struct Surface {
    uchar* bits = nullptr;
    qsizetype bpl = 0;
    i64 ox = 0;
    i64 oy = 0;
    i64 x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool contains(i64 x, i64 y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    /// The image row of canvas row y; index it with canvas x + ox.
    QRgb* row(i64 y) const { return reinterpret_cast<QRgb*>(bits + (y + oy) * bpl); }
    QRgb& at(i64 x, i64 y) const { return row(y)[x + ox]; }

    void span(i64 y, i64 xa, i64 xb, const Ink& ink) const {
        if (y < y0 || y >= y1) return;
        xa = std::max(xa, x0);
        xb = std::min(xb, x1);
        if (xa < xb) ink.apply(&row(y)[xa + ox], xb - xa);
    }
    void plot(i64 x, i64 y, const Ink& ink) const {
        if (contains(x, y)) ink.apply(at(x, y));
    }
};

inline bool usableImage(const QImage& image) {
    return !image.isNull() && image.depth() == 32;
}

/// The clip of a canvas, cut to the image as it is now (it may have changed since).
inline void clipTo(const QImage& image, QPoint offset, const QRect& clip, Surface& s) {
    s.ox = offset.x();
    s.oy = offset.y();
    if (!usableImage(image) || clip.isEmpty()) return;
    s.x0 = std::max<i64>(clip.left(), -s.ox);
    s.y0 = std::max<i64>(clip.top(), -s.oy);
    s.x1 = std::min<i64>(i64(clip.left()) + clip.width(), i64(image.width()) - s.ox);
    s.y1 = std::min<i64>(i64(clip.top()) + clip.height(), i64(image.height()) - s.oy);
}

inline Surface writable(QImage& image, QPoint offset, const QRect& clip) {
    Surface s;
    clipTo(image, offset, clip, s);
    if (s.empty()) return s;
    s.bits = image.bits();
    s.bpl = image.bytesPerLine();
    return s;
}

/// floor(v) clamped to [lo, hi] (NaN gives lo); lo and hi are small enough for a double.
inline i64 floorToI64(double v, i64 lo, i64 hi) {
    if (!(v > double(lo))) return lo;
    if (v >= double(hi)) return hi;
    const i64 t = static_cast<i64>(v);  // truncates towards zero
    return double(t) > v ? t - 1 : t;
}

/// ceil(v) clamped to [lo, hi] (NaN gives lo).
inline i64 ceilToI64(double v, i64 lo, i64 hi) {
    if (!(v > double(lo))) return lo;
    if (v >= double(hi)) return hi;
    const i64 t = static_cast<i64>(v);
    return double(t) < v ? t + 1 : t;
}

}  // namespace veltrona::canvas
