#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

#include "platform/FontFamily.h"
#include "platform/PixelScan.h"
#include "platform/TextInk.h"

namespace veltrona {
namespace {

// Every rasteriser below produces its coverage as disjoint horizontal spans (or single pixels
// that it visits once), so copy and "not" mode share one code path and "not" inverts each
// covered pixel exactly once. Coordinates are widened to 64 bits (128 bits where products of
// two coordinates are squared), so no input int overflows; every loop runs over the clip only.

using i64 = int64_t;
using i128 = __int128;
using u128 = unsigned __int128;

constexpr QRgb kRgbMask = 0x00FFFFFFu;
constexpr i64 kDashOn = 18;
constexpr i64 kDashPeriod = 24;
constexpr i64 kMaxFontPixels = 8192;

// ---------------------------------------------------------------------------------------------
// Runs of pixels set to one value or inverted: what std::fill_n and a loop of exclusive ors do,
// in 32-byte stores where the processor has AVX2 and in 16-byte ones otherwise, since every
// span of every primitive and the clearing of the work space come here.

#if defined(__SSE2__)
// Both take n >= 8: one unaligned store at each end and aligned ones between, which the end
// ones may overlap (every pixel gets the same value), so no span takes a pixel-by-pixel loop.
__attribute__((target("avx2"))) void fillPixelsAvx2(QRgb* p, i64 n, QRgb v) {
    const __m256i x = _mm256_set1_epi32(int(v));
    QRgb* const end = p + n;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x);
    QRgb* q = reinterpret_cast<QRgb*>((reinterpret_cast<uintptr_t>(p) + 32) & ~uintptr_t(31));
    for (; end - q >= 32; q += 32) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(q), x);
        _mm256_store_si256(reinterpret_cast<__m256i*>(q + 8), x);
        _mm256_store_si256(reinterpret_cast<__m256i*>(q + 16), x);
        _mm256_store_si256(reinterpret_cast<__m256i*>(q + 24), x);
    }
    for (; end - q >= 8; q += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(q), x);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 8), x);
}

void fillPixelsSse2(QRgb* p, i64 n, QRgb v) {
    const __m128i x = _mm_set1_epi32(int(v));
    QRgb* const end = p + n;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
    QRgb* q = reinterpret_cast<QRgb*>((reinterpret_cast<uintptr_t>(p) + 16) & ~uintptr_t(15));
    for (; end - q >= 16; q += 16) {
        _mm_store_si128(reinterpret_cast<__m128i*>(q), x);
        _mm_store_si128(reinterpret_cast<__m128i*>(q + 4), x);
        _mm_store_si128(reinterpret_cast<__m128i*>(q + 8), x);
        _mm_store_si128(reinterpret_cast<__m128i*>(q + 12), x);
    }
    for (; end - q >= 4; q += 4) _mm_store_si128(reinterpret_cast<__m128i*>(q), x);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 4), x);
}

const bool hasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#else
constexpr bool hasAvx2 = false;
#endif
/// Whether the AVX2 versions run: where the processor has AVX2, unless a test turned them off
/// (SetCanvasAvx2Allowed).
std::atomic<bool> useAvx2{hasAvx2};

bool avx2() {
    return useAvx2.load(std::memory_order_relaxed);
}

