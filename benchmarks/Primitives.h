// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The primitives that the Primitive/ figures draw with our canvas and the Reference/QPainter/
// ones with QPainter (not anti-aliased), on the same 1920 x 1080 work space.

#include <QPoint>

namespace veltrona::bench {

/// A long slanted line across the work space (wide lines and the one-pixel line).
inline constexpr QPoint kLineStart{200, 150};
inline constexpr QPoint kLineEnd{1700, 930};

/// A wide line whose box covers the work space's top-left corner but which lies wholly
/// outside it: the line x + y = -100, 70 pixels from the corner, 15 pixels wide.
inline constexpr QPoint kOffClipStart{-1100, 1000};
inline constexpr QPoint kOffClipEnd{1000, -1100};
inline constexpr int kOffClipWidth = 15;

/// The filled circle: radius 100 about the work space's middle.
inline constexpr QPoint kEllipseCentre{960, 540};
inline constexpr int kEllipseRadius = 100;

}  // namespace veltrona::bench
