// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The region of a box, rectangular or elliptic, row by row, as the canvas's rectangles,
// ellipses, arcs and text boxes cover it.

#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "platform/canvas/Spans.h"

namespace veltrona::canvas {

/// A box [l, r) x [t, b) from two corners in any order.
struct Box {
    i64 l, t, r, b;
    Box(i64 x1, i64 y1, i64 x2, i64 y2)
        : l(std::min(x1, x2)), t(std::min(y1, y2)), r(std::max(x1, x2)), b(std::max(y1, y2)) {}
    i64 width() const { return r - l; }
    i64 height() const { return b - t; }
    bool empty() const { return l >= r || t >= b; }
};

/// Half-extent of row dy2 of the ellipse inscribed in a box of width w and height h, in
/// doubled coordinates centred on the box centre: the largest m of the parity of w + 1 with
/// (m / w)^2 + (dy2 / h)^2 <= 1, i.e. the row covers the pixels whose doubled centre offset
/// lies in [-m, m]; -1 when the row is empty. Exact (128-bit) for every int box.
i64 ellipseHalf(i64 w, i64 h, i64 dy2);

/// ellipseHalf(w, h, dy2) for dy2, dy2 + 2, dy2 + 4, ... in turn, each row's found from the
/// last one's by exact integer steps instead of afresh. With F(m) = w^2 (h^2 - dy2^2) - h^2 m^2
/// the half-extent is the largest m of its parity, at most w, with F(m) >= 0; moving dy2 or m
/// on by 2 changes F by w^2 (4 dy2 + 4) or h^2 (4 m + 4). A row whose extent lies more than a
/// few steps from the last one's (near the top and bottom of a flat ellipse) is found afresh.
/// For w and h from 1 to kMaxSide and |dy2| up to 2 kMaxSide, where F and its steps fit Wide:
/// 2^30 for 128 bits, 2^14 for 64 bits (the faster, for the boxes of the screen).
template <typename Wide>
class EllipseRows {
public:
    static constexpr i64 kMaxSide = std::is_same_v<Wide, i128> ? i64(1) << 30 : i64(1) << 14;

    EllipseRows(i64 w, i64 h, i64 dy2)
        : w_(w), h_(h), ww_(w * w), hh_(h * h), lowest_((w + 1) & 1), dy2_(dy2) {
        reset();
    }

    /// ellipseHalf(w, h, dy2) of the current row.
    i64 half() const { return (std::abs(dy2_) < h_ && f_ >= 0) ? m_ : -1; }

    /// On to the next row, dy2 + 2.
    void next() {
        f_ -= Wide(ww_) * (4 * dy2_ + 4);
        dy2_ += 2;
        if (std::abs(dy2_) >= h_) return;  // an empty row; m_ and f_ stay consistent
        int steps = 0;
        while (m_ + 2 <= w_) {
            const Wide g = f_ - Wide(hh_) * (4 * m_ + 4);
            if (g < 0) break;
            f_ = g;
            m_ += 2;
            if (++steps > kMaxSteps) return reset();
        }
        while (f_ < 0 && m_ - 2 >= lowest_) {
            f_ += Wide(hh_) * (4 * m_ - 4);
            m_ -= 2;
            if (++steps > kMaxSteps) return reset();
        }
    }

private:
    static constexpr int kMaxSteps = 16;

    void reset() {
        const i64 m = std::abs(dy2_) < h_ ? ellipseHalf(w_, h_, dy2_) : -1;
        m_ = m < 0 ? lowest_ : m;
        f_ = Wide(ww_) * (Wide(hh_) - Wide(dy2_) * dy2_) - Wide(hh_) * (Wide(m_) * m_);
    }

    i64 w_, h_, ww_, hh_;
    i64 lowest_;  ///< The smallest m of the row extents' parity: 0 for odd w, 1 for even w.
    i64 dy2_;
    i64 m_;   ///< Guaranteed >= lowest_, of its parity, and at most w_.
    Wide f_;  ///< Guaranteed F(m_) of row dy2_.
};

/// A region symmetric about the box centre, one span per row: row y covers the pixels x with
/// |2x + 1 - (l + r)| <= m(y). The outline of pen width pw is the region less its fill: the
/// region inset by pw, cut further to the pixels whose four neighbours all lie in the region,
/// so that the outline is closed (a 4-connected flood fill never leaks through it).
class Shape {
public:
    Shape(const Box& box, bool elliptic, i64 pw) : box_(box), elliptic_(elliptic), pw_(pw) {}

