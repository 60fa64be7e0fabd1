#include "components/ShapeDrawing.h"

#include <cmath>
#include <utility>

#include "model/Int16.h"
#include "components/ComponentState.h"

namespace veltrona {

namespace {

constexpr int32_t kPreviewAnchor = 50;

}  // namespace

ShapeTransform ShapeTransform::forZoom(const ShapeOrientation& orientation, int zoom,
                                       int32_t anchorX, int32_t anchorY) noexcept {
    ShapeTransform t;
    t.orientation = orientation;
    t.scale = zoom < 0 ? Scale::Half : Scale::Zoom;
    t.anchorX = anchorX;
    t.anchorY = anchorY;
    t.zoom = zoom < 1 ? 1 : zoom;
    return t;
}

ShapeTransform ShapeTransform::forPreview(const ShapeOrientation& orientation) noexcept {
    return forZoom(orientation, 1, kPreviewAnchor, kPreviewAnchor);
}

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
            return {DivTrunc(anchorX + d.x(), 2), DivTrunc(anchorY + d.y(), 2)};
        case Scale::Printer:
            return {anchorX + RoundHalfEven(factor * d.x()),
                    anchorY + RoundHalfEven(factor * d.y())};
    }
    return {anchorX, anchorY};
}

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
    return ((o.xFactor < 0) != (o.yFactor < 0)) != o.swapAxes;
}

int32_t RoundHalfEven(double v) noexcept {
    // nearbyint rounds in the current mode, which is round-to-nearest-even unless changed.
    return static_cast<int32_t>(std::nearbyint(v));
}

ShapeStyle ShapeStyle::forWorkSpace(const ColorSet& colors, uint8_t componentWidth, int zoom,
                                    bool selected) noexcept {
    ShapeStyle style;
    style.padColor = selected ? colors.SelectionColor : colors.PadColor;
    style.outlineColor = selected ? colors.SelectionColor : colors.ComponentColor;
    style.fillColor = style.outlineColor;
    style.fillBorder = style.outlineColor;
    if (zoom >= 1) style.outlineWidth = componentWidth * zoom;
    style.padFillFollowsPenMode = true;
    style.fillsFollowPenMode = true;
    return style;
}

ShapeStyle ShapeStyle::forPreview(const ColorSet& colors, uint8_t componentWidth) noexcept {
    ShapeStyle style;
    style.padColor = colors.PadColor;
    style.outlineColor = kWhite;
    style.fillColor = kWhite;
    style.fillBorder = kWhite;
    style.outlineWidth = componentWidth;
    return style;
}

