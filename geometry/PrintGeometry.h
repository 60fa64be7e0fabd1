// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "platform/Color.h"

namespace veltrona {

class Canvas;

/// Board units between the board outline and the edge of a printed picture or an exported
/// page, on every side: the outline's top-left corner is at (2, 2) units of the output.
inline constexpr int kBoardMargin = 2;
/// The length of each arm of a corner mark: dots of the output (pixels on the work space).
inline constexpr int kCornerMarkLength = 40;
/// The stroke width of the corner marks: board units on a print (scaled with it), pixels on
/// the work space.
inline constexpr int kCornerMarkWidth = 3;

/// One arm of a corner mark, from its corner (x1, y1) along an edge of the box.
template <typename T>
struct CornerMarkStroke {
    T x1, y1, x2, y2;
};

/// The eight arms of the corner marks of the box from (left, top) to (right, bottom), each
/// `length` long and pointing into the box, in the order they are drawn: the top-left corner
/// (right, then down), the bottom-left (right, then up), the top-right (left, then down), the
/// bottom-right (left, then up).
template <typename T>
constexpr std::array<CornerMarkStroke<T>, 8> CornerMarkStrokes(T left, T top, T right, T bottom,
                                                               T length) noexcept {
    const T n = length;
    return {{{left, top, left + n, top},
             {left, top, left, top + n},
             {left, bottom, left + n, bottom},
             {left, bottom, left, bottom - n},
             {right, top, right - n, top},
             {right, top, right, top + n},
             {right, bottom, right - n, bottom},
             {right, bottom, right, bottom - n}}};
}

/// Draws the eight arms (CornerMarkStrokes, kCornerMarkLength long) on the canvas as lines of
/// `penWidth` pixels in `color`, pen and brush; the pen width is 1 afterwards.
void DrawCornerMarks(Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     int32_t penWidth, Color color);

}  // namespace veltrona
