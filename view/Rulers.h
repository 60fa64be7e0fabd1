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

/// The read-out captions for a board position: "XxY" in 1/100 inch and "X div 4 x Y div 4"
/// (the "mm" strip), both taken as unsigned 16-bit values.
QString InchCaption(int16_t x, int16_t y);
QString MmCaption(int16_t x, int16_t y);

}  // namespace veltrona
