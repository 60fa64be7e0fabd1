#pragma once

#include <QRgb>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltrona {

/// Scans of one row of 32-bit pixels for the first one that has, or has not, an RGB value
/// (the alpha byte ignored): the flood fill's and the raster tracer's row walks.

/// The first i in [from, to) whose pixel has (want) or has not (!want) the RGB value `key`;
/// `to` when there is none. Where SSE2 is there: four pixels a step, sixteen a step once the
/// stretch is long (a raster's or an open area's rows are mostly long stretches).
inline int64_t ScanRowRight(const QRgb* row, int64_t from, int64_t to, QRgb key, bool want) {
    constexpr QRgb kRgbMask = 0x00FFFFFFu;
    int64_t i = from;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(int(kRgbMask));
    const __m128i wanted = _mm_set1_epi32(int(key));
    const auto equal = [&](int64_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at));
        return _mm_cmpeq_epi32(_mm_and_si128(v, mask), wanted);
    };
    const int flip4 = want ? 0 : 0xF;
    // The first sixteen four at a time: a short stretch (a row among obstacles) ends there.
    for (int k = 0; k < 4 && i + 4 <= to; ++k, i += 4) {
        const int bits = _mm_movemask_ps(_mm_castsi128_ps(equal(i))) ^ flip4;
        if (bits != 0) return i + __builtin_ctz(unsigned(bits));
    }
    const int flip16 = want ? 0 : 0xFFFF;
    for (; i + 16 <= to; i += 16) {
        const __m128i a = equal(i), b = equal(i + 4), c = equal(i + 8), d = equal(i + 12);
        const int bits = _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
        if ((bits ^ flip16) != 0) break;
    }
    for (; i + 4 <= to; i += 4) {
        const int bits = _mm_movemask_ps(_mm_castsi128_ps(equal(i))) ^ flip4;
        if (bits != 0) return i + __builtin_ctz(unsigned(bits));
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
    const __m128i mask = _mm_set1_epi32(int(kRgbMask));
    const __m128i wanted = _mm_set1_epi32(int(key));
    const int flip = want ? 0 : 0xF;
    for (; i - 3 >= lo; i -= 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i - 3));
        const __m128i eq = _mm_cmpeq_epi32(_mm_and_si128(v, mask), wanted);
        const int bits = _mm_movemask_ps(_mm_castsi128_ps(eq)) ^ flip;
        if (bits != 0) return i - 3 + (31 - __builtin_clz(unsigned(bits)));
    }
#endif
    for (; i >= lo; --i) {
        if (((row[i] & kRgbMask) == key) == want) return i;
    }
    return lo - 1;
}

}  // namespace veltrona
