// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/ReferenceCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace veltrona::reference {
namespace {

using i64 = int64_t;
using i128 = __int128;
using u128 = unsigned __int128;

constexpr QRgb kColourBits = 0x00FFFFFFu;
/// A dashed one-pixel pen: 18 pixels drawn, then a gap of 6 left as they are.
constexpr i64 kDashDrawn = 18;
constexpr i64 kDashGap = 6;

QRgb opaque(Color color) {
    return ResolveColor(color) | 0xFF000000u;
}

// -------------------------------------------------------------------------------------------
// Exact arithmetic. Doubled offsets between int points take up to 34 bits and their squares up
// to 68; a squared cross product, or a squared width times a squared length, takes more than
// 128, so products of two squares are compared as 256-bit numbers.

struct Unsigned256 {
    u128 high;
    u128 low;
};

Unsigned256 product(u128 a, u128 b) {
    const u128 half = ~uint64_t(0);
    const u128 a0 = a & half, a1 = a >> 64, b0 = b & half, b1 = b >> 64;
    const u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u128 middle = (p00 >> 64) + (p01 & half) + (p10 & half);  // below 3 * 2^64
    return {p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64), (middle << 64) | (p00 & half)};
}

Unsigned256 sum(Unsigned256 a, Unsigned256 b) {
    const u128 low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1 : 0), low};
}

bool atMost(Unsigned256 a, Unsigned256 b) {
    return a.high != b.high ? a.high < b.high : a.low <= b.low;
}

u128 magnitude(i128 v) {
    return v < 0 ? u128(0) - u128(v) : u128(v);
}

/// v^2 for |v| < 2^64.
u128 squared(i128 v) {
    return magnitude(v) * magnitude(v);
}

// -------------------------------------------------------------------------------------------
// Boxes of pixels.

/// The pixels [l, r) x [t, b); empty unless l < r and t < b.
struct Box {
    i64 l, t, r, b;

    static Box fromCorners(i64 x1, i64 y1, i64 x2, i64 y2) {
        return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    }
    static Box of(const QRect& area) {
        return {area.left(), area.top(), i64(area.left()) + area.width(),
                i64(area.top()) + area.height()};
    }
    bool empty() const { return l >= r || t >= b; }
    bool holds(i64 x, i64 y) const { return x >= l && x < r && y >= t && y < b; }
    Box inset(i64 n) const { return {l + n, t + n, r - n, b - n}; }
    Box meet(const Box& o) const {
        return {std::max(l, o.l), std::max(t, o.t), std::min(r, o.r), std::min(b, o.b)};
    }
};

/// Calls visit(x, y) for every pixel of the box, row by row.
template <typename Visit>
void forEachPixel(const Box& box, Visit&& visit) {
    for (i64 y = box.t; y < box.b; ++y) {
        for (i64 x = box.l; x < box.r; ++x) visit(x, y);
    }
}

// -------------------------------------------------------------------------------------------
// The rules, pixel by pixel.

/// The pixels whose centres lie within w / 2 of a segment. Its ends are kept in doubled
/// coordinates, where pixel centres are odd, so that a centre is covered when it lies within
/// w of the segment in doubled units. The nearest point of the segment is an end where the
/// centre's projection on the segment's line falls outside the segment, else the foot of the
/// perpendicular.
class Stroke {
public:
    Stroke(i64 ax, i64 ay, i64 bx, i64 by, i64 w)
        : ax_(ax), ay_(ay), bx_(bx), by_(by), dx_(bx - ax), dy_(by - ay), w_(w),
          length_(squared(dx_) + squared(dy_)),
          roughLength_(double(dx_) * double(dx_) + double(dy_) * double(dy_)),
          roughNorm_(std::sqrt(roughLength_)) {}

