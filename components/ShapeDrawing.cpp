// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/ShapeDrawing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/Int16.h"

namespace veltrona {

namespace {

// Turns a component's stored primitives into output for the work space, the preview or a printer.
// ShapeTransform maps each offset to a target point, WalkShape sends the mapped primitives to a
// ShapeSink in a fixed order, and the sink decides what becomes of them. CanvasShapeSink paints
// them in a ShapeStyle, while ReachSink only collects their bounding box. Both get their geometry
// from the same walk, so a change to the mapping reaches the drawing and its box together.
constexpr int32_t kPreviewAnchor = 50;

}  // namespace

ShapeTransform ShapeTransform::forZoom(const ShapeOrientation& orientation, int zoom,
                                       int32_t anchorX, int32_t anchorY) noexcept {
    ShapeTransform t;
    t.orientation = orientation;
    // Only a negative zoom selects half size. Zoom 0 is drawn as zoom 1, through the lower limit
    // set below.
    t.scale = zoom < 0 ? Scale::Half : Scale::Zoom;
    t.anchorX = anchorX;
    t.anchorY = anchorY;
    t.zoom = zoom < 1 ? 1 : zoom;
    return t;
}

ShapeTransform ShapeTransform::forPreview(const ShapeOrientation& orientation) noexcept {
    return forZoom(orientation, 1, kPreviewAnchor, kPreviewAnchor);
}

// The factor s applies to offsets and radii only; the anchor is added unscaled, so it must already
// be in printer dots.
ShapeTransform ShapeTransform::forPrinter(const ShapeOrientation& orientation, double s,
                                          int32_t anchorX, int32_t anchorY) noexcept {
    ShapeTransform t;
    t.orientation = orientation;
    t.scale = Scale::Printer;
    t.anchorX = anchorX;
    t.anchorY = anchorY;
    t.factor = s;
    return t;
}

// Flips first, then exchanges: with xFactor -1 and swapAxes set, (10, 4) becomes (-10, 4) and then
// (4, -10). The work is done in 32 bits, so negating -32768 does not overflow.
QPoint ShapeTransform::orient(int16_t ox, int16_t oy) const noexcept {
    const int32_t u = orientation.xFactor * static_cast<int32_t>(ox);
    const int32_t v = orientation.yFactor * static_cast<int32_t>(oy);
    return orientation.swapAxes ? QPoint(v, u) : QPoint(u, v);
}

QPoint ShapeTransform::map(int16_t ox, int16_t oy) const noexcept {
    const QPoint d = orient(ox, oy);
    switch (scale) {
        case Scale::Zoom:
            return {anchorX + zoom * d.x(), anchorY + zoom * d.y()};
        case Scale::Half:
            // Anchor and offset are added before halving, so only one truncation happens. With
            // anchor 201 and offset 5 the result is 206 / 2 = 103; halving each first would give
            // 100 + 2 = 102.
            return {DivTrunc(anchorX + d.x(), 2), DivTrunc(anchorY + d.y(), 2)};
        case Scale::Printer:
            // Only the scaled offset is rounded, so the anchor's position does not affect the
            // shape's form. With factor 2.5, offsets 1 and -1 land 2 dots to either side, and
            // offset 3 lands 8 dots away (7.5 rounded).
            return {anchorX + RoundHalfEven(factor * d.x()),
                    anchorY + RoundHalfEven(factor * d.y())};
    }
    return {anchorX, anchorY};
}

// A radius is a length, so neither anchor nor flips enter. At half size an odd radius loses its
// half: 5 becomes 2, and 1 becomes 0.
int32_t ShapeTransform::radius(int32_t stored) const noexcept {
    switch (scale) {
        case Scale::Zoom:
            return stored * zoom;
        case Scale::Half:
            return stored / 2;
        case Scale::Printer:
            return RoundHalfEven(factor * stored);
    }
    return stored;
}

bool Reflects(const ShapeOrientation& o) noexcept {
    // Each != toggles the parity. A flip in x alone gives true; a flip in x with the swap gives
    // false, because together they are a rotation.
    return ((o.xFactor < 0) != (o.yFactor < 0)) != o.swapAxes;
}

// An orientation maps a shape offset (u, v) to (xFactor u, yFactor v), then exchanges the two
// when swapAxes is set. A quarter turn clockwise on the screen maps (x, y) to (-y, x); taken
// after the orientation it exchanges the axes and negates what lands in x.
ShapeOrientation QuarterTurned(const ShapeOrientation& o) noexcept {
    // From factors (1, 1) without swap, successive turns give (1, -1) swapped, (-1, -1), (-1, 1)
    // swapped and (1, 1) again. After the first, offset (10, 0) lands at (0, 10), so right has
    // become down.
    ShapeOrientation turned = o;
    turned.swapAxes = !o.swapAxes;
    if (o.swapAxes) {
        turned.xFactor = static_cast<int16_t>(-o.xFactor);  // x came from the x offset
    } else {
        turned.yFactor = static_cast<int16_t>(-o.yFactor);  // x now comes from the y offset
    }
    return turned;
}

// A mirror on the screen negates the factor of the offset that lands on that screen axis.
ShapeOrientation Mirrored(const ShapeOrientation& o, bool leftToRight) noexcept {
    ShapeOrientation mirrored = o;
    // Without a swap, screen x comes from the x offset, so left to right negates xFactor. With a
    // swap it comes from the y offset, the comparison is false and yFactor is negated instead.
    if (leftToRight != o.swapAxes) {
        mirrored.xFactor = static_cast<int16_t>(-o.xFactor);
    } else {
        mirrored.yFactor = static_cast<int16_t>(-o.yFactor);
    }
    return mirrored;
}

// 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The rounded value must fit in 32 bits, since the
// cast is undefined outside that range.
int32_t RoundHalfEven(double v) noexcept {
    // nearbyint rounds in the current mode, which is round-to-nearest-even unless changed.
    return static_cast<int32_t>(std::nearbyint(v));
}

ShapeStyle ShapeStyle::forWorkSpace(const ColorSet& colors, uint8_t componentWidth, int zoom,
                                    bool selected) noexcept {
    ShapeStyle style;
    style.padColor = selected ? colors.selectionColor : colors.padColor;
    style.outlineColor = selected ? colors.selectionColor : colors.componentColor;
    style.fillColor = style.outlineColor;
    // The flood must stop at the outlines, so its border has to be the colour they are drawn in,
    // selected or not.
    style.fillBorder = style.outlineColor;
    // Width 2 at zoom 3 gives 6. Below zoom 1 the width stays unset, and outlines use whatever pen
    // is in effect, which is 1 once a pad has been drawn.
    if (zoom >= 1) style.outlineWidth = componentWidth * zoom;
    style.padFillFollowsPenMode = true;
    style.fillsFollowPenMode = true;
    return style;
}

// Leaves both pen mode flags false, so pads and fills are painted whatever mode the canvas is in.
ShapeStyle ShapeStyle::forPreview(const ColorSet& colors, uint8_t componentWidth) noexcept {
    ShapeStyle style;
    style.padColor = colors.padColor;
    style.outlineColor = kWhite;
    style.fillColor = kWhite;
    style.fillBorder = kWhite;
    style.outlineWidth = componentWidth;
    return style;
}

void WalkShape(const CompShape& shape, const ShapeTransform& t, ShapeSink& sink, bool padsOnly) {
    const auto& pads = shape.pads;
    for (int i = 1; i <= pads.count; ++i) {
        // The cast takes the low byte of the 16-bit field, so the radius is always 0 .. 255: a
        // field of -56 counts as 200.
        sink.pad(t.map(pads.at(0, i), pads.at(1, i)), t.radius(static_cast<uint8_t>(pads.at(2, i))));
    }
    if (padsOnly) return;
    // Flips can put the first corner to the right of or below the second, so a sink must not
    // assume that a is the top left.
    const auto corners = [&t](const auto& list, int i) {
        return std::pair{t.map(list.at(0, i), list.at(1, i)), t.map(list.at(2, i), list.at(3, i))};
    };
    for (int i = 1; i <= shape.rectangles.count; ++i) {
        const auto [a, b] = corners(shape.rectangles, i);
        sink.rectangle(a, b);
    }
    for (int i = 1; i <= shape.ellipses.count; ++i) {
        const auto [a, b] = corners(shape.ellipses, i);
        sink.ellipse(a, b);
    }
    const auto& arcs = shape.arcs;
    for (int i = 1; i <= arcs.count; ++i) {
        const auto [a, b] = corners(arcs, i);
        // Take an arc from right (10, 0) counter-clockwise to top (0, -10). Flipped in x, it would
        // run from left to top the long way, through the bottom; once exchanged, it runs from top
        // to left and stays a quarter.
        QPoint start = t.map(arcs.at(4, i), arcs.at(5, i));
        QPoint end = t.map(arcs.at(6, i), arcs.at(7, i));
        // A reflection reverses the turning sense, so the counter-clockwise arc of the mirror
        // image runs from the mirrored end ray to the mirrored start ray.
        if (Reflects(t.orientation)) std::swap(start, end);
        sink.arc(a, b, start, end);
    }
    for (int i = 1; i <= shape.lines.count; ++i) {
        const auto [a, b] = corners(shape.lines, i);
        sink.line(a, b);
    }
    const auto& fills = shape.fillPoints;
    // Fill points come last, because a flood needs the outlines that bound it to be on the canvas
    // already.
    for (int i = 1; i <= fills.count; ++i) sink.fillPoint(t.map(fills.at(0, i), fills.at(1, i)));
}

namespace {

/// Draws the walk's primitives on a canvas in the colours and pens of a style.
class CanvasShapeSink final : public ShapeSink {
public:
    CanvasShapeSink(Canvas& canvas, const ShapeStyle& style) : canvas_(canvas), style_(style) {}