namespace {

/// Pen colour and width, clear brush: the setting shared by rectangles, ellipses and arcs.
void setOutlinePen(Canvas& canvas, const ShapeStyle& style) {
    canvas.setPenColor(style.outlineColor);
    if (style.outlineWidth) canvas.setPenWidth(*style.outlineWidth);
}

void drawPads(Canvas& canvas, const CompShape& shape, const ShapeTransform& t,
              const ShapeStyle& style) {
    const auto& list = shape.pads;
    for (int i = 1; i <= list.count; ++i) {
        const QPoint c = t.map(list.at(0, i), list.at(1, i));
        const int32_t r = t.radius(static_cast<uint8_t>(list.at(2, i)));
        canvas.setPenColor(style.padColor);
        canvas.setPenWidth(1);
        canvas.setBrushColor(style.padColor);
        const bool solid = !style.padFillFollowsPenMode || canvas.penMode() == PenMode::Copy;
        canvas.setBrushStyle(solid ? BrushStyle::Solid : BrushStyle::Clear);
        canvas.ellipse(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
        if (style.padHoleRadius) {
            const int32_t h = *style.padHoleRadius;
            canvas.setPenColor(style.padHoleColor);
            canvas.setBrushColor(style.padHoleColor);
            canvas.ellipse(c.x() - h, c.y() - h, c.x() + h, c.y() + h);
        }
    }
}

/// Rectangles and ellipses: two mapped corners, outline only.
template <typename List, typename Op>
void drawBoxes(Canvas& canvas, const List& list, const ShapeTransform& t, const ShapeStyle& style,
               Op op) {
    for (int i = 1; i <= list.count; ++i) {
        const QPoint a = t.map(list.at(0, i), list.at(1, i));
        const QPoint b = t.map(list.at(2, i), list.at(3, i));
        setOutlinePen(canvas, style);
        canvas.setBrushStyle(BrushStyle::Clear);
        op(a, b);
    }
}

void drawArcs(Canvas& canvas, const CompShape& shape, const ShapeTransform& t,
              const ShapeStyle& style) {
    const auto& list = shape.arcs;
    for (int i = 1; i <= list.count; ++i) {
        const QPoint a = t.map(list.at(0, i), list.at(1, i));
        const QPoint b = t.map(list.at(2, i), list.at(3, i));
        QPoint start = t.map(list.at(4, i), list.at(5, i));
        QPoint end = t.map(list.at(6, i), list.at(7, i));
        // A reflection reverses the turning sense, so the counter-clockwise arc of the mirror
        // image runs from the mirrored end ray to the mirrored start ray.
        if (Reflects(t.orientation)) std::swap(start, end);
        setOutlinePen(canvas, style);
        canvas.setBrushStyle(BrushStyle::Clear);
        canvas.arc(a.x(), a.y(), b.x(), b.y(), start.x(), start.y(), end.x(), end.y());
    }
}

void drawLines(Canvas& canvas, const CompShape& shape, const ShapeTransform& t,
               const ShapeStyle& style) {
    const auto& list = shape.lines;
    for (int i = 1; i <= list.count; ++i) {
        const QPoint a = t.map(list.at(0, i), list.at(1, i));
        const QPoint b = t.map(list.at(2, i), list.at(3, i));
        setOutlinePen(canvas, style);
        canvas.moveTo(a.x(), a.y());
        canvas.lineTo(b.x(), b.y());
    }
}

void drawFillPoints(Canvas& canvas, const CompShape& shape, const ShapeTransform& t,
                    const ShapeStyle& style) {
    if (style.fillsFollowPenMode && canvas.penMode() == PenMode::Not) return;
    const auto& list = shape.fillPoints;
    for (int i = 1; i <= list.count; ++i) {
        const QPoint p = t.map(list.at(0, i), list.at(1, i));
        canvas.setBrushColor(style.fillColor);
        canvas.setBrushStyle(BrushStyle::Solid);
        canvas.floodFill(p.x(), p.y(), style.fillBorder);
    }
}

}  // namespace

void DrawShape(Canvas& canvas, const CompShape& shape, const ShapeTransform& transform,
               const ShapeStyle& style) {
    drawPads(canvas, shape, transform, style);
    if (style.padsOnly) return;
    drawBoxes(canvas, shape.rectangles, transform, style,
              [&](QPoint a, QPoint b) { canvas.rectangle(a.x(), a.y(), b.x(), b.y()); });
    drawBoxes(canvas, shape.ellipses, transform, style,
              [&](QPoint a, QPoint b) { canvas.ellipse(a.x(), a.y(), b.x(), b.y()); });
    drawArcs(canvas, shape, transform, style);
    drawLines(canvas, shape, transform, style);
    drawFillPoints(canvas, shape, transform, style);
}

void DrawComponentShape(Canvas& canvas, const ComponentState& components, const ColorSet& colors,
                        uint8_t componentWidth, int zoom, int32_t anchorX, int32_t anchorY) {
    const ShapeTransform transform =
        ShapeTransform::forZoom(components.drawOrientation, zoom, anchorX, anchorY);
    const ShapeStyle style =
        ShapeStyle::forWorkSpace(colors, componentWidth, zoom, components.shapeSelected);
    DrawShape(canvas, components.shape, transform, style);
}

void DrawPreviewShape(const ComponentState& components, const ColorSet& colors,
                      uint8_t componentWidth, Canvas& canvas) {
    DrawShape(canvas, components.shape, ShapeTransform::forPreview(components.drawOrientation),
              ShapeStyle::forPreview(colors, componentWidth));
}

}  // namespace veltrona