    bool covers(i64 x, i64 y) const {
        const i64 px = 2 * x + 1, py = 2 * y + 1;
        const i64 ex = px - ax_, ey = py - ay_;
        // Floating point decides for the centres a pixel or more from the stroke's edge: its
        // error is below 2^-16 of a pixel for any int ends (their doubled offsets are exact
        // doubles). The rest are decided exactly.
        const double along = double(ex) * double(dx_) + double(ey) * double(dy_);
        double distance;
        if (roughLength_ == 0 || along <= 0) {
            distance = std::hypot(double(ex), double(ey));
        } else if (along >= roughLength_) {
            distance = std::hypot(double(px - bx_), double(py - by_));
        } else {
            distance = std::abs(double(dx_) * double(ey) - double(dy_) * double(ex)) / roughNorm_;
        }
        if (distance >= double(w_) + 2) return false;
        if (distance <= double(w_) - 2) return true;
        return exactlyCovers(px, py, ex, ey);
    }

private:
    bool exactlyCovers(i64 px, i64 py, i64 ex, i64 ey) const {
        const u128 reach = squared(w_);
        const i128 along = i128(ex) * dx_ + i128(ey) * dy_;  // |d| times the projection's place
        if (length_ == 0 || along <= 0) return squared(ex) + squared(ey) <= reach;
        if (along >= i128(length_)) return squared(px - bx_) + squared(py - by_) <= reach;
        // The perpendicular distance is |cross(d, e)| / |d|.
        const u128 cross = magnitude(i128(dx_) * ey - i128(dy_) * ex);
        return atMost(product(cross, cross), product(reach, length_));
    }

    i64 ax_, ay_, bx_, by_;
    i64 dx_, dy_;  ///< b - a.
    i64 w_;
    u128 length_;  ///< |b - a|^2.
    double roughLength_, roughNorm_;  ///< |b - a|^2 and |b - a| in floating point.
};

/// The index along a box's perimeter of a pixel of its edge, walked clockwise from the
/// top-left pixel: the top row rightwards, the right column downwards, the bottom row
/// leftwards, the left column upwards, each pixel once.
i64 perimeterIndex(const Box& box, i64 x, i64 y) {
    const i64 w = box.r - box.l, h = box.b - box.t;
    if (y == box.t) return x - box.l;
    if (x == box.r - 1) return w + (y - box.t - 1);
    if (y == box.b - 1) return w + (h - 1) + (box.r - 2 - x);
    return w + (h - 1) + (w - 1) + (box.b - 2 - y);
}

/// The pixels whose centres lie inside or on the ellipse inscribed in a box: with a centre's
/// doubled offsets (ex, ey) from the box's centre and the box's width w and height h,
/// (ex / w)^2 + (ey / h)^2 <= 1, that is ex^2 h^2 + ey^2 w^2 <= w^2 h^2.
class Ellipse {
public:
    explicit Ellipse(const Box& box)
        : box_(box), w_(box.r - box.l), h_(box.b - box.t), w2_(squared(w_)), h2_(squared(h_)) {}

    bool holds(i64 x, i64 y) const {
        if (box_.empty() || !box_.holds(x, y)) return false;  // nothing outside the box is
        const i64 ex = 2 * x + 1 - (box_.l + box_.r), ey = 2 * y + 1 - (box_.t + box_.b);
        // Floating point decides away from the edge: its error is below 10^-15 of the sum,
        // which is below 2 inside the box. Near the edge, exact integers.
        const double fx = double(ex) / double(w_), fy = double(ey) / double(h_);
        const double v = fx * fx + fy * fy;
        if (v < 1 - 1e-9) return true;
        if (v > 1 + 1e-9) return false;
        return atMost(sum(product(squared(ex), h2_), product(squared(ey), w2_)), product(w2_, h2_));
    }

private:
    Box box_;
    i64 w_, h_;
    u128 w2_, h2_;  ///< w^2 and h^2.
};

/// The outline and the fill of an ellipse drawn with a pen of width w, over a part of its box:
/// of the region (the pixels inside the ellipse), the outline is the one-pixel ring of the
/// pixels with a neighbour (left, right, above or below) outside the region and, for w >= 2,
/// every pixel outside the ellipse of the box inset by w; the fill is the rest.
class EllipseParts {
public:
    enum class Part { Outside, Outline, Fill };