    void pad(QPoint c, int32_t r) override {
        canvas_.setPenColor(style_.padColor);
        // Pads reset the width to 1, so a wide outline pen left by an earlier shape does not
        // enlarge them.
        canvas_.setPenWidth(1);
        canvas_.setBrushColor(style_.padColor);
        const bool solid = !style_.padFillFollowsPenMode || canvas_.penMode() == PenMode::Copy;
        canvas_.setBrushStyle(solid ? BrushStyle::Solid : BrushStyle::Clear);
        canvas_.ellipse(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
        if (style_.padHoleRadius) {
            // Used as it stands: the transform does not scale this radius, so the style must give
            // it in canvas units.
            const int32_t h = *style_.padHoleRadius;
            canvas_.setPenColor(style_.padHoleColor);
            canvas_.setBrushColor(style_.padHoleColor);
            canvas_.ellipse(c.x() - h, c.y() - h, c.x() + h, c.y() + h);
        }
    }
    void rectangle(QPoint a, QPoint b) override {
        setOutlinePen();
        // The clear brush keeps what was drawn before, such as pads inside the outline, from being
        // painted over.
        canvas_.setBrushStyle(BrushStyle::Clear);
        canvas_.rectangle(a.x(), a.y(), b.x(), b.y());
    }
    void ellipse(QPoint a, QPoint b) override {
        setOutlinePen();
        canvas_.setBrushStyle(BrushStyle::Clear);
        canvas_.ellipse(a.x(), a.y(), b.x(), b.y());
    }
    void arc(QPoint a, QPoint b, QPoint start, QPoint end) override {
        setOutlinePen();
        canvas_.setBrushStyle(BrushStyle::Clear);
        canvas_.arc(a.x(), a.y(), b.x(), b.y(), start.x(), start.y(), end.x(), end.y());
    }
    void line(QPoint a, QPoint b) override {
        setOutlinePen();
        canvas_.moveTo(a.x(), a.y());
        canvas_.lineTo(b.x(), b.y());
    }
    void fillPoint(QPoint p) override {
        // This test differs from the one for pads: pads are solid only in Copy mode, whereas fills
        // are left out only in Not mode. In any further mode pads are hollow but fills still
        // flood.
        if (style_.fillsFollowPenMode && canvas_.penMode() == PenMode::Not) return;
        canvas_.setBrushColor(style_.fillColor);
        canvas_.setBrushStyle(BrushStyle::Solid);
        canvas_.floodFill(p.x(), p.y(), style_.fillBorder);
    }

private:
    /// Pen colour and width: the setting shared by rectangles, ellipses, arcs and lines.
    void setOutlinePen() {
        canvas_.setPenColor(style_.outlineColor);
        if (style_.outlineWidth) canvas_.setPenWidth(*style_.outlineWidth);
    }

    Canvas& canvas_;
    const ShapeStyle& style_;
};

}  // namespace

namespace {

/// Gathers the boxes that the walk's primitives can cover.
class ReachSink final : public ShapeSink {
public:
    // The margin for lines: half the pen lies on each side of the line, plus 2 spare pixels. Width
    // 6 gives 5; width 1 or less gives 2.
    explicit ReachSink(int outlineWidth) : spare_(std::max(outlineWidth, 1) / 2 + 2) {}

