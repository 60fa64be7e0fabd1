// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrona {

/// Scans of one row of 32-bit pixels for the first one that has, or has not, an RGB value
/// (the alpha byte ignored): the flood fill's and the raster tracer's row walks.

#if defined(__SSE2__)
/// Tells, for four pixels at once, which have (want) or have not (!want) an RGB value.
class FourPixelTest {
public:
    FourPixelTest(QRgb key, bool want)
        : mask_(_mm_set1_epi32(0x00FFFFFF)), key_(_mm_set1_epi32(int(key))), flip_(want ? 0 : 0xF) {}
    /// The four pixels from p on: the equal ones' compare lanes (all bits set), unflipped.
    __m128i equal(const QRgb* p) const {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return _mm_cmpeq_epi32(_mm_and_si128(v, mask_), key_);
    }
    /// Bit k set where pixel p[k] is one looked for.
    int found(const QRgb* p) const { return _mm_movemask_ps(_mm_castsi128_ps(equal(p))) ^ flip_; }
    /// Whether none of the sixteen pixels from p on is one looked for.
    bool noneOfSixteen(const QRgb* p) const {
        const __m128i a = equal(p), b = equal(p + 4), c = equal(p + 8), d = equal(p + 12);
        const int bits = _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
        return (bits ^ (flip_ != 0 ? 0xFFFF : 0)) == 0;
    }

private:
    __m128i mask_, key_;
    int flip_;
};
#endif

/// The first i in [from, to) whose pixel has (want) or has not (!want) the RGB value `key`;
/// `to` when there is none. Where SSE2 is there: four pixels a step, sixteen a step once the
/// stretch is long (a raster's or an open area's rows are mostly long stretches).
inline int64_t ScanRowRight(const QRgb* row, int64_t from, int64_t to, QRgb key, bool want) {
    constexpr QRgb kRgbMask = 0x00FFFFFFu;
    int64_t i = from;
#if defined(__SSE2__)
    const FourPixelTest test(key, want);
    // The first sixteen four at a time: a short stretch (a row among obstacles) ends there.
    for (int k = 0; k < 4 && i + 4 <= to; ++k, i += 4) {
        if (const int bits = test.found(row + i); bits != 0) return i + __builtin_ctz(unsigned(bits));
    }
    while (i + 16 <= to && test.noneOfSixteen(row + i)) i += 16;
    for (; i + 4 <= to; i += 4) {
        if (const int bits = test.found(row + i); bits != 0) return i + __builtin_ctz(unsigned(bits));
    }
#endif
    for (; i < to; ++i) {
        if (((row[i] & kRgbMask) == key) == want) return i;
    }
    return to;
}

/// The same from `from` down to `lo` (both included), four pixels a step; lo - 1 when there
/// is none.
inline int64_t ScanRowLeft(const QRgb* row, int64_t from, int64_t lo, QRgb key, bool want) {
    constexpr QRgb kRgbMask = 0x00FFFFFFu;
    int64_t i = from;
#if defined(__SSE2__)
    const FourPixelTest test(key, want);
    for (; i - 3 >= lo; i -= 4) {
        if (const int bits = test.found(row + i - 3); bits != 0) {
            return i - 3 + (31 - __builtin_clz(unsigned(bits)));
        }
    }
#endif
    for (; i >= lo; --i) {
        if (((row[i] & kRgbMask) == key) == want) return i;
    }
    return lo - 1;
}

}  // namespace veltrona