    EllipseParts(const Box& box, i64 penWidth, const Box& part)
        : inner_(box.inset(penWidth)), wide_(penWidth >= 2),
          around_{part.l - 1, part.t - 1, part.r + 1, part.b + 1},
          columns_(around_.r - around_.l),
          inside_(size_t(columns_ * (around_.b - around_.t))) {
        // The region over the part and the pixels around it, each worked out once.
        const Ellipse ellipse(box);
        forEachPixel(around_, [&](i64 x, i64 y) { inside_[index(x, y)] = ellipse.holds(x, y) ? 1 : 0; });
    }

    /// The part of pixel (x, y) of the part of the box.
    Part at(i64 x, i64 y) const {
        if (!inside(x, y)) return Part::Outside;
        const bool ring = !(inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1));
        return ring || (wide_ && !inner_.holds(x, y)) ? Part::Outline : Part::Fill;
    }

private:
    size_t index(i64 x, i64 y) const { return size_t((y - around_.t) * columns_ + (x - around_.l)); }
    bool inside(i64 x, i64 y) const { return inside_[index(x, y)] != 0; }

    Ellipse inner_;
    bool wide_;
    Box around_;
    i64 columns_;
    std::vector<uint8_t> inside_;  ///< 1 for a pixel inside, a byte each (faster than bits).
};

/// A direction from an ellipse's centre in doubled coordinates, y pointing up, so that
/// counter-clockwise is as seen on the screen.
struct Direction {
    i64 x, y;

    bool zero() const { return x == 0 && y == 0; }
};

i128 cross(Direction a, Direction b) {
    return i128(a.x) * b.y - i128(a.y) * b.x;
}

bool sameRay(Direction a, Direction b) {
    return cross(a, b) == 0 && i128(a.x) * b.x + i128(a.y) * b.y > 0;
}

/// Whether a's angle counter-clockwise from the positive x axis, in [0, 2 pi), is at most b's.
bool angleAtMost(Direction a, Direction b) {
    auto lowerHalf = [](Direction d) { return d.y < 0 || (d.y == 0 && d.x < 0); };  // [pi, 2 pi)
    if (sameRay(a, b)) return true;
    if (lowerHalf(a) != lowerHalf(b)) return lowerHalf(b);
    return cross(a, b) > 0;
}

/// Whether direction p lies from the start ray counter-clockwise to the end ray, both included.
/// A zero start or end is the ray to the right; the centre itself lies on every ray.
bool inSweep(Direction start, Direction end, Direction p) {
    if (start.zero()) start = {1, 0};
    if (end.zero()) end = {1, 0};
    if (p.zero() || sameRay(start, end)) return true;
    if (angleAtMost(start, end)) return angleAtMost(start, p) && angleAtMost(p, end);
    return angleAtMost(start, p) || angleAtMost(p, end);  // the sweep passes the x axis
}

}  // namespace

// -------------------------------------------------------------------------------------------

QRect ReferenceCanvas::begin() {
    if (image_->isNull()) return QRect();
    bits_ = image_->bits();
    stride_ = image_->bytesPerLine();
    return QRect(QPoint(0, 0), size_) & QRect(-offset_, image_->size());
}

void ReferenceCanvas::paint(int64_t x, int64_t y, Cover cover) {
    if (cover == Cover::Nothing) return;
    if (penMode_ == PenMode::Not) {
        at(x, y) ^= kColourBits;
    } else {
        at(x, y) = opaque(cover == Cover::Pen ? penColor_ : brushColor_);
    }
}

