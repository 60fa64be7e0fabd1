// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/Int16.h"

namespace veltrona {
namespace {

// Pins down the 16-bit arithmetic helpers at and around their limits.
TEST(Int16, WrapKeepsTheLow16Bits) {
    struct Case {
        int32_t in;
        int16_t out;
    };
    // Whole multiples of 65536 drop out: 100000 - 2 * 65536 = -31072.
    for (const Case& c : {Case{0, 0}, Case{32767, 32767}, Case{32768, -32768}, Case{65535, -1},
                          Case{65536, 0}, Case{-32769, 32767}, Case{-480, -480}, Case{100000, -31072}}) {
        EXPECT_EQ(Wrap16(c.in), c.out) << c.in;
    }
}

TEST(Int16, HalvingTakesTheValueAsUnsigned) {
    EXPECT_EQ(HalfUnsigned(100), 50);
    EXPECT_EQ(HalfUnsigned(5), 2);
    EXPECT_EQ(HalfUnsigned(-1), 32767);  // 65535 div 2
    EXPECT_EQ(HalfUnsigned(-5), 32765);  // 65531 div 2
    EXPECT_EQ(AsUnsigned16(-5), 65531);
}

// The negative cases tell truncation from flooring: -160 / 3 is -53.33, which flooring would make
// -54.
TEST(Int16, DivisionTruncatesTowardZero) {
    EXPECT_EQ(DivTrunc(-160, 3), -53);
    EXPECT_EQ(DivTrunc(160, 3), 53);
    EXPECT_EQ(DivTrunc(-640, 3), -213);
}

}  // namespace
}  // namespace veltrona
