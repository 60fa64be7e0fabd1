// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace veltrona::canvas {

/// A dashed one-pixel pen: 18 pixels on, then 6 off, counted from the first pixel of a line or
/// the top-left pixel of a rectangle's outline.
constexpr int64_t kDashOn = 18;
constexpr int64_t kDashPeriod = 24;

}  // namespace veltrona::canvas