void ReferenceCanvas::line(int x1, int y1, int x2, int y2) {
    const QRect area = begin();
    if (area.isEmpty()) return;
    if (penWidth_ >= 2) {
        // Odd widths join the pixel centres, even widths the points themselves.
        const i64 w = penWidth_, odd = w % 2;
        const i64 ax = 2 * i64(x1) + odd, ay = 2 * i64(y1) + odd;
        const i64 bx = 2 * i64(x2) + odd, by = 2 * i64(y2) + odd;
        const Box ends = Box::fromCorners(x1, y1, x2, y2);
        const Box reach{ends.l - w, ends.t - w, ends.r + w + 1, ends.b + w + 1};
        const Stroke stroke(ax, ay, bx, by, w);
        forEachPixel(reach.meet(Box::of(area)), [&](i64 x, i64 y) {
            if (stroke.covers(x, y)) paint(x, y, Cover::Pen);
        });
        return;
    }
    // One pixel wide: pixel i (0 <= i < n, n the longer of the two extents) lies i steps along
    // the major axis, so each column (or row) of the clip holds at most one of them.
    const i64 dx = i64(x2) - x1, dy = i64(y2) - y1;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const i64 n = alongX ? std::abs(dx) : std::abs(dy);
    const i64 minor = alongX ? std::abs(dy) : std::abs(dx);
    const i64 forward = (alongX ? dx : dy) < 0 ? -1 : 1;
    const i64 sideways = (alongX ? dy : dx) < 0 ? -1 : 1;
    const i64 startAlong = alongX ? x1 : y1, startAcross = alongX ? y1 : x1;
    const Box clipBox = Box::of(area);
    for (i64 u = alongX ? clipBox.l : clipBox.t; u < (alongX ? clipBox.r : clipBox.b); ++u) {
        const i64 i = (u - startAlong) * forward;
        if (i < 0 || i >= n) continue;
        if (penStyle_ == PenStyle::Dash && i % (kDashDrawn + kDashGap) >= kDashDrawn) continue;
        // Across: i * minor / n to the nearest whole number, a half towards the start.
        const i128 scaled = i128(i) * minor;
        const i64 across = i64(scaled / n) + (2 * (scaled % n) > n ? 1 : 0);
        const i64 v = startAcross + sideways * across;
        const i64 x = alongX ? u : v, y = alongX ? v : u;
        if (clipBox.holds(x, y)) paint(x, y, Cover::Pen);
    }
}

void ReferenceCanvas::rectangle(int x1, int y1, int x2, int y2) {
    const Box box = Box::fromCorners(x1, y1, x2, y2);
    const i64 w = std::max(penWidth_, 1);
    const Box fill = box.inset(w);
    const bool dashed = w == 1 && penStyle_ == PenStyle::Dash;
    const bool brush = brushStyle_ == BrushStyle::Solid;
    forEachPixel(box.meet(Box::of(begin())), [&](i64 x, i64 y) {
        if (fill.holds(x, y)) {
            paint(x, y, brush ? Cover::Brush : Cover::Nothing);
        } else if (!dashed || perimeterIndex(box, x, y) % (kDashDrawn + kDashGap) < kDashDrawn) {
            paint(x, y, Cover::Pen);
        }
    });
}

void ReferenceCanvas::ellipse(int x1, int y1, int x2, int y2) {
    const Box box = Box::fromCorners(x1, y1, x2, y2);
    const Box part = box.meet(Box::of(begin()));
    if (part.empty()) return;
    const EllipseParts parts(box, std::max(penWidth_, 1), part);
    const Cover fill = brushStyle_ == BrushStyle::Solid ? Cover::Brush : Cover::Nothing;
    forEachPixel(part, [&](i64 x, i64 y) {
        switch (parts.at(x, y)) {
            case EllipseParts::Part::Outside: break;
            case EllipseParts::Part::Outline: paint(x, y, Cover::Pen); break;
            case EllipseParts::Part::Fill: paint(x, y, fill); break;
        }
    });
}

void ReferenceCanvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const Box box = Box::fromCorners(x1, y1, x2, y2);
    const Box part = box.meet(Box::of(begin()));
    if (part.empty()) return;
    const EllipseParts parts(box, std::max(penWidth_, 1), part);
    // Directions from the centre ((l + r) / 2, (t + b) / 2), doubled.
    const i64 cx = box.l + box.r, cy = box.t + box.b;
    const Direction start{2 * i64(x3) - cx, cy - 2 * i64(y3)};
    const Direction end{2 * i64(x4) - cx, cy - 2 * i64(y4)};
    forEachPixel(part, [&](i64 x, i64 y) {
        if (parts.at(x, y) == EllipseParts::Part::Outline &&
            inSweep(start, end, Direction{2 * x + 1 - cx, cy - (2 * y + 1)})) {
            paint(x, y, Cover::Pen);
        }
    });
}

