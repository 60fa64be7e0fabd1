// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The board's 16-bit integer arithmetic. Every wrap, halving and division that the
// board's formulas state goes through one of these, so call sites read like the formulas.
namespace veltrona {

/// Keeps the low 16 bits of v as a signed value (two's-complement wrap).
constexpr int16_t Wrap16(int32_t v) noexcept {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu));
}

/// The same 16 bits read as an unsigned number, 0 .. 65535.
constexpr uint16_t AsUnsigned16(int16_t v) noexcept { return static_cast<uint16_t>(v); }

/// The value taken as unsigned 16-bit, halved, rounding down (0 .. 32767).
constexpr int32_t HalfUnsigned(int16_t v) noexcept { return AsUnsigned16(v) / 2; }

/// Integer division truncating toward zero (-160 div 3 = -53). b must not be 0.
constexpr int32_t DivTrunc(int32_t a, int32_t b) noexcept { return a / b; }

}  // namespace veltrona
