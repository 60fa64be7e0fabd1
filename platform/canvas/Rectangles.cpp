// SPDX-License-Identifier: GPL-3.0-or-later
// Rectangles: solid and dashed outlines and their fills.
#include "platform/Canvas.h"

#include <algorithm>
#include <utility>

#include "platform/canvas/DashPattern.h"
#include "platform/canvas/Shape.h"
#include "platform/canvas/Spans.h"

namespace veltrona {

using namespace canvas;

namespace {

/// Paints a rectangle as paintShape paints a non-elliptic Shape of the box with pen width pw,
/// without the per-row shape arithmetic: a box no wider or higher than 2 pw is all outline;
/// otherwise the outline is the top and bottom bands of pw rows and, in the rows between, the
/// left and right bands of pw columns, and the fill (when there is a brush) lies inside them.
void paintBox(const Surface& s, const Box& box, i64 pw, const Ink& pen, const Ink* brush) {
    if (brush != nullptr && *brush == pen && !pen.invert) {
        // Outline and fill of one colour: the whole box in one colour, and in one run where
        // its rows lie end to end in the image (the box spans the image's width).
        const i64 xa = std::max(box.l, s.x0), xb = std::min(box.r, s.x1);
        const i64 ya = std::max(box.t, s.y0), yb = std::min(box.b, s.y1);
        if (xa >= xb || ya >= yb) return;
        const i64 n = xb - xa;
        if (n * i64(sizeof(QRgb)) == i64(s.bpl)) {
            fillPixels(s.row(ya) + s.ox + xa, n * (yb - ya), pen.rgb);
            return;
        }
        for (i64 y = ya; y < yb; ++y) fillPixels(s.row(y) + s.ox + xa, n, pen.rgb);
        return;
    }
    if (box.width() <= 2 * pw || box.height() <= 2 * pw) {
        for (i64 y = std::max(box.t, s.y0); y < std::min(box.b, s.y1); ++y) {
            s.span(y, box.l, box.r, pen);
        }
        return;
    }
    const i64 innerTop = box.t + pw, innerBottom = box.b - pw;
    for (i64 y = std::max(box.t, s.y0); y < std::min(innerTop, s.y1); ++y) {
        s.span(y, box.l, box.r, pen);
    }
    for (i64 y = std::max(innerBottom, s.y0); y < std::min(box.b, s.y1); ++y) {
        s.span(y, box.l, box.r, pen);
    }
    const i64 ya = std::max(innerTop, s.y0), yb = std::min(innerBottom, s.y1);
    if (ya >= yb) return;
    // The rows between the bands: the same three column ranges in every row, cut to the clip
    // once.
    auto cut = [&](i64 xa, i64 xb) { return std::pair{std::max(xa, s.x0), std::min(xb, s.x1)}; };
    const auto [la, lb] = cut(box.l, box.l + pw);
    const auto [fa, fb] = cut(box.l + pw, box.r - pw);
    const auto [ra, rb] = cut(box.r - pw, box.r);
    if (brush == nullptr && pw <= 4) {
        // An outline's sides a few pixels wide (a block ghost's are a thousand rows of one):
        // pixel by pixel down the rows, without a call for each side of each row.
        const i64 step = i64(s.bpl / qsizetype(sizeof(QRgb)));
        QRgb* row = s.row(ya) + s.ox;
        if (!pen.invert) {
            for (i64 y = ya; y < yb; ++y, row += step) {
                for (i64 x = la; x < lb; ++x) row[x] = pen.rgb;
                for (i64 x = ra; x < rb; ++x) row[x] = pen.rgb;
            }
            return;
        }
        for (i64 y = ya; y < yb; ++y, row += step) {
            for (i64 x = la; x < lb; ++x) pen.apply(row[x]);
            for (i64 x = ra; x < rb; ++x) pen.apply(row[x]);
        }
        return;
    }
    for (i64 y = ya; y < yb; ++y) {
        QRgb* row = s.row(y) + s.ox;
        if (la < lb) pen.apply(row + la, lb - la);
        if (brush != nullptr && fa < fb) brush->apply(row + fa, fb - fa);
        if (ra < rb) pen.apply(row + ra, rb - ra);
    }
}

// ---------------------------------------------------------------------------------------------
// Dashed one-pixel rectangle outlines: the perimeter walked clockwise from the top-left pixel,
// 18 pixels on and 6 off, each perimeter pixel once.

void dashedFrame(const Surface& s, const Box& box, const Ink& ink) {
    const i64 w = box.width(), h = box.height();
    auto on = [](i64 k) { return k % kDashPeriod < kDashOn; };
    // Top row, left to right: k = x - l.
    if (box.t >= s.y0 && box.t < s.y1) {
        for (i64 x = std::max(box.l, s.x0); x < std::min(box.r, s.x1); ++x) {
            if (on(x - box.l)) ink.apply(s.at(x, box.t));
        }
    }
    if (h < 2) return;
    // Right column, top to bottom below the top row.
    const i64 xr = box.r - 1;
    if (xr >= s.x0 && xr < s.x1) {
        for (i64 y = std::max(box.t + 1, s.y0); y < std::min(box.b, s.y1); ++y) {
            if (on(w + (y - box.t - 1))) ink.apply(s.at(xr, y));
        }
    }
    if (w < 2) return;
    // Bottom row, right to left left of the right column.
    const i64 yb = box.b - 1;
    const i64 kb = w + h - 1;
    if (yb >= s.y0 && yb < s.y1) {
        for (i64 x = std::min(box.r - 2, s.x1 - 1); x >= std::max(box.l, s.x0); --x) {
            if (on(kb + (box.r - 2 - x))) ink.apply(s.at(x, yb));
        }
    }
    // Left column, bottom to top between the two rows.
    const i64 kl = kb + w - 1;
    if (box.l >= s.x0 && box.l < s.x1) {
        for (i64 y = std::min(box.b - 2, s.y1 - 1); y >= std::max(box.t + 1, s.y0); --y) {
            if (on(kl + (box.b - 2 - y))) ink.apply(s.at(box.l, y));
        }
    }
}

}  // namespace

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
    const Box box(x1, y1, x2, y2);
    if (box.empty()) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const bool invert = inverting();
    const bool filled = brushStyle_ == BrushStyle::Solid;
    const Ink pen{invert, penInk()};
    const Ink brush{invert, brushInk()};
    const i64 pw = std::max(penWidth_, 1);
    if (filled || box.width() <= 4 * pw || box.height() <= 4 * pw) {
        noteChanged(box.l, box.t, box.r, box.b);
    } else {  // an outline only: its four sides
        noteChanged(box.l, box.t, box.r, box.t + pw);
        noteChanged(box.l, box.b - pw, box.r, box.b);
        noteChanged(box.l, box.t + pw, box.l + pw, box.b - pw);
        noteChanged(box.r - pw, box.t + pw, box.r, box.b - pw);
    }
    if (pw == 1 && penStyle_ == PenStyle::Dash) {
        dashedFrame(s, box, pen);
        if (filled && box.width() > 2 && box.height() > 2) {
            paintRegion(s, Shape(Box(box.l + 1, box.t + 1, box.r - 1, box.b - 1), false, 0), brush);
        }
        return;
    }
    if (invert && filled) {
        paintBox(s, box, std::max(box.width(), box.height()), pen, nullptr);
    } else {
        paintBox(s, box, pw, pen, filled ? &brush : nullptr);
    }
}

}  // namespace veltrona