    void pad(QPoint c, int32_t r) override { add(c - QPoint(r, r), c + QPoint(r, r), 1); }
    void rectangle(QPoint a, QPoint b) override { add(a, b, 1); }
    void ellipse(QPoint a, QPoint b) override { add(a, b, 1); }
    // Takes the whole ellipse's box whatever the rays are, so the reach can be larger than the arc
    // but not miss part of it.
    void arc(QPoint a, QPoint b, QPoint, QPoint) override { add(a, b, 1); }
    void line(QPoint a, QPoint b) override { add(a, b, spare_); }
    void fillPoint(QPoint) override {}

    QRect reach() const { return reach_; }

private:
    void add(QPoint a, QPoint b, int spare) {
        // Sorts the corners, because a flipped shape delivers them in any order. Both corner
        // pixels belong to a QRect built this way, so 40 and 50 span 11 pixels.
        const QRect box = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                                QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
                              .adjusted(-spare, -spare, spare, spare);
        // The first box replaces the null rectangle, so the origin is not drawn into the reach. A
        // shape without pads and outlines leaves it null.
        reach_ = reach_.united(box);
    }

    int spare_;
    QRect reach_;
};

}  // namespace

// Always walks the outlines too, so for a drawing with padsOnly the box may be larger than needed.
QRect ShapeOutlineReach(const CompShape& shape, const ShapeTransform& transform, int outlineWidth) {
    ReachSink sink(outlineWidth);
    WalkShape(shape, transform, sink);
    return sink.reach();
}

void DrawShape(Canvas& canvas, const CompShape& shape, const ShapeTransform& transform,
               const ShapeStyle& style) {
    CanvasShapeSink sink(canvas, style);
    WalkShape(shape, transform, sink, style.padsOnly);
}

void DrawComponentShape(Canvas& canvas, const CompShape& shape, const ShapeOrientation& orientation,
                        const ColorSet& colors, uint8_t componentWidth, int zoom, int32_t anchorX,
                        int32_t anchorY, bool selected) {
    // The same zoom goes to the transform and the style, which keeps outline widths in proportion
    // to positions.
    const ShapeTransform transform = ShapeTransform::forZoom(orientation, zoom, anchorX, anchorY);
    const ShapeStyle style = ShapeStyle::forWorkSpace(colors, componentWidth, zoom, selected);
    DrawShape(canvas, shape, transform, style);
}

void DrawPreviewShape(const CompShape& shape, const ShapeOrientation& orientation,
                      const ColorSet& colors, uint8_t componentWidth, Canvas& canvas) {
    DrawShape(canvas, shape, ShapeTransform::forPreview(orientation),
              ShapeStyle::forPreview(colors, componentWidth));
}

}  // namespace veltrona
