// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "printing/PixelRuns.h"

namespace veltrona {

/// A rectangle of pixels, each set or not: row-major, one byte per pixel, non-zero = set.
struct PixelMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits;

    PixelMask() = default;
    PixelMask(int w, int h) : width(w), height(h), bits(static_cast<std::size_t>(w) * h, 0) {}
    bool at(int x, int y) const noexcept {
        return x >= 0 && y >= 0 && x < width && y < height &&
               bits[static_cast<std::size_t>(y) * width + x] != 0;
    }
    void set(int x, int y) noexcept { bits[static_cast<std::size_t>(y) * width + x] = 1; }
};

/// A corner of an outline in pixel-corner coordinates: (x, y) is the top-left corner of pixel
/// (x, y); y grows downwards.
struct OutlinePoint {
    double x = 0;
    double y = 0;
};

/// One closed boundary of the set pixels, the first point not repeated at the end. Outer
/// boundaries run clockwise on the y-down raster (the set pixels on their right), holes
/// counter-clockwise. `level` is the number of other boundaries that enclose it: 0 for the
/// outside of a set area that lies in no hole, 1 for its holes, 2 for areas inside those
/// holes, ... so even levels are set material and odd levels are holes in it.
struct OutlineLoop {
    std::vector<OutlinePoint> points;
    int level = 0;
};

/// How far a corner is cut back where two set pixels touch only diagonally, in pixels.
inline constexpr double kSaddleCut = 0.04;

/// The exact pixel-edge boundaries of the set pixels: every edge between a set and an unset
/// pixel (outside the mask counts as unset) belongs to exactly one loop, and only the corners
/// are kept. Set pixels are 4-connected: two set pixels that touch only at a corner belong to
/// different areas, and each loop cuts its own pixel's corner there by kSaddleCut, so no two
/// loops, and no loop with itself, share a point. Filling the even-level loops and clearing
/// the odd-level ones, level by level, gives back exactly the set pixels (up to those cuts).
/// Loops come in the order of their first (topmost, then leftmost) top edge, each starting
/// at the left end of that edge.
std::vector<OutlineLoop> TracePixelOutlines(const PixelMask& mask);
/// The same boundaries of the set pixels of runs, at a cost by the runs and the boundaries'
/// corners rather than by the pixels.
std::vector<OutlineLoop> TraceRunOutlines(const PixelRuns& runs);

}  // namespace veltrona
