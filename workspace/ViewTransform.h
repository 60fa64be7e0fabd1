// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace veltrona {

/// Board units per scroll-bar position.
inline constexpr int kScrollStep = 160;
/// Scroll bar range is 0 .. kScrollMax.
inline constexpr int kScrollMax = 100;
/// The largest zoom factor. Past it a board unit is more than a pad across on a large screen,
/// and the pixel products would leave even the 16-bit board's useful range.
inline constexpr int kMaxZoom = 20;

/// How the work space shows the board: zoom -1 is half size (one pixel per two board units),
/// 1, 2, 3 ... are pixels per board unit. The origin is a pixel offset; it is held wider than
/// 16 bits so that far scroll positions at high zoom are simply off-screen, never wrapped
/// back onto the work space.
struct ViewState {
    int16_t zoom = 1;     ///< Guaranteed to be -1 or 1 .. kMaxZoom.
    int32_t originX = 0;  ///< Pixels added to the scaled x coordinate.
    int32_t originY = 0;

    bool halfSize() const noexcept { return zoom < 0; }
};

/// A board coordinate to a work-space pixel: zoom * X + origin, or X taken as unsigned,
/// halved, plus origin at half size. Computed wide: every result that fits in 16 bits is the
/// 16-bit one, anything beyond lies off the work space.
int32_t BoardToPixelX(const ViewState& view, int16_t x) noexcept;
int32_t BoardToPixelY(const ViewState& view, int16_t y) noexcept;

/// A board length (width, radius) in pixels: times zoom, or halved (as unsigned) at half size.
int32_t BoardLengthToPixels(const ViewState& view, int32_t length) noexcept;

/// A work-space pixel (>= 0) back to a board coordinate: px div zoom - origin div zoom, each
/// division truncating; at half size 2 px - 2 origin; kept to 16 bits.
int16_t PixelToBoardX(const ViewState& view, int32_t px) noexcept;
int16_t PixelToBoardY(const ViewState& view, int32_t py) noexcept;

/// Snaps a pixel coordinate to the pointer's step of 2 * |zoom| pixels: p taken as unsigned
/// 16-bit, (p div s) * s with s = 2 * zoom (-2 at half size), kept to 16 bits.
int16_t SnapToStep(const ViewState& view, int32_t p) noexcept;

/// The origin for a scroll-bar position p: -(zoom * 160 * p), or -80 p at half size.
int32_t OriginForScrollPosition(const ViewState& view, int position) noexcept;

/// Zoom steps: +1 (half size goes to 1, at most kMaxZoom) and -1 (1 goes to half size).
int16_t ZoomedIn(int16_t zoom) noexcept;
int16_t ZoomedOut(int16_t zoom) noexcept;

}  // namespace veltrona
