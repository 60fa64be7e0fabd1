// SPDX-License-Identifier: GPL-3.0-or-later
// Ellipses and arcs.
#include "platform/Canvas.h"

#include <algorithm>

#include "platform/canvas/Shape.h"
#include "platform/canvas/Spans.h"

namespace veltrona {

using namespace canvas;

namespace {

struct Vec {
    i64 x, y;
};

i128 cross(Vec a, Vec b) {
    return i128(a.x) * b.y - i128(a.y) * b.x;
}
i128 dot(Vec a, Vec b) {
    return i128(a.x) * b.x + i128(a.y) * b.y;
}

/// The directions from the start ray counter-clockwise to the end ray, both included. The
/// vectors are in doubled coordinates with y pointing up, so counter-clockwise is as seen on
/// the screen. A zero vector counts as pointing right (east).
class Sweep {
public:
    Sweep(Vec start, Vec end) : s_(nonZero(start)), e_(nonZero(end)) {
        full_ = cross(s_, e_) == 0 && dot(s_, e_) > 0;
    }
    bool contains(Vec p) const {
        if (full_ || (p.x == 0 && p.y == 0)) return true;
        return !before(e_, p);
    }

private:
    static Vec nonZero(Vec v) { return (v.x == 0 && v.y == 0) ? Vec{1, 0} : v; }
    /// 0 for angles in [0, pi) from the start ray, 1 for [pi, 2 pi).
    int half(Vec v) const {
        const i128 c = cross(s_, v);
        return (c > 0 || (c == 0 && dot(s_, v) > 0)) ? 0 : 1;
    }
    bool before(Vec a, Vec b) const {
        const int ha = half(a), hb = half(b);
        if (ha != hb) return ha < hb;
        return cross(a, b) > 0;
    }

    Vec s_, e_;
    bool full_ = false;
};

}  // namespace

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
    const Box box(x1, y1, x2, y2);
    if (box.empty()) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const Shape shape(box, true, std::max(penWidth_, 1));
    const Ink pen{inverting(), penInk()};
    const Ink brush{pen.invert, brushInk()};
    if (brushStyle_ != BrushStyle::Solid) {
        paintShape(s, shape, pen, nullptr);
    } else if (pen.invert) {
        paintRegion(s, shape, pen);  // outline and fill, inverted once
    } else {
        paintShape(s, shape, pen, &brush);
    }
    noteChanged(box.l, box.t, box.r, box.b);
}

void Canvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const Box box(x1, y1, x2, y2);
    if (box.empty()) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const Ink pen{inverting(), penInk()};
    const Shape shape(box, true, std::max(penWidth_, 1));
    const i64 cx2 = box.l + box.r;
    const i64 cy2 = box.t + box.b;
    const Sweep sweep(Vec{2 * i64(x3) - cx2, cy2 - 2 * i64(y3)},
                      Vec{2 * i64(x4) - cx2, cy2 - 2 * i64(y4)});
    auto piece = [&](i64 y, i64 xa, i64 xb) {
        xa = std::max(xa, s.x0);
        xb = std::min(xb, s.x1);
        const i64 vy = cy2 - (2 * y + 1);
        for (i64 x = xa; x < xb; ++x) {
            if (sweep.contains(Vec{2 * x + 1 - cx2, vy})) pen.apply(s.at(x, y));
        }
    };
    shape.rows(s.y0, s.y1, [&](i64 y, i64 outer, i64 inner) {
        if (outer < 0) return;
        if (inner < 0) {
            piece(y, shape.left(outer), shape.right(outer));
        } else {
            piece(y, shape.left(outer), shape.left(inner));
            piece(y, shape.right(inner), shape.right(outer));
        }
    });
    noteChanged(box.l, box.t, box.r, box.b);
}

}  // namespace veltrona
