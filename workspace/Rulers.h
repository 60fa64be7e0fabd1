// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

namespace veltrona {

struct Surface;
struct ViewState;

/// Draws the two position strips over their current sizes: button-face background, a tick
/// every 2 board units at the current zoom (one pixel apart at half size), longer ticks every
/// 10 units and a red top end every 40. The ticks are not shifted by the origin.
void DrawRulers(Surface& surface, const ViewState& view);

/// How the "mm" read-out writes a coordinate below 100 mm: with one decimal, or whole.
enum class MmPrecision { Tenths, Whole };

/// The read-out captions for a board position, both coordinates taken as unsigned 16-bit
/// values: "XxY" in 1/100 inch, and "XxY" in millimetres (1 unit = 0.254 mm) rounded half
/// up, with one decimal for a coordinate below 100 mm when the precision is Tenths
/// (150 x 150 units: "38.1x38.1"; 450 x 300: "114x76.2"), whole millimetres otherwise.
QString InchCaption(int16_t x, int16_t y);
QString MmCaption(int16_t x, int16_t y, MmPrecision precision = MmPrecision::Tenths);

}  // namespace veltrona
