// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <cstdint>
#include <optional>

#include "components/ComponentLibrary.h"
#include "model/BoardModel.h"
#include "platform/Canvas.h"
#include "settings/DisplaySettings.h"

namespace veltrona {

/// Where the offsets of a shape land: the flip and swap of the orientation, then one of three
/// scale rules. Positions are computed in 32 bits, so a far anchor gives points off the
/// canvas (clipped) instead of points wrapped back onto it.
struct ShapeTransform {
    enum class Scale {
        Zoom,     ///< (anchor + zoom * d); radius * zoom.
        Half,     ///< (anchor + d) / 2 truncating toward zero; radius / 2. The anchor is doubled.
        Printer,  ///< anchor + Round(s * d); Round(s * radius), rounding half to even.
    };

    ShapeOrientation orientation;
    Scale scale = Scale::Zoom;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    int32_t zoom = 1;   ///< Used by Scale::Zoom; 1 or more.
    double factor = 1;  ///< Used by Scale::Printer: printer dots per board unit.

    /// The work space at a view zoom: -1 is half size (the anchor is then in doubled units).
    static ShapeTransform forZoom(const ShapeOrientation& orientation, int zoom, int32_t anchorX,
                                  int32_t anchorY) noexcept;
    /// The Select component preview: scale 1 at (50, 50).
    static ShapeTransform forPreview(const ShapeOrientation& orientation) noexcept;
    /// A picture at printer scale s; the anchor is already mapped by the caller.
    static ShapeTransform forPrinter(const ShapeOrientation& orientation, double s, int32_t anchorX,
                                     int32_t anchorY) noexcept;

    /// The flipped and swapped offset (dx, dy), before scaling.
    QPoint orient(int16_t ox, int16_t oy) const noexcept;
    /// The canvas point of a shape offset.
    QPoint map(int16_t ox, int16_t oy) const noexcept;
    /// The drawn radius of a pad of the given stored radius (0 .. 255).
    int32_t radius(int32_t stored) const noexcept;
};

/// Whether the orientation mirrors a shape: an odd count of x flip, y flip and axis swap. A
/// mirror image runs the other way round, so its arcs exchange their start and end rays.
bool Reflects(const ShapeOrientation& o) noexcept;

/// The orientation turned a quarter clockwise as the work space shows it (y grows downwards):
/// the axes swapped and the one flip that makes the swap a rotation, so that what pointed to
/// the right points down afterwards. Four turns give the orientation back.
ShapeOrientation QuarterTurned(const ShapeOrientation& o) noexcept;
/// The orientation mirrored as the work space shows it: left to right (`leftToRight`) or top
/// to bottom, whether or not the axes are swapped.
ShapeOrientation Mirrored(const ShapeOrientation& o, bool leftToRight) noexcept;

/// Round(v): the nearest integer, a value exactly halfway going to the even neighbour.
int32_t RoundHalfEven(double v) noexcept;

/// How one instance of the shape drawing colours and fills the primitives.
struct ShapeStyle {
    Color padColor = 0;      ///< Pen and brush of pads.
    Color outlineColor = 0;  ///< Pen of rectangles, ellipses, arcs and lines.
    Color fillColor = 0;     ///< Brush of fill points.
    Color fillBorder = 0;    ///< Border colour at which a fill point's flood stops.
    /// Pen width of the outlines; none keeps the width in effect (half size on the work space).
    std::optional<int> outlineWidth;
    /// Pads are filled only while the canvas is in copy mode (ghosts show outlines only);
    /// otherwise they are always filled.
    bool padFillFollowsPenMode = false;
    /// Fill points flood nothing while the canvas is in "not" mode; otherwise always.
    bool fillsFollowPenMode = false;
    /// A circle of this radius drawn over every pad's centre, pen and brush in padHoleColor.
    std::optional<int32_t> padHoleRadius;
    Color padHoleColor = kWhite;
    /// Only the pads are drawn (printing the board without the components' outlines).
    bool padsOnly = false;

    /// The work space: Selection colour for everything while selected, else Pad and
    /// Component colours; outlines componentWidth * zoom, unchanged at half size; pads and
    /// fills follow the pen mode.
    static ShapeStyle forWorkSpace(const ColorSet& colors, uint8_t componentWidth, int zoom,
                                   bool selected) noexcept;
    /// The Select component preview: white outlines and fills, pads in the Pad colour,
    /// outlines componentWidth wide, always filled.
    static ShapeStyle forPreview(const ColorSet& colors, uint8_t componentWidth) noexcept;
};

/// Receives the primitives of a shape, already mapped by a transform, in the walk's order.
/// The canvas drawing, the Gerber writer and any other output implement it, so they all take
/// the same geometry from one walk.
class ShapeSink {
public:
    virtual ~ShapeSink() = default;
    /// A pad: the circle of radius r about c (r already scaled by the transform).
    virtual void pad(QPoint c, int32_t r) = 0;
    virtual void rectangle(QPoint a, QPoint b) = 0;
    /// The ellipse inscribed in the box with corners a and b.
    virtual void ellipse(QPoint a, QPoint b) = 0;
    /// The arc of the ellipse in the box a, b, counter-clockwise on a y-down canvas from the
    /// ray through `start` to the ray through `end` (already exchanged for swapped axes).
    virtual void arc(QPoint a, QPoint b, QPoint start, QPoint end) = 0;
    virtual void line(QPoint a, QPoint b) = 0;
    virtual void fillPoint(QPoint p) = 0;
};

/// Walks the shape: pads, rectangles, ellipses, arcs, lines, fill points, each list from entry
/// 1 to its count, every point mapped by the transform; with `padsOnly` only the pads.
void WalkShape(const CompShape& shape, const ShapeTransform& transform, ShapeSink& sink,
               bool padsOnly = false);

/// A box that holds every pixel of the shape's pads and outlines walked with the transform,
/// outlines `outlineWidth` pixels wide (fill points are not included). For recording a
/// drawing of them whose pixels must all be caught.
QRect ShapeOutlineReach(const CompShape& shape, const ShapeTransform& transform, int outlineWidth);

/// The one drawing walk over a shape: pads, rectangles, ellipses, arcs, lines, fill points,
/// each list from entry 1 to its count, mapped by the transform and coloured by the style.
/// It reads the canvas's pen mode and never changes it; it leaves the pen and brush as the
/// last primitive set them.
void DrawShape(Canvas& canvas, const CompShape& shape, const ShapeTransform& transform,
               const ShapeStyle& style);

/// Draws the shape on the work space at the anchor (doubled at half size), turned by the
/// orientation, scaled by the view's zoom, in the Selection colour while `selected`.
void DrawComponentShape(Canvas& canvas, const CompShape& shape, const ShapeOrientation& orientation,
                        const ColorSet& colors, uint8_t componentWidth, int zoom, int32_t anchorX,
                        int32_t anchorY, bool selected);

/// Draws the shape into the Select component preview canvas at (50, 50), scale 1, turned by
/// the orientation, with white outlines and fills and pads in the Pad colour.
void DrawPreviewShape(const CompShape& shape, const ShapeOrientation& orientation,
                      const ColorSet& colors, uint8_t componentWidth, Canvas& canvas);

}  // namespace veltrona