void fillPixels(QRgb* p, i64 n, QRgb v) {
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

void invertPixels(QRgb* p, i64 n) {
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

bool usableImage(const QImage& image) {
    return !image.isNull() && image.depth() == 32;
}

/// The clip of a canvas, cut to the image as it is now (it may have changed since).
void clipTo(const QImage& image, QPoint offset, const QRect& clip, Surface& s) {
    s.ox = offset.x();
    s.oy = offset.y();
    if (!usableImage(image) || clip.isEmpty()) return;
    s.x0 = std::max<i64>(clip.left(), -s.ox);
    s.y0 = std::max<i64>(clip.top(), -s.oy);
    s.x1 = std::min<i64>(i64(clip.left()) + clip.width(), i64(image.width()) - s.ox);
    s.y1 = std::min<i64>(i64(clip.top()) + clip.height(), i64(image.height()) - s.oy);
}

Surface writable(QImage& image, QPoint offset, const QRect& clip) {
    Surface s;
    clipTo(image, offset, clip, s);
    if (s.empty()) return s;
    s.bits = image.bits();
    s.bpl = image.bytesPerLine();
    return s;
}

/// floor(v) clamped to [lo, hi] (NaN gives lo); lo and hi are small enough for a double.
i64 floorToI64(double v, i64 lo, i64 hi) {
    if (!(v > double(lo))) return lo;
    if (v >= double(hi)) return hi;
    const i64 t = static_cast<i64>(v);  // truncates towards zero
    return double(t) > v ? t - 1 : t;
}

/// ceil(v) clamped to [lo, hi] (NaN gives lo).
i64 ceilToI64(double v, i64 lo, i64 hi) {
    if (!(v > double(lo))) return lo;
    if (v >= double(hi)) return hi;
    const i64 t = static_cast<i64>(v);
    return double(t) < v ? t + 1 : t;
}

// ---------------------------------------------------------------------------------------------
// One-pixel lines.

/// The pixels of the line from (x1, y1) towards (x2, y2), the last omitted: along the major
/// axis pixel i (0 <= i < n) steps i from the start; across it the offset is i * minor / n
/// rounded to nearest, halves rounded towards the start. The index range is clipped exactly
/// before the loop, so a line from far outside costs only its visible pixels.
void thinLine(const Surface& s, const Ink& ink, i64 x1, i64 y1, i64 x2, i64 y2, bool dashed) {
    const i64 dx = x2 - x1;
    const i64 dy = y2 - y1;
    const i64 adx = std::abs(dx);
    const i64 ady = std::abs(dy);
    const bool xMajor = adx >= ady;
    const i64 n = xMajor ? adx : ady;
    if (n == 0) return;
    const i64 minor = xMajor ? ady : adx;
    const i64 u1 = xMajor ? x1 : y1;
    const i64 v1 = xMajor ? y1 : x1;
    const i64 su = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const i64 sv = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const i64 umin = xMajor ? s.x0 : s.y0;
    const i64 umax = xMajor ? s.x1 : s.y1;
    const i64 vmin = xMajor ? s.y0 : s.x0;
    const i64 vmax = xMajor ? s.y1 : s.x1;

    // Indices whose major coordinate lies in [umin, umax).
    i64 ilo = 0;
    i64 ihi = n;  // exclusive
    if (su > 0) {
        ilo = std::max(ilo, umin - u1);
        ihi = std::min(ihi, umax - u1);
    } else {
        ilo = std::max(ilo, u1 - umax + 1);
        ihi = std::min(ihi, u1 - umin + 1);
    }
    if (ilo >= ihi) return;

    // Minor offsets k (>= 0) whose coordinate v1 + sv * k lies in [vmin, vmax).
    i64 kmin = sv > 0 ? vmin - v1 : v1 - vmax + 1;
    const i64 kmax = sv > 0 ? vmax - 1 - v1 : v1 - vmin;
    kmin = std::max<i64>(kmin, 0);
    if (kmin > kmax) return;
    const i128 twoN = i128(2) * n;
    const i128 twoM = i128(2) * minor;
    if (minor == 0) {
        if (kmin > 0) return;
    } else {
        // k(i) = floor((2 i minor + n - 1) / 2n) is non-decreasing in i.
        if (kmin > 0) {  // k(i) >= kmin  <=>  i >= ceil((2n kmin - n + 1) / 2minor)
            const i128 num = twoN * kmin - n + 1;
            const i128 lo = (num + twoM - 1) / twoM;
            if (lo >= ihi) return;
            ilo = std::max(ilo, static_cast<i64>(lo));
        }
        // k(i) <= kmax  <=>  i <= floor((2n (kmax + 1) - n) / 2minor)
        const i128 hi = (twoN * (i128(kmax) + 1) - n) / twoM + 1;
        if (hi < ihi) ihi = static_cast<i64>(hi);
        if (ilo >= ihi) return;
    }

    if (minor == 0) {
        // Axis-parallel: the visible pixels i = ilo .. ihi - 1 lie on one row or one column,
        // all of them inside the clip, so they are walked with a plain pointer.
        const i64 first = u1 + su * ilo;
        const i64 stride = xMajor ? su : su * static_cast<i64>(s.bpl / i64(sizeof(QRgb)));
        QRgb* p = xMajor ? &s.at(first, v1) : &s.at(v1, first);
        if (!dashed) {
            if (xMajor) {
                const i64 last = u1 + su * (ihi - 1);
                ink.apply(&s.at(std::min(first, last), v1), ihi - ilo);
            } else {
                for (i64 i = ilo; i < ihi; ++i, p += stride) ink.apply(*p);
            }
            return;
        }
        i64 phase = ilo % kDashPeriod;
        for (i64 i = ilo; i < ihi; ++i, p += stride) {
            if (phase < kDashOn) ink.apply(*p);
            if (++phase == kDashPeriod) phase = 0;
        }
        return;
    }

    const i128 num0 = twoM * ilo + n - 1;
    i64 k = static_cast<i64>(num0 / twoN);
    i64 rem = static_cast<i64>(num0 % twoN);
    const i64 stepRem = static_cast<i64>(twoM);
    const i64 wrap = static_cast<i64>(twoN);
    i64 phase = ilo % kDashPeriod;
    for (i64 i = ilo; i < ihi; ++i) {
        if (!dashed || phase < kDashOn) {
            const i64 u = u1 + su * i;
            const i64 v = v1 + sv * k;
            if (xMajor) {
                s.plot(u, v, ink);
            } else {
                s.plot(v, u, ink);
            }
        }
        rem += stepRem;
        if (rem >= wrap) {
            rem -= wrap;
            ++k;
        }
        if (++phase == kDashPeriod) phase = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Wide lines: the pixels whose centres lie within w/2 of the segment (a capsule).

/// A wide line's band where it crosses rows y: its left and right bounds are
/// ax + (dx (y + 0.5 - ay) + leftOffset) / dy and the same with rightOffset, and the row's
/// pixels are those from ceil(left - 0.5) to floor(right - 0.5), cut to [minX, maxX].
struct BandRows {
    double ax, ay, dx, dy, leftOffset, rightOffset;
    double minX, maxX;
};

/// The pixel ranges of rows y0 .. y0 + n - 1 of a band: first[i] .. last[i] as integral
/// doubles. Both versions do the same operations in the same order on the same values, so
/// they give the same results bit for bit (and the same as wideLine's rows).
void bandRowsPlain(const BandRows& b, i64 y0, int n, double* first, double* last) {
    for (int i = 0; i < n; ++i) {
        const double py = double(y0 + i) + 0.5;
        const double c = b.dx * (py - b.ay);
        const double lo = b.ax + (c + b.leftOffset) / b.dy;
        const double hi = b.ax + (c + b.rightOffset) / b.dy;
        first[i] = double(ceilToI64(lo - 0.5, i64(b.minX), i64(b.maxX)));
        last[i] = double(floorToI64(hi - 0.5, i64(b.minX), i64(b.maxX)));
    }
}

#if defined(__SSE2__)
/// Four rows at a time; writes n rounded up to a multiple of 4 entries.
__attribute__((target("avx2"))) void bandRowsAvx2(const BandRows& b, i64 y0, int n, double* first,
                                                  double* last) {
    const __m256d ax = _mm256_set1_pd(b.ax), ay = _mm256_set1_pd(b.ay);
    const __m256d dx = _mm256_set1_pd(b.dx), dy = _mm256_set1_pd(b.dy);
    const __m256d leftOffset = _mm256_set1_pd(b.leftOffset);
    const __m256d rightOffset = _mm256_set1_pd(b.rightOffset);
    const __m256d half = _mm256_set1_pd(0.5), four = _mm256_set1_pd(4.0);
    const __m256d minX = _mm256_set1_pd(b.minX), maxX = _mm256_set1_pd(b.maxX);
    const double py0 = double(y0) + 0.5;  // and py0 + k is double(y0 + k) + 0.5, exactly
    __m256d py = _mm256_setr_pd(py0, py0 + 1.0, py0 + 2.0, py0 + 3.0);
    for (int i = 0; i < n; i += 4) {
        const __m256d c = _mm256_mul_pd(dx, _mm256_sub_pd(py, ay));
        const __m256d lo = _mm256_add_pd(ax, _mm256_div_pd(_mm256_add_pd(c, leftOffset), dy));
        const __m256d hi = _mm256_add_pd(ax, _mm256_div_pd(_mm256_add_pd(c, rightOffset), dy));
        // ceil and floor, then the clamp: what ceilToI64 and floorToI64 give for these values.
        const __m256d a =
            _mm256_round_pd(_mm256_sub_pd(lo, half), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
        const __m256d z =
            _mm256_round_pd(_mm256_sub_pd(hi, half), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        _mm256_storeu_pd(first + i, _mm256_min_pd(_mm256_max_pd(a, minX), maxX));
        _mm256_storeu_pd(last + i, _mm256_min_pd(_mm256_max_pd(z, minX), maxX));
        py = _mm256_add_pd(py, four);
    }
}
#endif

void wideLine(const Surface& s, const Ink& ink, i64 x1, i64 y1, i64 x2, i64 y2, i64 w) {
    // Odd widths run through pixel centres, even widths through pixel corners, so that an
    // axis-parallel line is exactly w pixels thick and symmetric about its centre line.
    const double h = (w % 2 != 0) ? 0.5 : 0.0;
    const double ax = double(x1) + h, ay = double(y1) + h;
    const double bx = double(x2) + h, by = double(y2) + h;
    const double r = double(w) / 2.0;
    const double rr = r * r;
    const double dx = bx - ax, dy = by - ay;
    const double l2 = dx * dx + dy * dy;
    const double rl = r * std::sqrt(l2);

    // Rows whose pixel centre y + 0.5 lies in [min y - r, max y + r].
    i64 ya = std::max(s.y0, ceilToI64(std::min(ay, by) - r - 0.5, s.y0 - 1, s.y1));
    i64 yb = std::min(s.y1 - 1, floorToI64(std::max(ay, by) + r - 0.5, s.y0 - 1, s.y1));
    // The stroke lies within its box and within the band of half-width r about the line
    // through both ends, whose row-wise extent moves linearly with the row; rows where neither
    // reaches the clip's columns cover nothing in it, so a line outside the clip costs no row
    // loop. Both tests keep two pixels (and rows) to spare, far more than the rounding here.
    const double cx0 = double(s.x0) - 2.0, cx1 = double(s.x1) + 2.0;
    if (std::max(ax, bx) + r < cx0 || std::min(ax, bx) - r > cx1) return;
    if (dx != 0 && dy != 0) {
        const double hw = rl / std::abs(dy);  // the band's half-width along a row
        double p1 = ay + (cx0 - hw - ax) * dy / dx;
        double p2 = ay + (cx1 + hw - ax) * dy / dx;
        if (p1 > p2) std::swap(p1, p2);
        ya = std::max(ya, ceilToI64(p1 - 2.5, s.y0 - 1, s.y1));
        yb = std::min(yb, floorToI64(p2 + 1.5, s.y0 - 1, s.y1));
    }
    if (ya > yb) return;

    // Pixel x of row y is covered when x + 0.5 lies in [lo, hi].
    auto paintRow = [&](i64 y, double lo, double hi) {
        const i64 xa = ceilToI64(lo - 0.5, s.x0 - 1, s.x1);
        const i64 xb = floorToI64(hi - 0.5, s.x0 - 1, s.x1);
        s.span(y, xa, xb + 1, ink);
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Any row: the union of both end discs and the band cut to the slab between the ends.
    auto anyRow = [&](i64 y) {
        const double py = double(y) + 0.5;
        double lo = inf, hi = -inf;
        auto disc = [&](double cx, double cy) {
            const double e = py - cy;
            const double q = rr - e * e;
            if (q < 0) return;
            const double sq = std::sqrt(q);
            lo = std::min(lo, cx - sq);
            hi = std::max(hi, cx + sq);
        };
        disc(ax, ay);
        disc(bx, by);
        if (l2 > 0) {
            // Band: |cross(d, q - a)| <= r |d|; slab: 0 <= dot(d, q - a) <= |d|^2.
            double blo = -inf, bhi = inf;
            const double c = dx * (py - ay);
            if (dy == 0) {
                if (std::abs(c) > rl) blo = inf;
            } else {
                double p1 = (c + rl) / dy, p2 = (c - rl) / dy;  // -dy (qx - ax) + c in [-rl, rl]
                if (p1 > p2) std::swap(p1, p2);
                blo = std::max(blo, ax + p1);
                bhi = std::min(bhi, ax + p2);
            }
            const double e = dy * (py - ay);
            if (dx == 0) {
                if (e < 0 || e > l2) blo = inf;
            } else {
                double p1 = -e / dx, p2 = (l2 - e) / dx;
                if (p1 > p2) std::swap(p1, p2);
                blo = std::max(blo, ax + p1);
                bhi = std::min(bhi, ax + p2);
            }
            if (blo <= bhi) {
                lo = std::min(lo, blo);
                hi = std::max(hi, bhi);
            }
        }
        if (lo <= hi) paintRow(y, lo, hi);
    };

    // The rows [ma, mb] between the ends, whose centres lie more than r + 1 from both ends'
    // rows, take the band's bounds alone, by the same operations on the same values as anyRow,
    // because there anyRow's result is exactly those bounds:
    // - neither disc reaches them: e * e > rr there, so q < 0 (e, e * e and rr are exact, or
    //   e * e is past 2^52 and far above rr);
    // - the band crosses them inside the slab, more than 2 pixels from its edges: the band's
    //   and the slab's edges meet at right angles in the corners of the band cut to the slab,
    //   which lie within r of an end's row, and their x per row differ by
    //   |dx / dy + dy / dx| >= 2, so more than a row from a corner they cross a row more than
    //   2 pixels apart;
    // - with every coordinate within 2^22 and w within 2^16 each bound, the band's and the
    //   slab's, is rounded by less than 0.1 pixel (no value reaches 2^48), so the maxima and
    //   minima of anyRow pick the band's bounds.
    // Other lines and the rows near the ends take anyRow.
    constexpr i64 kModerate = i64(1) << 22;
    const bool moderate =
        std::max({std::abs(x1), std::abs(y1), std::abs(x2), std::abs(y2)}) <= kModerate &&
        w <= (i64(1) << 16);
    i64 ma = yb + 1, mb = yb;
    if (moderate) {
        // Doubled: 2y + 1 > 2 min(ay, by) + w + 2 and 2y + 1 < 2 max(ay, by) - w - 2.
        const i64 low2 = 2 * std::min(y1, y2) + w % 2, high2 = 2 * std::max(y1, y2) + w % 2;
        ma = ((low2 + w + 1) >> 1) + 1;
        mb = ((high2 - w - 2) >> 1) - 1;
        if (ma > mb) ma = yb + 1, mb = yb;
    }
    const i64 firstEnd = std::min(yb, ma - 1);
    for (i64 y = ya; y <= firstEnd; ++y) anyRow(y);
    const i64 middleEnd = std::min(yb, mb);
    // The bounds of a block of rows first, then the block's spans, so that the divisions of
    // one row need not wait for the stores of the last. For dy > 0, (c + rl) / dy is the
    // right bound, else the left one (they differ by 2 rl / |dy|, far more than their
    // rounding), and c - rl is c + (-rl), bit for bit.
    const BandRows band{
        ax, ay, dx, dy, dy > 0 ? -rl : rl, dy > 0 ? rl : -rl, double(s.x0 - 1), double(s.x1)};
    constexpr int kBlock = 64;
    double first[kBlock], last[kBlock];
    for (i64 y0 = std::max(ya, ma); y0 <= middleEnd; y0 += kBlock) {
        const int n = int(std::min<i64>(kBlock, middleEnd - y0 + 1));
#if defined(__SSE2__)
        if (avx2()) {
            bandRowsAvx2(band, y0, n, first, last);
        } else {
            bandRowsPlain(band, y0, n, first, last);
        }
#else
        bandRowsPlain(band, y0, n, first, last);
#endif
        for (int i = 0; i < n; ++i) s.span(y0 + i, i64(first[i]), i64(last[i]) + 1, ink);
    }
    for (i64 y = std::max(ya, mb + 1); y <= yb; ++y) anyRow(y);
}

// ---------------------------------------------------------------------------------------------
// Boxes, ellipses and arcs.

/// A box [l, r) x [t, b) from two corners in any order.
struct Box {
    i64 l, t, r, b;
    Box(i64 x1, i64 y1, i64 x2, i64 y2)
        : l(std::min(x1, x2)), t(std::min(y1, y2)), r(std::max(x1, x2)), b(std::max(y1, y2)) {}
    i64 width() const { return r - l; }
    i64 height() const { return b - t; }
    bool empty() const { return l >= r || t >= b; }
};

/// Half-extent of row dy2 of the ellipse inscribed in a box of width w and height h, in
/// doubled coordinates centred on the box centre: the largest m of the parity of w + 1 with
/// (m / w)^2 + (dy2 / h)^2 <= 1, i.e. the row covers the pixels whose doubled centre offset
/// lies in [-m, m]; -1 when the row is empty. Exact (128-bit) for every int box.
i64 ellipseHalf(i64 w, i64 h, i64 dy2) {
    if (w <= 0 || h <= 0) return -1;
    const i64 ady = std::abs(dy2);
    if (ady >= h) return -1;
    const u128 q = u128(w) * u128(w) * (u128(h) * u128(h) - u128(ady) * u128(ady));
    auto fits = [&](i64 m) {
        const u128 mh = u128(m) * u128(h);
        return mh * mh <= q;
    };
    // A floating estimate, then exact steps to the true value (one or two at most).
    const double f = double(ady) / double(h);
    const double est = double(w) * std::sqrt(std::max(0.0, 1.0 - f * f));
    i64 m = est <= 0 ? 0 : std::min<i64>(w, static_cast<i64>(est));
    while (m < w && fits(m + 1)) ++m;
    while (m > 0 && !fits(m)) --m;
    if (((m - w - 1) & 1) != 0) --m;
    return m;
}

/// ellipseHalf(w, h, dy2) for dy2, dy2 + 2, dy2 + 4, ... in turn, each row's found from the
/// last one's by exact integer steps instead of afresh. With F(m) = w^2 (h^2 - dy2^2) - h^2 m^2
/// the half-extent is the largest m of its parity, at most w, with F(m) >= 0; moving dy2 or m
/// on by 2 changes F by w^2 (4 dy2 + 4) or h^2 (4 m + 4). A row whose extent lies more than a
/// few steps from the last one's (near the top and bottom of a flat ellipse) is found afresh.
/// For w and h from 1 to kMaxSide and |dy2| up to 2 kMaxSide, where F and its steps fit Wide:
/// 2^30 for 128 bits, 2^14 for 64 bits (the faster, for the boxes of the screen).
template <typename Wide>
class EllipseRows {
public:
    static constexpr i64 kMaxSide = std::is_same_v<Wide, i128> ? i64(1) << 30 : i64(1) << 14;

    EllipseRows(i64 w, i64 h, i64 dy2)
        : w_(w), h_(h), ww_(w * w), hh_(h * h), lowest_((w + 1) & 1), dy2_(dy2) {
        reset();
    }

    /// ellipseHalf(w, h, dy2) of the current row.
    i64 half() const { return (std::abs(dy2_) < h_ && f_ >= 0) ? m_ : -1; }

    /// On to the next row, dy2 + 2.
    void next() {
        f_ -= Wide(ww_) * (4 * dy2_ + 4);
        dy2_ += 2;
        if (std::abs(dy2_) >= h_) return;  // an empty row; m_ and f_ stay consistent
        int steps = 0;
        while (m_ + 2 <= w_) {
            const Wide g = f_ - Wide(hh_) * (4 * m_ + 4);
            if (g < 0) break;
            f_ = g;
            m_ += 2;
            if (++steps > kMaxSteps) return reset();
        }
        while (f_ < 0 && m_ - 2 >= lowest_) {
            f_ += Wide(hh_) * (4 * m_ - 4);
            m_ -= 2;
            if (++steps > kMaxSteps) return reset();
        }
    }

private:
    static constexpr int kMaxSteps = 16;

    void reset() {
        const i64 m = std::abs(dy2_) < h_ ? ellipseHalf(w_, h_, dy2_) : -1;
        m_ = m < 0 ? lowest_ : m;
        f_ = Wide(ww_) * (Wide(hh_) - Wide(dy2_) * dy2_) - Wide(hh_) * (Wide(m_) * m_);
    }

    i64 w_, h_, ww_, hh_;
    i64 lowest_;  ///< The smallest m of the row extents' parity: 0 for odd w, 1 for even w.
    i64 dy2_;
    i64 m_;   ///< Guaranteed >= lowest_, of its parity, and at most w_.
    Wide f_;  ///< Guaranteed F(m_) of row dy2_.
};

/// A region symmetric about the box centre, one span per row: row y covers the pixels x with
/// |2x + 1 - (l + r)| <= m(y). The outline of pen width pw is the region less its fill: the
/// region inset by pw, cut further to the pixels whose four neighbours all lie in the region,
/// so that the outline is closed (a 4-connected flood fill never leaks through it).
class Shape {
public:
    Shape(const Box& box, bool elliptic, i64 pw) : box_(box), elliptic_(elliptic), pw_(pw) {}

    i64 centre2() const { return box_.l + box_.r; }

    /// Half-extent m of the whole region in row y.
    i64 outer(i64 y) const {
        if (y < box_.t || y >= box_.b) return -1;
        if (!elliptic_) return box_.width() - 1;
        return ellipseHalf(box_.width(), box_.height(), 2 * y + 1 - (box_.t + box_.b));
    }

    /// Half-extent of the fill in row y, given the outer extents of rows y - 1, y, y + 1.
    i64 inner(i64 y, i64 above, i64 here, i64 below) const {
        const i64 iw = box_.width() - 2 * pw_;
        const i64 ih = box_.height() - 2 * pw_;
        if (iw <= 0 || ih <= 0) return -1;
        i64 m;
        if (pw_ <= 1) {
            m = here;  // one pixel wide: the boundary pixels alone
        } else if (elliptic_) {
            m = ellipseHalf(iw, ih, 2 * y + 1 - (box_.t + box_.b));
        } else {
            m = (y >= box_.t + pw_ && y < box_.b - pw_) ? iw - 1 : -1;
        }
        m = std::min({m, here - 2, above, below});
        return m < 0 ? -1 : m;
    }

    /// Calls f(y, outerHalf, innerHalf) for every row of the box inside [ya, yb), as outer
    /// and inner give them: for an ellipse up to 2^30 wide and high each row's extents are
    /// stepped from the last row's.
    template <typename F>
    void rows(i64 ya, i64 yb, F&& f) const {
        ya = std::max(ya, box_.t);
        yb = std::min(yb, box_.b);
        if (ya >= yb) return;
        if (elliptic_) {
            const i64 side = std::max(box_.width(), box_.height());
            if (side <= EllipseRows<i64>::kMaxSide) return steppedRows<i64>(ya, yb, f);
            if (side <= EllipseRows<i128>::kMaxSide) return steppedRows<i128>(ya, yb, f);
        }
        i64 above = outer(ya - 1);
        i64 here = outer(ya);
        for (i64 y = ya; y < yb; ++y) {
            const i64 below = outer(y + 1);
            f(y, here, inner(y, above, here, below));
            above = here;
            here = below;
        }
    }

    /// The pixel range [xa, xb) of half-extent m (m >= 0).
    i64 left(i64 m) const { return (centre2() - m - 1) / 2; }
    i64 right(i64 m) const { return (centre2() + m + 1) / 2; }

private:
    /// rows of an ellipse from ya to yb (inside the box), with EllipseRows<Wide>.
    template <typename Wide, typename F>
    void steppedRows(i64 ya, i64 yb, F& f) const {
        const i64 w = box_.width(), h = box_.height();
        const i64 iw = w - 2 * pw_, ih = h - 2 * pw_;
        const bool hasInner = iw > 0 && ih > 0;
        const bool innerEllipse = hasInner && pw_ > 1;
        // Doubled row offsets from the centre: row y has 2y + 1 - (t + b).
        const i64 dy2 = 2 * ya + 1 - (box_.t + box_.b);
        EllipseRows<Wide> outerRows(w, h, dy2 - 2);  // from row ya - 1
        EllipseRows<Wide> innerRows(innerEllipse ? iw : 1, innerEllipse ? ih : 1, dy2);
        i64 above = outerRows.half();
        outerRows.next();
        i64 here = outerRows.half();
        for (i64 y = ya; y < yb; ++y) {
            outerRows.next();
            const i64 below = outerRows.half();
            i64 in = -1;
            if (hasInner) {
                const i64 m =
                    std::min({innerEllipse ? innerRows.half() : here, here - 2, above, below});
                in = m < 0 ? -1 : m;
                if (innerEllipse) innerRows.next();
            }
            f(y, here, in);
            above = here;
            here = below;
        }
    }

    Box box_;
    bool elliptic_;
    i64 pw_;
};

/// Paints a shape: the outline with the pen ink, the fill (when there is a brush) with the
/// brush ink. Outline and fill are disjoint and lie end to end in each row, so with one ink
/// for both each row is one span.
void paintShape(const Surface& s, const Shape& shape, const Ink& pen, const Ink* brush) {
    const bool oneInk = brush != nullptr && *brush == pen;
    shape.rows(s.y0, s.y1, [&](i64 y, i64 outer, i64 inner) {
        if (outer < 0) return;
        if (inner < 0 || oneInk) {
            s.span(y, shape.left(outer), shape.right(outer), pen);
            return;
        }
        s.span(y, shape.left(outer), shape.left(inner), pen);
        if (brush != nullptr) s.span(y, shape.left(inner), shape.right(inner), *brush);
        s.span(y, shape.right(inner), shape.right(outer), pen);
    });
}

/// Paints the whole region of a shape with one ink.
void paintRegion(const Surface& s, const Shape& shape, const Ink& ink) {
    shape.rows(s.y0, s.y1, [&](i64 y, i64 outer, i64) {
        if (outer >= 0) s.span(y, shape.left(outer), shape.right(outer), ink);
    });
}

/// Paints a rectangle as paintShape paints a non-elliptic Shape of the box with pen width pw,
/// without the per-row shape arithmetic: a box no wider or higher than 2 pw is all outline;
/// otherwise the outline is the top and bottom bands of pw rows and, in the rows between, the
/// left and right bands of pw columns, and the fill (when there is a brush) lies inside them.
void paintBox(const Surface& s, const Box& box, i64 pw, const Ink& pen, const Ink* brush) {
    if (brush != nullptr && *brush == pen && !pen.invert) {
        // Outline and fill of one colour: the whole box in one colour, and in one run where
        // its rows lie end to end in the image (the box spans the image's width).
        const i64 xa = std::max(box.l, s.x0), xb = std::min(box.r, s.x1);
        const i64 ya = std::max(box.t, s.y0), yb = std::min(box.b, s.y1);
        if (xa >= xb || ya >= yb) return;
        const i64 n = xb - xa;
        if (n * i64(sizeof(QRgb)) == i64(s.bpl)) {
            fillPixels(s.row(ya) + s.ox + xa, n * (yb - ya), pen.rgb);
            return;
        }
        for (i64 y = ya; y < yb; ++y) fillPixels(s.row(y) + s.ox + xa, n, pen.rgb);
        return;
    }
    if (box.width() <= 2 * pw || box.height() <= 2 * pw) {
        for (i64 y = std::max(box.t, s.y0); y < std::min(box.b, s.y1); ++y) {
            s.span(y, box.l, box.r, pen);
        }
        return;
    }
    const i64 innerTop = box.t + pw, innerBottom = box.b - pw;
    for (i64 y = std::max(box.t, s.y0); y < std::min(innerTop, s.y1); ++y) {
        s.span(y, box.l, box.r, pen);
    }
    for (i64 y = std::max(innerBottom, s.y0); y < std::min(box.b, s.y1); ++y) {
        s.span(y, box.l, box.r, pen);
    }
    const i64 ya = std::max(innerTop, s.y0), yb = std::min(innerBottom, s.y1);
    if (ya >= yb) return;
    // The rows between the bands: the same three column ranges in every row, cut to the clip
    // once.
    auto cut = [&](i64 xa, i64 xb) { return std::pair{std::max(xa, s.x0), std::min(xb, s.x1)}; };
    const auto [la, lb] = cut(box.l, box.l + pw);
    const auto [fa, fb] = cut(box.l + pw, box.r - pw);
    const auto [ra, rb] = cut(box.r - pw, box.r);
    if (brush == nullptr && pw <= 4) {
        // An outline's sides a few pixels wide (a block ghost's are a thousand rows of one):
        // pixel by pixel down the rows, without a call for each side of each row.
        const i64 step = i64(s.bpl / qsizetype(sizeof(QRgb)));
        QRgb* row = s.row(ya) + s.ox;
        if (!pen.invert) {
            for (i64 y = ya; y < yb; ++y, row += step) {
                for (i64 x = la; x < lb; ++x) row[x] = pen.rgb;
                for (i64 x = ra; x < rb; ++x) row[x] = pen.rgb;
            }
            return;
        }
        for (i64 y = ya; y < yb; ++y, row += step) {
            for (i64 x = la; x < lb; ++x) pen.apply(row[x]);
            for (i64 x = ra; x < rb; ++x) pen.apply(row[x]);
        }
        return;
    }
    for (i64 y = ya; y < yb; ++y) {
        QRgb* row = s.row(y) + s.ox;
        if (la < lb) pen.apply(row + la, lb - la);
        if (brush != nullptr && fa < fb) brush->apply(row + fa, fb - fa);
        if (ra < rb) pen.apply(row + ra, rb - ra);
    }
}

struct Vec {
    i64 x, y;
};

i128 cross(Vec a, Vec b) {
    return i128(a.x) * b.y - i128(a.y) * b.x;
}
i128 dot(Vec a, Vec b) {
    return i128(a.x) * b.x + i128(a.y) * b.y;
}

/// The directions from the start ray counter-clockwise to the end ray, both included. The
/// vectors are in doubled coordinates with y pointing up, so counter-clockwise is as seen on
/// the screen. A zero vector counts as pointing right (east).
class Sweep {
public:
    Sweep(Vec start, Vec end) : s_(nonZero(start)), e_(nonZero(end)) {
        full_ = cross(s_, e_) == 0 && dot(s_, e_) > 0;
    }
    bool contains(Vec p) const {
        if (full_ || (p.x == 0 && p.y == 0)) return true;
        return !before(e_, p);
    }

private:
    static Vec nonZero(Vec v) { return (v.x == 0 && v.y == 0) ? Vec{1, 0} : v; }
    /// 0 for angles in [0, pi) from the start ray, 1 for [pi, 2 pi).
    int half(Vec v) const {
        const i128 c = cross(s_, v);
        return (c > 0 || (c == 0 && dot(s_, v) > 0)) ? 0 : 1;
    }
    bool before(Vec a, Vec b) const {
        const int ha = half(a), hb = half(b);
        if (ha != hb) return ha < hb;
        return cross(a, b) > 0;
    }

    Vec s_, e_;
    bool full_ = false;
};

// ---------------------------------------------------------------------------------------------
// Dashed one-pixel rectangle outlines: the perimeter walked clockwise from the top-left pixel,
// 18 pixels on and 6 off, each perimeter pixel once.

void dashedFrame(const Surface& s, const Box& box, const Ink& ink) {
    const i64 w = box.width(), h = box.height();
    auto on = [](i64 k) { return k % kDashPeriod < kDashOn; };
    // Top row, left to right: k = x - l.
    if (box.t >= s.y0 && box.t < s.y1) {
        for (i64 x = std::max(box.l, s.x0); x < std::min(box.r, s.x1); ++x) {
            if (on(x - box.l)) ink.apply(s.at(x, box.t));
        }
    }
    if (h < 2) return;
    // Right column, top to bottom below the top row.
    const i64 xr = box.r - 1;
    if (xr >= s.x0 && xr < s.x1) {
        for (i64 y = std::max(box.t + 1, s.y0); y < std::min(box.b, s.y1); ++y) {
            if (on(w + (y - box.t - 1))) ink.apply(s.at(xr, y));
        }
    }
    if (w < 2) return;
    // Bottom row, right to left left of the right column.
    const i64 yb = box.b - 1;
    const i64 kb = w + h - 1;
    if (yb >= s.y0 && yb < s.y1) {
        for (i64 x = std::min(box.r - 2, s.x1 - 1); x >= std::max(box.l, s.x0); --x) {
            if (on(kb + (box.r - 2 - x))) ink.apply(s.at(x, yb));
        }
    }
    // Left column, bottom to top between the two rows.
    const i64 kl = kb + w - 1;
    if (box.l >= s.x0 && box.l < s.x1) {
        for (i64 y = std::min(box.b - 2, s.y1 - 1); y >= std::max(box.t + 1, s.y0); --y) {
            if (on(kl + (box.b - 2 - y))) ink.apply(s.at(box.l, y));
        }
    }
}

/// How far beyond its cell a text's glyphs may reach: one cell height and one em.
i64 textMargin(i64 cellHeight, int fontPixels) {
    return cellHeight + fontPixels;
}

int pixelsForPoints(int points) {
    if (points <= 0) return 0;
    // Points at 96 pixels per inch, rounded to nearest as the Windows MulDiv does; capped,
    // since a zoomed size can be any int and the font engine needs a sane size.
    return static_cast<int>(std::min<i64>((i64(points) * 96 + 36) / 72, kMaxFontPixels));
}

}  // namespace

// -------------------------------------------------------------------------------------------------

void SetCanvasAvx2Allowed(bool allowed) {
    useAvx2.store(allowed && hasAvx2, std::memory_order_relaxed);
}

Canvas::Canvas(QImage& image, QPoint offset, QSize size) : image_(&image) {
    Q_ASSERT(image.isNull() || image.format() == QImage::Format_RGB32);
    setGeometry(offset, size);
    updateFont();
}

void Canvas::setGeometry(QPoint offset, QSize size) {
    offset_ = offset;
    const QRect canvas(QPoint(0, 0), size.expandedTo(QSize(0, 0)));
    Surface s;
    clipTo(*image_, offset_, canvas, s);
    if (s.empty()) {
        clip_ = QRect();
    } else {
        clip_ = QRect(int(s.x0), int(s.y0), int(s.x1 - s.x0), int(s.y1 - s.y0));
    }
}

void Canvas::setPenColor(Color color) {
    penColor_ = color;
    penRgb_ = ResolveColor(color) | 0xFF000000u;
}

void Canvas::setBrushColor(Color color) {
    brushColor_ = color;
    brushRgb_ = ResolveColor(color) | 0xFF000000u;
}

void Canvas::setFont(const QString& name, int pointSize, uint8_t styleBits) {
    fontName_ = name;
    fontPointSize_ = pointSize;
    fontStyle_ = styleBits;
    updateFont();
}

void Canvas::setFontColor(Color color) {
    fontColor_ = color;
    fontRgb_ = ResolveColor(color) | 0xFF000000u;
}

void Canvas::updateFont() {
    fontPixels_ = pixelsForPoints(fontPointSize_);
    fontBuilt_ = false;
}

const QFont& Canvas::font() const {
    if (fontBuilt_) return font_;
    // An empty name keeps the application's default family; a name cut short by the board
    // file finds the installed family it begins; any other name that is not installed is
    // replaced by the font matcher's choice (a real face, which renders glyphs).
    if (fontName_ != resolvedFontFor_) {
        resolvedFontFamily_ = InstalledFontFamily(fontName_);
        resolvedFontFor_ = fontName_;
    }
    QFont font;
    if (!fontName_.trimmed().isEmpty()) font.setFamily(resolvedFontFamily_);
    font.setPixelSize(std::max(fontPixels_, 1));
    font.setBold((fontStyle_ & 1) != 0);
    font.setItalic((fontStyle_ & 2) != 0);
    font.setUnderline((fontStyle_ & 4) != 0);
    font.setStrikeOut((fontStyle_ & 8) != 0);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setKerning(false);
    font_ = font;
    fontKey_ = font.key();
    fontBuilt_ = true;
    return font_;
}

void Canvas::lineTo(int x, int y) {
    line(penX_, penY_, x, y);
    penX_ = x;
    penY_ = y;
}

void Canvas::line(int x1, int y1, int x2, int y2) {
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const Ink ink{inverting(), penInk()};
    if (penWidth_ <= 1) {
        thinLine(s, ink, x1, y1, x2, y2, penStyle_ == PenStyle::Dash);
        noteSegment(x1, y1, x2, y2, 0);
    } else {
        wideLine(s, ink, x1, y1, x2, y2, penWidth_);
        noteSegment(x1, y1, x2, y2, i64(penWidth_) / 2 + 1);
    }
}

void Canvas::noteChanged(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    x0 = std::max<i64>(x0, clip_.left());
    y0 = std::max<i64>(y0, clip_.top());
    x1 = std::min<i64>(x1, i64(clip_.left()) + clip_.width());
    y1 = std::min<i64>(y1, i64(clip_.top()) + clip_.height());
    if (x0 >= x1 || y0 >= y1) return;
    const int ix0 = int(x0 + offset_.x()), iy0 = int(y0 + offset_.y());
    const int ix1 = int(x1 + offset_.x()), iy1 = int(y1 + offset_.y());
    const bool inBounds =
        changedX0_ <= ix0 && ix1 <= changedX1_ && changedY0_ <= iy0 && iy1 <= changedY1_;
    // The bounding box is exact when it is all that is kept or when it holds one box only.
    if (inBounds && (changedCount_ > kChangedBoxLimit || changedCount_ == 1)) return;
    if (changedX0_ >= changedX1_) {
        changedX0_ = ix0, changedY0_ = iy0, changedX1_ = ix1, changedY1_ = iy1;
    } else {
        changedX0_ = std::min(changedX0_, ix0);
        changedY0_ = std::min(changedY0_, iy0);
        changedX1_ = std::max(changedX1_, ix1);
        changedY1_ = std::max(changedY1_, iy1);
    }
    if (changedCount_ > kChangedBoxLimit) return;
    if (inBounds) {
        for (int i = 0; i < changedCount_; ++i) {
            const QRect& r = changed_[size_t(i)];
            if (r.left() <= ix0 && ix1 <= r.left() + r.width() && r.top() <= iy0 &&
                iy1 <= r.top() + r.height()) {
                return;
            }
        }
    }
    const QRect box(ix0, iy0, ix1 - ix0, iy1 - iy0);
    if (changedCount_ == kChangedBoxLimit) {
        changedCount_ = kChangedBoxLimit + 1;  // from now on the bounding box alone
        return;
    }
    changed_[size_t(changedCount_++)] = box;
}

void Canvas::noteSegment(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t reach) {
    // A slanted line's box is mostly empty: a chain of boxes along it holds the same pixels.
    // Each piece's box takes its end points one pixel wider, which covers the rounding of the
    // pixels between them.
    if (reach == 0 && (x1 == x2 || y1 == y2)) {
        // A one-pixel axis-parallel line: exactly its pixels, the last one omitted.
        if (x1 == x2 && y1 == y2) return;
        const i64 xa = x1 == x2 ? x1 : (x2 > x1 ? x1 : x2 + 1);
        const i64 xb = x1 == x2 ? x1 + 1 : (x2 > x1 ? x2 : x1 + 1);
        const i64 ya = y1 == y2 ? y1 : (y2 > y1 ? y1 : y2 + 1);
        const i64 yb = y1 == y2 ? y1 + 1 : (y2 > y1 ? y2 : y1 + 1);
        noteChanged(xa, ya, xb, yb);
        return;
    }
    constexpr i64 kPieceMinor = 32;
    constexpr i64 kMaxPieces = 8;
    const i64 minor = std::min(std::abs(x2 - x1), std::abs(y2 - y1));
    const i64 pieces = std::clamp<i64>(minor / kPieceMinor, 1, kMaxPieces);
    for (i64 k = 0; k < pieces; ++k) {
        const i64 ax = x1 + (x2 - x1) * k / pieces, ay = y1 + (y2 - y1) * k / pieces;
        const i64 bx = x1 + (x2 - x1) * (k + 1) / pieces, by = y1 + (y2 - y1) * (k + 1) / pieces;
        noteChanged(std::min(ax, bx) - reach - 1, std::min(ay, by) - reach - 1,
                    std::max(ax, bx) + reach + 2, std::max(ay, by) + reach + 2);
    }
}

void Canvas::markStamp(const MarkStamp& stamp, int x, int y) {
    if (!marking_ || stamp.box_.isEmpty()) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const Ink ink{false, penInk()};
    for (const MarkStamp::Run& run : stamp.runs_) {
        const i64 left = i64(x) + run.dx;
        s.span(i64(y) + run.dy, left, left + run.length, ink);
    }
    const QRect& box = stamp.box_;
    noteChanged(i64(x) + box.left(), i64(y) + box.top(), i64(x) + box.left() + box.width(),
                i64(y) + box.top() + box.height());
}

std::optional<MarkStamp> MarkStamp::record(const QRect& reach,
                                           const std::function<void(Canvas&, QPoint)>& draw) {
    // The canvas holds reach with one pixel to spare all round: a drawing that marks a spare
    // pixel may have marked pixels beyond it too.
    const qint64 width = qint64(reach.width()) + 2, height = qint64(reach.height()) + 2;
    if (reach.isEmpty() || width * height > kMaxPixels) return std::nullopt;
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    image.fill(0xFF000000u);
    const QPoint point(1 - reach.left(), 1 - reach.top());
    {
        Canvas canvas(image, {0, 0}, image.size());
        canvas.setMarking(true);
        draw(canvas, point);
    }
    MarkStamp stamp;
    int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (row[x] != 0xFFFFFFFFu) {
                ++x;
                continue;
            }
            int end = x;
            while (end < image.width() && row[end] == 0xFFFFFFFFu) ++end;
            if (y == 0 || y == image.height() - 1 || x == 0 || end == image.width()) {
                return std::nullopt;  // a spare pixel marked
            }
            stamp.runs_.push_back({y - point.y(), x - point.x(), end - x});
            top = std::min(top, y), bottom = std::max(bottom, y);
            left = std::min(left, x), right = std::max(right, end - 1);
            x = end;
        }
    }
    if (!stamp.runs_.empty()) {
        stamp.box_ = QRect(QPoint(left, top) - point, QPoint(right, bottom) - point);
    }
    return stamp;
}

QRegion Canvas::takeChangedRegion() {
    QRegion region;
    if (changedCount_ > kChangedBoxLimit) {
        region = QRegion(changedX0_, changedY0_, changedX1_ - changedX0_, changedY1_ - changedY0_);
    } else {
        for (int i = 0; i < changedCount_; ++i) region |= changed_[size_t(i)];
    }
    changedCount_ = 0;
    changedX0_ = changedY0_ = changedX1_ = changedY1_ = 0;
    return region;
}

QRect Canvas::takeChangedBounds() {
    const QRect bounds(changedX0_, changedY0_, changedX1_ - changedX0_, changedY1_ - changedY0_);
    changedCount_ = 0;
    changedX0_ = changedY0_ = changedX1_ = changedY1_ = 0;
    return bounds;
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
    const Box box(x1, y1, x2, y2);
    if (box.empty()) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const bool invert = inverting();
    const bool filled = brushStyle_ == BrushStyle::Solid;
    const Ink pen{invert, penInk()};
    const Ink brush{invert, brushInk()};
    const i64 pw = std::max(penWidth_, 1);
    if (filled || box.width() <= 4 * pw || box.height() <= 4 * pw) {
        noteChanged(box.l, box.t, box.r, box.b);
    } else {  // an outline only: its four sides
        noteChanged(box.l, box.t, box.r, box.t + pw);
        noteChanged(box.l, box.b - pw, box.r, box.b);
        noteChanged(box.l, box.t + pw, box.l + pw, box.b - pw);
        noteChanged(box.r - pw, box.t + pw, box.r, box.b - pw);
    }
    if (pw == 1 && penStyle_ == PenStyle::Dash) {
        dashedFrame(s, box, pen);
        if (filled && box.width() > 2 && box.height() > 2) {
            paintRegion(s, Shape(Box(box.l + 1, box.t + 1, box.r - 1, box.b - 1), false, 0), brush);
        }
        return;
    }
    if (invert && filled) {
        paintBox(s, box, std::max(box.width(), box.height()), pen, nullptr);
    } else {
        paintBox(s, box, pw, pen, filled ? &brush : nullptr);
    }
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
    const Box box(x1, y1, x2, y2);
    if (box.empty()) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const bool invert = inverting();
    const bool filled = brushStyle_ == BrushStyle::Solid;
    const Ink pen{invert, penInk()};
    const Ink brush{invert, brushInk()};
    const Shape shape(box, true, std::max(penWidth_, 1));
    if (invert && filled) {
        paintRegion(s, shape, pen);
    } else {
        paintShape(s, shape, pen, filled ? &brush : nullptr);
    }
    noteChanged(box.l, box.t, box.r, box.b);
}

void Canvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const Box box(x1, y1, x2, y2);
    if (box.empty()) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const Ink pen{inverting(), penInk()};
    const Shape shape(box, true, std::max(penWidth_, 1));
    const i64 cx2 = box.l + box.r;
    const i64 cy2 = box.t + box.b;
    const Sweep sweep(Vec{2 * i64(x3) - cx2, cy2 - 2 * i64(y3)},
                      Vec{2 * i64(x4) - cx2, cy2 - 2 * i64(y4)});
    auto piece = [&](i64 y, i64 xa, i64 xb) {
        xa = std::max(xa, s.x0);
        xb = std::min(xb, s.x1);
        const i64 vy = cy2 - (2 * y + 1);
        for (i64 x = xa; x < xb; ++x) {
            if (sweep.contains(Vec{2 * x + 1 - cx2, vy})) pen.apply(s.at(x, y));
        }
    };
    shape.rows(s.y0, s.y1, [&](i64 y, i64 outer, i64 inner) {
        if (outer < 0) return;
        if (inner < 0) {
            piece(y, shape.left(outer), shape.right(outer));
        } else {
            piece(y, shape.left(outer), shape.left(inner));
            piece(y, shape.right(inner), shape.right(outer));
        }
    });
    noteChanged(box.l, box.t, box.r, box.b);
}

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

Color Canvas::pixel(int x, int y) const {
    Surface s;
    clipTo(*image_, offset_, clip_, s);
    if (!s.contains(x, y)) return -1;
    const QRgb* row = reinterpret_cast<const QRgb*>(image_->constScanLine(int(y + s.oy)));
    return ColorFromRgb(row[x + s.ox]);
}

void Canvas::setPixel(int x, int y, Color color) {
    // Called once per grid dot, so it looks at the image as little as it can: the clip and
    // the image's current bounds, then the one row.
    const i64 cx = x, cy = y;
    if (cx < clip_.left() || cy < clip_.top() || cx >= i64(clip_.left()) + clip_.width() ||
        cy >= i64(clip_.top()) + clip_.height() || marking_) {
        return;
    }
    const i64 ix = cx + offset_.x(), iy = cy + offset_.y();
    if (ix < 0 || iy < 0 || ix >= image_->width() || iy >= image_->height() ||
        image_->depth() != 32) {
        return;
    }
    reinterpret_cast<QRgb*>(image_->scanLine(int(iy)))[ix] = ResolveColor(color) | 0xFF000000u;
    noteChanged(cx, cy, cx + 1, cy + 1);
}

void Canvas::setPixelLattice(int step, Color color) {
    if (step < 1 || image_->depth() != 32 || marking_) return;
    // The clip as it lies in the image now (the image may have shrunk since).
    const i64 x0 = std::max<i64>(clip_.left(), -i64(offset_.x()));
    const i64 y0 = std::max<i64>(clip_.top(), -i64(offset_.y()));
    const i64 x1 = std::min<i64>(i64(clip_.left()) + clip_.width(), i64(image_->width()) - offset_.x());
    const i64 y1 = std::min<i64>(i64(clip_.top()) + clip_.height(), i64(image_->height()) - offset_.y());
    if (x0 >= x1 || y0 >= y1) return;
    auto firstMultiple = [step](i64 v) { return v <= 0 ? 0 : (v + step - 1) / step * step; };
    const QRgb rgb = ResolveColor(color) | 0xFF000000u;
    const i64 startX = firstMultiple(x0);
    i64 lastX = -1, lastY = -1, firstY = -1;
    for (i64 y = firstMultiple(y0); y < y1; y += step) {
        QRgb* row = reinterpret_cast<QRgb*>(image_->scanLine(int(y + offset_.y()))) + offset_.x();
        for (i64 x = startX; x < x1; x += step) {
            row[x] = rgb;
            lastX = std::max(lastX, x);
        }
        if (firstY < 0) firstY = y;
        lastY = y;
    }
    if (lastX >= startX && firstY >= 0) noteChanged(startX, firstY, lastX + 1, lastY + 1);
}

QSize Canvas::textExtent(const QString& text) const {
    if (fontPixels_ <= 0 || text.isEmpty()) return QSize(0, 0);
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

QRect Canvas::textReach(int x, int y, const QString& text) const {
    if (fontPixels_ <= 0 || text.isEmpty()) return QRect();
    const QFontMetrics metrics(font());
    const i64 h = metrics.height();
    const i64 margin = textMargin(h, fontPixels_);
    constexpr i64 lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const i64 x0 = std::clamp<i64>(i64(x) - margin, lo, hi);
    const i64 y0 = std::clamp<i64>(i64(y) - margin, lo, hi);
    const i64 x1 = std::clamp<i64>(i64(x) + metrics.horizontalAdvance(text) + margin, lo, hi);
    const i64 y1 = std::clamp<i64>(i64(y) + h + margin, lo, hi);
    return QRect(QPoint(int(x0), int(y0)), QPoint(int(x1 - 1), int(y1 - 1)));
}

void Canvas::textOut(int x, int y, const QString& text) {
    if (fontPixels_ <= 0 || text.isEmpty() || marking_) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const QFont& textFont = font();
    const std::shared_ptr<const TextInk> ink = KeptTextInk(textFont, fontKey_, text);
    std::optional<QFontMetrics> metrics;
    if (ink == nullptr) metrics.emplace(textFont);
    const i64 w = ink != nullptr ? ink->width : metrics->horizontalAdvance(text);
    const i64 h = ink != nullptr ? ink->height : metrics->height();
    // Glyphs may overhang their cell (italics, accents); a margin of one cell height on every
    // side bounds what can reach the clip. Text entirely outside it is not drawn at all, which
    // also keeps the coordinates handed to QPainter small.
    const i64 margin = textMargin(h, fontPixels_);
    if (x + w + margin <= s.x0 || x - margin >= s.x1 || y + h + margin <= s.y0 ||
        y - margin >= s.y1) {
        return;
    }
    noteChanged(x - margin, y - margin, x + w + margin, y + h + margin);
    if (brushStyle_ == BrushStyle::Solid) {
        const Ink brush{false, brushRgb_};
        paintRegion(s, Shape(Box(x, y, x + w, y + h), false, 0), brush);
    }
    if (ink != nullptr) {
        // The runs are row by row: start at the first row inside the clip.
        const auto first = std::lower_bound(
            ink->runs.begin(), ink->runs.end(), s.y0 - y,
            [](const TextInk::Run& run, i64 row) { return run.y < row; });
        for (auto run = first; run != ink->runs.end(); ++run) {
            const i64 ry = y + i64(run->y);
            if (ry >= s.y1) break;
            const i64 xa = std::max(x + i64(run->x0), s.x0);
            const i64 xb = std::min(x + i64(run->x1), s.x1);
            if (xa < xb) fillPixels(s.row(ry) + s.ox + xa, xb - xa, fontRgb_);
        }
        return;
    }
    QPainter painter(image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.translate(offset_);
    painter.setClipRect(QRect(int(s.x0), int(s.y0), int(s.x1 - s.x0), int(s.y1 - s.y0)));
    painter.setFont(textFont);
    painter.setPen(QColor::fromRgb(fontRgb_));
    painter.drawText(QPoint(x, y + metrics->ascent()), text);
}

}  // namespace veltrona
