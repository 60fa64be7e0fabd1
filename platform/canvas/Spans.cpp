// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/canvas/Spans.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/Canvas.h"

namespace veltrona {
namespace canvas {

#if defined(__SSE2__)
// Both take n >= 8 (see Spans.h).
__attribute__((target("avx2"))) void fillPixelsAvx2(QRgb* p, i64 n, QRgb v) {
    const __m256i x = _mm256_set1_epi32(int(v));
    QRgb* const end = p + n;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x);
    // Rounds p + 32 bytes down to a 32-byte boundary, so q lies 1 to 8 pixels past p, inside what
    // the first store covered. For p at 0x1004, q is 0x1020, 7 pixels on.
    QRgb* q = reinterpret_cast<QRgb*>((reinterpret_cast<uintptr_t>(p) + 32) & ~uintptr_t(31));
    for (; end - q >= 32; q += 32) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(q), x);
        _mm256_store_si256(reinterpret_cast<__m256i*>(q + 8), x);
        _mm256_store_si256(reinterpret_cast<__m256i*>(q + 16), x);
        _mm256_store_si256(reinterpret_cast<__m256i*>(q + 24), x);
    }
    for (; end - q >= 8; q += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(q), x);
    // Fewer than 8 pixels are left here. The store ends exactly at end, and n >= 8 keeps it from
    // starting before p.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 8), x);
}

void fillPixelsSse2(QRgb* p, i64 n, QRgb v) {
    const __m128i x = _mm_set1_epi32(int(v));
    QRgb* const end = p + n;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
    // The same step for 16 bytes: q is 1 to 4 pixels past p.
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

#endif

namespace {
#if defined(__SSE2__)
// Must stay above useAvx2, which copies it: dynamic initialisation within a file follows the order
// of definition.
const bool hasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#else
constexpr bool hasAvx2 = false;
#endif
}  // namespace

std::atomic<bool> useAvx2{hasAvx2};

}  // namespace canvas

void SetCanvasAvx2Allowed(bool allowed) {
    // Allowing AVX2 cannot turn it on where the processor lacks it. Relaxed order is enough, as
    // both versions write the same pixels.
    canvas::useAvx2.store(allowed && canvas::hasAvx2, std::memory_order_relaxed);
}

}  // namespace veltrona
