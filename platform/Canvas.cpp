#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace veltrona {
namespace {

// Every rasteriser below produces its coverage as disjoint horizontal spans (or single pixels
// that it visits once), so copy and "not" mode share one code path and "not" inverts each
// covered pixel exactly once. Coordinates are widened to 64 bits (128 bits where products of
// two coordinates are squared), so no input int overflows; every loop runs over the clip only.

using i64 = int64_t;
using i128 = __int128;
using u128 = unsigned __int128;

constexpr QRgb kRgbMask = 0x00FFFFFFu;
constexpr i64 kDashOn = 18;
constexpr i64 kDashPeriod = 24;
constexpr i64 kMaxFontPixels = 8192;

/// What an operation does to each covered pixel: set it to a colour, or invert it.
struct Ink {
    bool invert;
    QRgb rgb;

    void apply(QRgb* p, i64 n) const {
        if (invert) {
            for (i64 i = 0; i < n; ++i) p[i] ^= kRgbMask;
        } else {
            std::fill_n(p, n, rgb);
        }
    }
    void apply(QRgb& p) const { p = invert ? (p ^ kRgbMask) : rgb; }
};

/// The canvas's pixels for one operation: the image's bits fetched once, and the clip in
/// canvas points, [x0, x1) x [y0, y1), recomputed against the image's current size.
struct Surface {
    uchar* bits = nullptr;
    qsizetype bpl = 0;
    i64 ox = 0;
    i64 oy = 0;
    i64 x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool contains(i64 x, i64 y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    /// The image row of canvas row y; index it with canvas x + ox.
    QRgb* row(i64 y) const { return reinterpret_cast<QRgb*>(bits + (y + oy) * bpl); }
    QRgb& at(i64 x, i64 y) const { return row(y)[x + ox]; }

    void span(i64 y, i64 xa, i64 xb, const Ink& ink) const {
        if (y < y0 || y >= y1) return;
        xa = std::max(xa, x0);
        xb = std::min(xb, x1);
        if (xa < xb) ink.apply(&row(y)[xa + ox], xb - xa);
    }
    void plot(i64 x, i64 y, const Ink& ink) const {
        if (contains(x, y)) ink.apply(at(x, y));
    }
};

bool usableImage(const QImage& image) {
    return !image.isNull() && image.depth() == 32;
}

/// The clip of a canvas, cut to the image as it is now (it may have changed since).
void clipTo(const QImage& image, QPoint offset, const QRect& clip, Surface& s) {
    s.ox = offset.x();
    s.oy = offset.y();
    if (!usableImage(image) || clip.isEmpty()) return;
    s.x0 = std::max<i64>(clip.left(), -s.ox);
    s.y0 = std::max<i64>(clip.top(), -s.oy);
    s.x1 = std::min<i64>(i64(clip.left()) + clip.width(), i64(image.width()) - s.ox);
    s.y1 = std::min<i64>(i64(clip.top()) + clip.height(), i64(image.height()) - s.oy);
}

Surface writable(QImage& image, QPoint offset, const QRect& clip) {
    Surface s;
    clipTo(image, offset, clip, s);
    if (s.empty()) return s;
    s.bits = image.bits();
    s.bpl = image.bytesPerLine();
    return s;
}

/// floor(v) clamped to [lo, hi] (NaN gives lo); lo and hi are small enough for a double.
i64 floorToI64(double v, i64 lo, i64 hi) {
    if (!(v > double(lo))) return lo;
    if (v >= double(hi)) return hi;
    const i64 t = static_cast<i64>(v);  // truncates towards zero
    return double(t) > v ? t - 1 : t;
}

/// ceil(v) clamped to [lo, hi] (NaN gives lo).
i64 ceilToI64(double v, i64 lo, i64 hi) {
    if (!(v > double(lo))) return lo;
    if (v >= double(hi)) return hi;
    const i64 t = static_cast<i64>(v);
    return double(t) < v ? t + 1 : t;
}

// ---------------------------------------------------------------------------------------------
// One-pixel lines.

/// The pixels of the line from (x1, y1) towards (x2, y2), the last omitted: along the major
/// axis pixel i (0 <= i < n) steps i from the start; across it the offset is i * minor / n
/// rounded to nearest, halves rounded towards the start. The index range is clipped exactly
/// before the loop, so a line from far outside costs only its visible pixels.
void thinLine(const Surface& s, const Ink& ink, i64 x1, i64 y1, i64 x2, i64 y2, bool dashed) {
    const i64 dx = x2 - x1;
    const i64 dy = y2 - y1;
    const i64 adx = std::abs(dx);
    const i64 ady = std::abs(dy);
    const bool xMajor = adx >= ady;
    const i64 n = xMajor ? adx : ady;
    if (n == 0) return;
    const i64 minor = xMajor ? ady : adx;
    const i64 u1 = xMajor ? x1 : y1;
    const i64 v1 = xMajor ? y1 : x1;
    const i64 su = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const i64 sv = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const i64 umin = xMajor ? s.x0 : s.y0;
    const i64 umax = xMajor ? s.x1 : s.y1;
    const i64 vmin = xMajor ? s.y0 : s.x0;
    const i64 vmax = xMajor ? s.y1 : s.x1;

    // Indices whose major coordinate lies in [umin, umax).
    i64 ilo = 0;
    i64 ihi = n;  // exclusive
    if (su > 0) {
        ilo = std::max(ilo, umin - u1);
        ihi = std::min(ihi, umax - u1);
    } else {
        ilo = std::max(ilo, u1 - umax + 1);
        ihi = std::min(ihi, u1 - umin + 1);
    }
    if (ilo >= ihi) return;

    // Minor offsets k (>= 0) whose coordinate v1 + sv * k lies in [vmin, vmax).
    i64 kmin = sv > 0 ? vmin - v1 : v1 - vmax + 1;
    const i64 kmax = sv > 0 ? vmax - 1 - v1 : v1 - vmin;
    kmin = std::max<i64>(kmin, 0);
    if (kmin > kmax) return;
    const i128 twoN = i128(2) * n;
    const i128 twoM = i128(2) * minor;
    if (minor == 0) {
        if (kmin > 0) return;
    } else {
        // k(i) = floor((2 i minor + n - 1) / 2n) is non-decreasing in i.
        if (kmin > 0) {  // k(i) >= kmin  <=>  i >= ceil((2n kmin - n + 1) / 2minor)
            const i128 num = twoN * kmin - n + 1;
            const i128 lo = (num + twoM - 1) / twoM;
            if (lo >= ihi) return;
            ilo = std::max(ilo, static_cast<i64>(lo));
        }
        // k(i) <= kmax  <=>  i <= floor((2n (kmax + 1) - n) / 2minor)
        const i128 hi = (twoN * (i128(kmax) + 1) - n) / twoM + 1;
        if (hi < ihi) ihi = static_cast<i64>(hi);
        if (ilo >= ihi) return;
    }

    const i128 num0 = twoM * ilo + n - 1;
    i64 k = static_cast<i64>(num0 / twoN);
    i64 rem = static_cast<i64>(num0 % twoN);
    const i64 stepRem = static_cast<i64>(twoM);
    const i64 wrap = static_cast<i64>(twoN);
    i64 phase = ilo % kDashPeriod;
    for (i64 i = ilo; i < ihi; ++i) {
        if (!dashed || phase < kDashOn) {
            const i64 u = u1 + su * i;
            const i64 v = v1 + sv * k;
            if (xMajor) {
                s.plot(u, v, ink);
            } else {
                s.plot(v, u, ink);
            }
        }
        rem += stepRem;
        if (rem >= wrap) {
            rem -= wrap;
            ++k;
        }
        if (++phase == kDashPeriod) phase = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Wide lines: the pixels whose centres lie within w/2 of the segment (a capsule).

void wideLine(const Surface& s, const Ink& ink, i64 x1, i64 y1, i64 x2, i64 y2, i64 w) {
    // Odd widths run through pixel centres, even widths through pixel corners, so that an
    // axis-parallel line is exactly w pixels thick and symmetric about its centre line.
    const double h = (w % 2 != 0) ? 0.5 : 0.0;
    const double ax = double(x1) + h, ay = double(y1) + h;
    const double bx = double(x2) + h, by = double(y2) + h;
    const double r = double(w) / 2.0;
    const double rr = r * r;
    const double dx = bx - ax, dy = by - ay;
    const double l2 = dx * dx + dy * dy;
    const double rl = r * std::sqrt(l2);

    // Rows whose pixel centre y + 0.5 lies in [min y - r, max y + r].
    const i64 ya = std::max(s.y0, ceilToI64(std::min(ay, by) - r - 0.5, s.y0 - 1, s.y1));
    const i64 yb = std::min(s.y1 - 1, floorToI64(std::max(ay, by) + r - 0.5, s.y0 - 1, s.y1));
    const double inf = std::numeric_limits<double>::infinity();
    for (i64 y = ya; y <= yb; ++y) {
        const double py = double(y) + 0.5;
        double lo = inf, hi = -inf;
        auto disc = [&](double cx, double cy) {
            const double e = py - cy;
            const double q = rr - e * e;
            if (q < 0) return;
            const double sq = std::sqrt(q);
            lo = std::min(lo, cx - sq);
            hi = std::max(hi, cx + sq);
        };
        disc(ax, ay);
        disc(bx, by);
        if (l2 > 0) {
            // Band: |cross(d, q - a)| <= r |d|; slab: 0 <= dot(d, q - a) <= |d|^2.
            double blo = -inf, bhi = inf;
            const double c = dx * (py - ay);
            if (dy == 0) {
                if (std::abs(c) > rl) blo = inf;
            } else {
                double p1 = (c + rl) / dy, p2 = (c - rl) / dy;  // -dy (qx - ax) + c in [-rl, rl]
                if (p1 > p2) std::swap(p1, p2);
                blo = std::max(blo, ax + p1);
                bhi = std::min(bhi, ax + p2);
            }
            const double e = dy * (py - ay);
            if (dx == 0) {
                if (e < 0 || e > l2) blo = inf;
            } else {
                double p1 = -e / dx, p2 = (l2 - e) / dx;
                if (p1 > p2) std::swap(p1, p2);
                blo = std::max(blo, ax + p1);
                bhi = std::min(bhi, ax + p2);
            }
            if (blo <= bhi) {
                lo = std::min(lo, blo);
                hi = std::max(hi, bhi);
            }
        }
        if (lo > hi) continue;
        // Pixel x is covered when x + 0.5 lies in [lo, hi].
        const i64 xa = ceilToI64(lo - 0.5, s.x0 - 1, s.x1);
        const i64 xb = floorToI64(hi - 0.5, s.x0 - 1, s.x1);
        s.span(y, xa, xb + 1, ink);
    }
}

// ---------------------------------------------------------------------------------------------
// Boxes, ellipses and arcs.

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
i64 ellipseHalf(i64 w, i64 h, i64 dy2) {
    if (w <= 0 || h <= 0) return -1;
    const i64 ady = std::abs(dy2);
    if (ady >= h) return -1;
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
    if (((m - w - 1) & 1) != 0) --m;
    return m;
}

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

    /// Calls f(y, outerHalf, innerHalf) for every row of the box inside [ya, yb).
    template <typename F>
    void rows(i64 ya, i64 yb, F&& f) const {
        ya = std::max(ya, box_.t);
        yb = std::min(yb, box_.b);
        if (ya >= yb) return;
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
    Box box_;
    bool elliptic_;
    i64 pw_;
};

/// Paints a shape: the outline with the pen ink, the fill (when there is a brush) with the
/// brush ink. Outline and fill are disjoint.
void paintShape(const Surface& s, const Shape& shape, const Ink& pen, const Ink* brush) {
    shape.rows(s.y0, s.y1, [&](i64 y, i64 outer, i64 inner) {
        if (outer < 0) return;
        if (inner < 0) {
            s.span(y, shape.left(outer), shape.right(outer), pen);
            return;
        }
        s.span(y, shape.left(outer), shape.left(inner), pen);
        if (brush != nullptr) s.span(y, shape.left(inner), shape.right(inner), *brush);
        s.span(y, shape.right(inner), shape.right(outer), pen);
    });
}

/// Paints the whole region of a shape with one ink.
void paintRegion(const Surface& s, const Shape& shape, const Ink& ink) {
    shape.rows(s.y0, s.y1, [&](i64 y, i64 outer, i64) {
        if (outer >= 0) s.span(y, shape.left(outer), shape.right(outer), ink);
    });
}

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

int pixelsForPoints(int points) {
    if (points <= 0) return 0;
    // Points at 96 pixels per inch, rounded to nearest as the Windows MulDiv does; capped,
    // since a zoomed size can be any int and the font engine needs a sane size.
    return static_cast<int>(std::min<i64>((i64(points) * 96 + 36) / 72, kMaxFontPixels));
}

}  // namespace

// -------------------------------------------------------------------------------------------------

Canvas::Canvas(QImage& image, QPoint offset, QSize size) : image_(&image) {
    Q_ASSERT(image.isNull() || image.format() == QImage::Format_RGB32);
    setGeometry(offset, size);
    updateFont();
}

void Canvas::setGeometry(QPoint offset, QSize size) {
    offset_ = offset;
    const QRect canvas(QPoint(0, 0), size.expandedTo(QSize(0, 0)));
    Surface s;
    clipTo(*image_, offset_, canvas, s);
    if (s.empty()) {
        clip_ = QRect();
    } else {
        clip_ = QRect(int(s.x0), int(s.y0), int(s.x1 - s.x0), int(s.y1 - s.y0));
    }
}

void Canvas::setPenColor(Color color) {
    penColor_ = color;
    penRgb_ = resolveColor(color) | 0xFF000000u;
}

void Canvas::setBrushColor(Color color) {
    brushColor_ = color;
    brushRgb_ = resolveColor(color) | 0xFF000000u;
}

void Canvas::setFont(const QString& name, int pointSize, uint8_t styleBits) {
    fontName_ = name;
    fontPointSize_ = pointSize;
    fontStyle_ = styleBits;
    updateFont();
}

void Canvas::setFontColor(Color color) {
    fontColor_ = color;
    fontRgb_ = resolveColor(color) | 0xFF000000u;
}

void Canvas::updateFont() {
    fontPixels_ = pixelsForPoints(fontPointSize_);
    // An empty name keeps the application's default family; a name that is not installed is
    // replaced by the font matcher's choice (a real face, which renders glyphs).
    QFont font;
    if (!fontName_.trimmed().isEmpty()) font.setFamily(fontName_);
    font.setPixelSize(std::max(fontPixels_, 1));
    font.setBold((fontStyle_ & 1) != 0);
    font.setItalic((fontStyle_ & 2) != 0);
    font.setUnderline((fontStyle_ & 4) != 0);
    font.setStrikeOut((fontStyle_ & 8) != 0);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setKerning(false);
    font_ = font;
}

void Canvas::lineTo(int x, int y) {
    line(penX_, penY_, x, y);
    penX_ = x;
    penY_ = y;
}

void Canvas::line(int x1, int y1, int x2, int y2) {
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const Ink ink{penMode_ == PenMode::Not, penRgb_};
    if (penWidth_ <= 1) {
        thinLine(s, ink, x1, y1, x2, y2, penStyle_ == PenStyle::Dash);
    } else {
        wideLine(s, ink, x1, y1, x2, y2, penWidth_);
    }
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
    const Box box(x1, y1, x2, y2);
    if (box.empty()) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const bool invert = penMode_ == PenMode::Not;
    const bool filled = brushStyle_ == BrushStyle::Solid;
    const Ink pen{invert, penRgb_};
    const Ink brush{invert, brushRgb_};
    const i64 pw = std::max(penWidth_, 1);
    if (pw == 1 && penStyle_ == PenStyle::Dash) {
        dashedFrame(s, box, pen);
        if (filled && box.width() > 2 && box.height() > 2) {
            paintRegion(s, Shape(Box(box.l + 1, box.t + 1, box.r - 1, box.b - 1), false, 0), brush);
        }
        return;
    }
    const Shape shape(box, false, pw);
    if (invert && filled) {
        paintRegion(s, shape, pen);
    } else {
        paintShape(s, shape, pen, filled ? &brush : nullptr);
    }
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
    const Box box(x1, y1, x2, y2);
    if (box.empty()) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const bool invert = penMode_ == PenMode::Not;
    const bool filled = brushStyle_ == BrushStyle::Solid;
    const Ink pen{invert, penRgb_};
    const Ink brush{invert, brushRgb_};
    const Shape shape(box, true, std::max(penWidth_, 1));
    if (invert && filled) {
        paintRegion(s, shape, pen);
    } else {
        paintShape(s, shape, pen, filled ? &brush : nullptr);
    }
}

void Canvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const Box box(x1, y1, x2, y2);
    if (box.empty()) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const Ink pen{penMode_ == PenMode::Not, penRgb_};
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
}

void Canvas::floodFill(int x, int y, Color border) {
    if (brushStyle_ != BrushStyle::Solid) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (!s.contains(x, y)) return;
    const QRgb stop = resolveColor(border) & kRgbMask;
    auto isBorder = [stop](QRgb p) { return (p & kRgbMask) == stop; };
    if (isBorder(s.at(x, y))) return;

    const i64 cw = s.x1 - s.x0;
    const i64 ch = s.y1 - s.y0;
    if (fillVisited_.size() != size_t(cw * ch)) fillVisited_.assign(size_t(cw * ch), 0);
    uint8_t* visited = fillVisited_.data();
    // Visited flags of canvas row yy, indexed by x - x0; image pixels by x + ox.
    auto visitedRow = [&](i64 yy) { return visited + (yy - s.y0) * cw; };
    const i64 x0 = s.x0;
    const i64 ox = s.ox;
    const QRgb paint = brushRgb_;
    i64 minY = y, maxY = y;

    fillSeeds_.clear();
    fillSeeds_.push_back(QPoint(x, y));
    while (!fillSeeds_.empty()) {
        const QPoint seed = fillSeeds_.back();
        fillSeeds_.pop_back();
        const i64 sy = seed.y();
        uint8_t* vis = visitedRow(sy);
        if (vis[seed.x() - x0] != 0) continue;
        QRgb* row = s.row(sy);
        // A maximal run of non-border pixels is filled whole, so no pixel of this one is
        // visited yet: extend it up to the border or the clip.
        i64 xl = seed.x(), xr = seed.x();
        while (xl > s.x0 && !isBorder(row[xl - 1 + ox])) --xl;
        while (xr + 1 < s.x1 && !isBorder(row[xr + 1 + ox])) ++xr;
        std::fill(row + (xl + ox), row + (xr + 1 + ox), paint);
        std::memset(vis + (xl - x0), 1, size_t(xr - xl + 1));
        minY = std::min(minY, sy);
        maxY = std::max(maxY, sy);
        for (const i64 ny : {sy - 1, sy + 1}) {
            if (ny < s.y0 || ny >= s.y1) continue;
            const QRgb* nrow = s.row(ny);
            const uint8_t* nvis = visitedRow(ny);
            auto open = [&](i64 xx) { return nvis[xx - x0] == 0 && !isBorder(nrow[xx + ox]); };
            i64 xx = xl;
            while (xx <= xr) {
                if (!open(xx)) {
                    ++xx;
                    continue;
                }
                fillSeeds_.push_back(QPoint(int(xx), int(ny)));
                while (xx <= xr && open(xx)) ++xx;
            }
        }
    }
    // Leave the scratch map all zero for the next fill, clearing only the rows touched.
    std::memset(visited + (minY - s.y0) * cw, 0, size_t((maxY - minY + 1) * cw));
}

Color Canvas::pixel(int x, int y) const {
    Surface s;
    clipTo(*image_, offset_, clip_, s);
    if (!s.contains(x, y)) return -1;
    const QRgb* row = reinterpret_cast<const QRgb*>(image_->constScanLine(int(y + s.oy)));
    return colorFromRgb(row[x + s.ox]);
}

void Canvas::setPixel(int x, int y, Color color) {
    const Surface s = writable(*image_, offset_, clip_);
    if (!s.contains(x, y)) return;
    s.at(x, y) = resolveColor(color) | 0xFF000000u;
}

QSize Canvas::textExtent(const QString& text) const {
    if (fontPixels_ <= 0 || text.isEmpty()) return QSize(0, 0);
    const QFontMetrics metrics(font_);
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

void Canvas::textOut(int x, int y, const QString& text) {
    if (fontPixels_ <= 0 || text.isEmpty()) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const QFontMetrics metrics(font_);
    const i64 w = metrics.horizontalAdvance(text);
    const i64 h = metrics.height();
    // Glyphs may overhang their cell (italics, accents); a margin of one cell height on every
    // side bounds what can reach the clip. Text entirely outside it is not drawn at all, which
    // also keeps the coordinates handed to QPainter small.
    const i64 margin = h + fontPixels_;
    if (x + w + margin <= s.x0 || x - margin >= s.x1 || y + h + margin <= s.y0 ||
        y - margin >= s.y1) {
        return;
    }
    if (brushStyle_ == BrushStyle::Solid) {
        const Ink brush{false, brushRgb_};
        paintRegion(s, Shape(Box(x, y, x + w, y + h), false, 0), brush);
    }
    QPainter painter(image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.translate(offset_);
    painter.setClipRect(QRect(int(s.x0), int(s.y0), int(s.x1 - s.x0), int(s.y1 - s.y0)));
    painter.setFont(font_);
    painter.setPen(QColor::fromRgb(fontRgb_));
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

}  // namespace veltrona
