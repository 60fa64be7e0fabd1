// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/canvas/Shape.h"

#include <cmath>

namespace veltrona::canvas {

i64 ellipseHalf(i64 w, i64 h, i64 dy2) {
    if (w <= 0 || h <= 0) return -1;
    const i64 ady = std::abs(dy2);
    if (ady >= h) return -1;
    // The ellipse condition multiplied through by (w h)^2, so that fits compares integers: m^2 h^2
    // <= w^2 (h^2 - dy2^2).
    const u128 q = u128(w) * u128(w) * (u128(h) * u128(h) - u128(ady) * u128(ady));
    auto fits = [&](i64 m) {
        const u128 mh = u128(m) * u128(h);
        return mh * mh <= q;
    };
    // A floating estimate, then exact steps to the true value (one or two at most).
    const double f = double(ady) / double(h);
    const double est = double(w) * std::sqrt(std::max(0.0, 1.0 - f * f));
    i64 m = est <= 0 ? 0 : std::min<i64>(w, static_cast<i64>(est));
    while (m < w && fits(m + 1)) ++m;
    while (m > 0 && !fits(m)) --m;
    // Brings m down to the parity of w + 1. For w = h = 4 and dy2 = 3, q is 112, so m = 2 fits
    // (64) and 3 does not (144); parity makes it 1, the two middle pixels. An m of 0 with even w
    // becomes -1, an empty row.
    if (((m - w - 1) & 1) != 0) --m;
    return m;
}

void paintShape(const Surface& s, const Shape& shape, const Ink& pen, const Ink* brush) {
    const bool oneInk = brush != nullptr && *brush == pen;
    shape.rows(s.y0, s.y1, [&](i64 y, i64 outer, i64 inner) {
        if (outer < 0) return;
        // A negative inner extent means the row is all outline.
        if (inner < 0 || oneInk) {
            s.span(y, shape.left(outer), shape.right(outer), pen);
            return;
        }
        s.span(y, shape.left(outer), shape.left(inner), pen);
        if (brush != nullptr) s.span(y, shape.left(inner), shape.right(inner), *brush);
        s.span(y, shape.right(inner), shape.right(outer), pen);
    });
}

void paintRegion(const Surface& s, const Shape& shape, const Ink& ink) {
    // The fill's extent is ignored, so the shape's pen width does not affect the result.
    shape.rows(s.y0, s.y1, [&](i64 y, i64 outer, i64) {
        if (outer >= 0) s.span(y, shape.left(outer), shape.right(outer), ink);
    });
}

}  // namespace veltrona::canvas
