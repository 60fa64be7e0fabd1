// SPDX-License-Identifier: GPL-3.0-or-later
// One-pixel and wide lines.
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/canvas/DashPattern.h"
#include "platform/canvas/Spans.h"

namespace veltrona {

using namespace canvas;

namespace {

// ---------------------------------------------------------------------------------------------
// One-pixel lines.

/// The pixels of the line from (x1, y1) towards (x2, y2), the last omitted: along the major
/// axis pixel i (0 <= i < n) steps i from the start; across it the offset is i * minor / n
/// rounded to nearest, halves rounded towards the start. The index range is clipped exactly
/// before the loop, so a line from far outside costs only its visible pixels. Kept out of
/// Canvas::line, so that its pixel loop has the processor's registers to itself.
[[gnu::noinline]] void thinLine(const Surface& s, const Ink& ink, i64 x1, i64 y1, i64 x2, i64 y2,
                                bool dashed) {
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

}  // namespace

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

}  // namespace veltrona