void ReferenceCanvas::floodFill(int x, int y, Color border) {
    const Box area = Box::of(begin());
    if (brushStyle_ != BrushStyle::Solid || !area.holds(x, y)) return;
    const QRgb stop = ResolveColor(border) & kColourBits;
    if ((at(x, y) & kColourBits) == stop) return;
    // Every pixel 4-connected to the seed through pixels not of the border colour, searched
    // breadth first over a map of the pixels seen; painting does not change which pixels
    // those are, so they are found first and painted after.
    const i64 columns = area.r - area.l;
    std::vector<uint8_t> seen(size_t(columns * (area.b - area.t)), 0);
    std::vector<std::pair<i64, i64>> found;
    auto reach = [&](i64 px, i64 py) {
        if (!area.holds(px, py)) return;
        const size_t index = size_t((py - area.t) * columns + (px - area.l));
        if (seen[index] != 0 || (at(px, py) & kColourBits) == stop) return;
        seen[index] = 1;
        found.emplace_back(px, py);
    };
    reach(x, y);
    for (size_t next = 0; next < found.size(); ++next) {
        const auto [px, py] = found[next];
        reach(px - 1, py);
        reach(px + 1, py);
        reach(px, py - 1);
        reach(px, py + 1);
    }
    const QRgb brush = opaque(brushColor_);  // whatever the pen mode
    for (const auto& [px, py] : found) at(px, py) = brush;
}

void ReferenceCanvas::textOut(int x, int y, const QString& text) {
    // The em height: round(points * 96 / 72) pixels, at most 8192; nothing below one point.
    const i64 pixels = fontPoints_ < 1 ? 0 : std::min<i64>(std::lround(fontPoints_ * 4.0 / 3.0), 8192);
    const QRect area = begin();
    if (pixels == 0 || text.isEmpty() || area.isEmpty()) return;
    QFont font;
    if (!fontName_.trimmed().isEmpty()) font.setFamily(fontName_);
    font.setPixelSize(int(pixels));
    font.setWeight((fontStyle_ & 1) != 0 ? QFont::Bold : QFont::Normal);
    font.setStyle((fontStyle_ & 2) != 0 ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline((fontStyle_ & 4) != 0);
    font.setStrikeOut((fontStyle_ & 8) != 0);
    font.setKerning(false);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    const Box cell{x, y, i64(x) + metrics.horizontalAdvance(text), i64(y) + metrics.height()};
    // No glyph reaches a million pixels beyond its cell; a text that far off the clip is not
    // drawn at all, which keeps QPainter's coordinates small.
    constexpr i64 kFar = 1 << 20;
    const Box clipBox = Box::of(area);
    if (cell.inset(-kFar).meet(clipBox).empty()) return;
    if (brushStyle_ == BrushStyle::Solid) {
        const QRgb brush = opaque(brushColor_);  // copying, whatever the pen mode
        forEachPixel(cell.meet(clipBox), [&](i64 px, i64 py) { at(px, py) = brush; });
    }
    // The glyphs alone, on a transparent picture of the clip, then copied in the font colour.
    QImage glyphs(area.size(), QImage::Format_ARGB32_Premultiplied);
    glyphs.fill(Qt::transparent);
    const QRgb ink = opaque(fontColor_);
    {
        QPainter painter(&glyphs);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(ink));
        painter.drawText(QPoint(x - area.left(), y - area.top() + metrics.ascent()), text);
    }
    forEachPixel(clipBox, [&](i64 px, i64 py) {
        const QRgb g = reinterpret_cast<const QRgb*>(glyphs.constScanLine(int(py - clipBox.t)))[px - clipBox.l];
        if (qAlpha(g) != 0) at(px, py) = ink;
    });
}

}  // namespace veltrona::reference