    i64 centre2() const { return box_.l + box_.r; }

    /// Half-extent m of the whole region in row y.
    i64 outer(i64 y) const {
        if (y < box_.t || y >= box_.b) return -1;
        if (!elliptic_) return box_.width() - 1;
        return ellipseHalf(box_.width(), box_.height(), 2 * y + 1 - (box_.t + box_.b));
    }

    /// Half-extent of the fill in row y, given the outer extents of rows y - 1, y, y + 1.
    i64 inner(i64 y, i64 above, i64 here, i64 below) const {
        const i64 iw = box_.width() - 2 * pw_;
        const i64 ih = box_.height() - 2 * pw_;
        if (iw <= 0 || ih <= 0) return -1;
        i64 m;
        if (pw_ <= 1) {
            m = here;  // one pixel wide: the boundary pixels alone
        } else if (elliptic_) {
            m = ellipseHalf(iw, ih, 2 * y + 1 - (box_.t + box_.b));
        } else {
            m = (y >= box_.t + pw_ && y < box_.b - pw_) ? iw - 1 : -1;
        }
        m = std::min({m, here - 2, above, below});
        return m < 0 ? -1 : m;
    }

    /// Calls f(y, outerHalf, innerHalf) for every row of the box inside [ya, yb), as outer
    /// and inner give them: for an ellipse up to 2^30 wide and high each row's extents are
    /// stepped from the last row's.
    template <typename F>
    void rows(i64 ya, i64 yb, F&& f) const {
        ya = std::max(ya, box_.t);
        yb = std::min(yb, box_.b);
        if (ya >= yb) return;
        if (elliptic_) {
            const i64 side = std::max(box_.width(), box_.height());
            if (side <= EllipseRows<i64>::kMaxSide) return steppedRows<i64>(ya, yb, f);
            if (side <= EllipseRows<i128>::kMaxSide) return steppedRows<i128>(ya, yb, f);
        }
        i64 above = outer(ya - 1);
        i64 here = outer(ya);
        for (i64 y = ya; y < yb; ++y) {
            const i64 below = outer(y + 1);
            f(y, here, inner(y, above, here, below));
            above = here;
            here = below;
        }
    }

    /// The pixel range [xa, xb) of half-extent m (m >= 0).
    i64 left(i64 m) const { return (centre2() - m - 1) / 2; }
    i64 right(i64 m) const { return (centre2() + m + 1) / 2; }

private:
    /// rows of an ellipse from ya to yb (inside the box), with EllipseRows<Wide>.
    template <typename Wide, typename F>
    void steppedRows(i64 ya, i64 yb, F& f) const {
        const i64 w = box_.width(), h = box_.height();
        const i64 iw = w - 2 * pw_, ih = h - 2 * pw_;
        const bool hasInner = iw > 0 && ih > 0;
        const bool innerEllipse = hasInner && pw_ > 1;
        // Doubled row offsets from the centre: row y has 2y + 1 - (t + b).
        const i64 dy2 = 2 * ya + 1 - (box_.t + box_.b);
        EllipseRows<Wide> outerRows(w, h, dy2 - 2);  // from row ya - 1
        EllipseRows<Wide> innerRows(innerEllipse ? iw : 1, innerEllipse ? ih : 1, dy2);
        i64 above = outerRows.half();
        outerRows.next();
        i64 here = outerRows.half();
        for (i64 y = ya; y < yb; ++y) {
            outerRows.next();
            const i64 below = outerRows.half();
            i64 in = -1;
            if (hasInner) {
                const i64 m =
                    std::min({innerEllipse ? innerRows.half() : here, here - 2, above, below});
                in = m < 0 ? -1 : m;
                if (innerEllipse) innerRows.next();
            }
            f(y, here, in);
            above = here;
            here = below;
        }
    }

    Box box_;
    bool elliptic_;
    i64 pw_;
};

/// Paints a shape: the outline with the pen ink, the fill (when there is a brush) with the
/// brush ink. Outline and fill are disjoint and lie end to end in each row, so with one ink
/// for both each row is one span.
void paintShape(const Surface& s, const Shape& shape, const Ink& pen, const Ink* brush);

/// Paints the whole region of a shape with one ink.
void paintRegion(const Surface& s, const Shape& shape, const Ink& ink);

}  // namespace veltrona::canvas
