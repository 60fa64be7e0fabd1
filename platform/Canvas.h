// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Color.h"
#include "platform/canvas/MarkStamp.h"

namespace veltrona {

enum class PenStyle { Solid, Dash };
enum class PenMode { Copy, Not };
enum class BrushStyle { Solid, Clear };

/// A raster drawing surface over part of an RGB32 image: canvas point (x, y) is image pixel
/// (x + offset.x, y + offset.y), and nothing outside the clip rectangle (in canvas points,
/// 0,0 .. width,height, cut to the image) is ever touched. Coordinates are plain ints, so a
/// caller computing in wide integers simply gets pixels off the canvas clipped.
///
/// Raster conventions:
/// - A pen of width 0 or 1 draws one pixel wide (our own Bresenham); wider pens draw round ends.
/// - A line omits its last pixel (one pixel wide); a wide line covers the round-capped stroke.
/// - A dashed pen dashes one-pixel lines (18 pixels on, 6 off); wider pens draw solid.
/// - A rectangle or ellipse covers its box less the right and bottom edge; corners may be
///   given in any order. The pen's outline lies inside the box; the brush fills the rest.
/// - An arc is the outline of the ellipse in its box, counter-clockwise on the screen from
///   the ray through the start point to the ray through the end point.
/// - The "not" mode replaces each pixel under a stroke or fill by its inverse, whatever the
///   pen colour, exactly once per operation, so drawing the same thing twice restores the
///   image exactly, wide and dashed strokes included.
/// - The flood fill paints with the brush every pixel 4-connected to the seed up to pixels of
///   the border colour; a seed on the border fills nothing. It is iterative (scanline).
/// - Text is drawn without anti-aliasing, every pixel exactly the font colour, its cell's
///   top-left corner at the given point; a solid brush first fills the text's box.
///
/// In detail (pixel (x, y) is the unit square whose top-left corner is the point (x, y)):
/// - One-pixel lines: along the major axis pixel i (0 <= i < n) lies i steps from the start;
///   across it the offset is i * minor / n rounded to nearest, halves towards the start. A
///   line from a point to itself draws nothing. The dash pattern starts afresh at the first
///   pixel of each line; the gaps are left as they are. A negative pen width counts as 1.
/// - Wide lines (width w >= 2): the pixels whose centres lie within w / 2 of the segment,
///   both round caps included. The segment joins the pixel centres for odd w and the points
///   (pixel corners) themselves for even w, so an axis-parallel line is exactly w pixels
///   thick. A wide line from a point to itself is the round dot of diameter w; for an even
///   width it is exactly the pad of radius w / 2 at that point (below).
/// - Rectangles: the box is the pixels [l, r) x [t, b); the outline of pen width w is the box
///   less the box inset by w; the fill is that inset box. A dashed one-pixel outline runs
///   clockwise from the top-left pixel (18 on, 6 off) and its gaps are left as they are.
/// - Ellipses: the region of a box is the pixels whose centres lie inside or on the ellipse
///   inscribed in the box. A one-pixel outline is the region's pixels that have one of their
///   four neighbours outside it: an 8-connected, one pixel wide ring that a 4-connected flood
///   fill never crosses. A wider outline is the region less the region of the box inset by w
///   (and never thinner than the one-pixel ring). The fill is the rest of the region.
///   Ellipse and arc outlines are never dashed.
/// - A pad of radius r at (x, y), the ellipse in the box (x - r, y - r) .. (x + r, y + r),
///   covers the pixels whose centres lie within r of the point (x, y), the top-left corner of
///   pixel (x, y): columns x - r .. x + r - 1 and rows y - r .. y + r - 1, symmetric about
///   that point (a radius of 1 is the 2 x 2 block, 2 is the 4 x 4 block less its corners).
/// - Arcs: the pixels of the ellipse's outline (of the pen width) whose centre, seen from the
///   ellipse's centre, lies from the start ray counter-clockwise to the end ray, both rays
///   included. Start and end on the same ray draw the whole outline; a point at the centre
///   counts as the ray to the right. The brush is not used. Empty boxes draw nothing, for
///   rectangles, ellipses and arcs alike.
/// - In the "not" mode a solid brush inverts the whole region (outline and fill) once.
/// - The flood fill needs a solid brush (a clear brush fills nothing), ignores the pen mode
///   and stops at the clip; a seed outside the clip fills nothing. It paints pixels of the
///   brush colour too, and passes through them, as through any colour but the border's.
/// - pixel and setPixel ignore the pen mode, and text is always drawn copying.
/// - Text: the font's em height is round(points * 96 / 72) pixels, whatever the image's
///   resolution, at most 8192; a size below 1 point or an empty text draws nothing. A name that is
///   not installed takes the first installed family that begins with it (InstalledFontFamily),
///   else the font matcher's choice; an empty name takes the application font.
///   The text's box is textExtent: its advance width by its line height (ascent plus descent);
///   glyphs may overhang it slightly (italics), within the clip.
/// - A marking canvas (setMarking) draws no colours: every line, rectangle, ellipse and arc
///   sets each pixel it covers to white (0xFFFFFFFF), the pixels the "not" mode would invert,
///   whatever the pen mode and colours. Drawing several shapes so gives the union of their
///   pixels, each set once. Text, the flood fill and the pixel setters draw nothing on it.
/// - If the image shrinks after setGeometry, each operation cuts the clip to its current
///   size; a null image (or, in a release build, one not 32 bits deep) draws nothing.
class Canvas final {
public:
    /// The image must be Format_RGB32 and outlive the canvas.
    Canvas(QImage& image, QPoint offset, QSize size);
    ~Canvas() { clearFillLabels(); }

    /// Moves and resizes the canvas over its image, keeping pen, brush and font.
    void setGeometry(QPoint offset, QSize size);

    int width() const noexcept { return clip_.width(); }
    int height() const noexcept { return clip_.height(); }
    QPoint offset() const noexcept { return offset_; }
    QImage& image() noexcept { return *image_; }

    void setPenColor(Color color);
    Color penColor() const noexcept { return penColor_; }
    void setPenWidth(int width) noexcept { penWidth_ = width; }
    int penWidth() const noexcept { return penWidth_; }
    void setPenStyle(PenStyle style) noexcept { penStyle_ = style; }
    PenStyle penStyle() const noexcept { return penStyle_; }
    void setPenMode(PenMode mode) noexcept { penMode_ = mode; }
    PenMode penMode() const noexcept { return penMode_; }

    /// Makes this a marking canvas (see above), or an ordinary one again.
    void setMarking(bool marking) noexcept { marking_ = marking; }
    bool marking() const noexcept { return marking_; }

    void setBrushColor(Color color);
    Color brushColor() const noexcept { return brushColor_; }
    void setBrushStyle(BrushStyle style) noexcept { brushStyle_ = style; }
    BrushStyle brushStyle() const noexcept { return brushStyle_; }

    /// Font for textOut: face name, size in points (at 96 pixels per inch), style bits
    /// (1 bold, 2 italic, 4 underline, 8 strike-out) and colour.
    void setFont(const QString& name, int pointSize, uint8_t styleBits);
    void setFontColor(Color color);

    void moveTo(int x, int y) noexcept {
        penX_ = x;
        penY_ = y;
    }
    /// Line from the pen position to (x, y); the pen position becomes (x, y).
    void lineTo(int x, int y);
    void line(int x1, int y1, int x2, int y2);
    void rectangle(int x1, int y1, int x2, int y2);
    void ellipse(int x1, int y1, int x2, int y2);
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    /// Fills from (x, y) up to pixels of the border colour with the brush colour.
    void floodFill(int x, int y, Color border);
    /// The same fill, labelled, for a caller that floods many seeds over one picture and needs
    /// to know which fill painted a pixel: painting in a colour other than the border (the one
    /// case where painted pixels stay open to later fills), it also notes `label` for every
    /// pixel it paints and takes pixels already noted with `label` as painted. Label 0 is the
    /// plain fill; a label above kMaxFillLabel is not noted (the fill is plain). A pixel keeps
    /// its label until clearFillLabels, another labelled fill or labelPixel labels it anew, or
    /// other drawing sets it; a label used again before clearFillLabels counts its old pixels
    /// as painted. The label is kept in the pixel's alpha byte, which the RGB32 picture does
    /// not show; clearFillLabels (or the canvas's end) gives every labelled pixel its 0xFF back.
    void floodFill(int x, int y, Color border, uint16_t label);
    static constexpr uint16_t kMaxFillLabel = 254;
    /// The label of the last labelled fill that painted a pixel, or that labelPixel gave it,
    /// while nothing else has drawn on it; 0 for none or outside the clip.
    uint16_t fillLabel(int x, int y) const;
    /// Notes `label` (1 .. kMaxFillLabel) for a pixel as a labelled fill would, keeping its
    /// colour: for a caller that draws over labelled pixels and wants them to keep their label.
    void labelPixel(int x, int y, uint16_t label);
    /// Forgets every fill label.
    void clearFillLabels();
    /// The colour of a canvas pixel as $00BBGGRR; -1 outside the clip.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color color);
    /// Sets every pixel whose x and y are both multiples of `step` (from the canvas's top-left
    /// pixel) to the colour, as setPixel would one by one. step must be at least 1.
    void setPixelLattice(int step, Color color);
    void textOut(int x, int y, const QString& text);
    /// Size in pixels that textOut would cover with the current font.
    QSize textExtent(const QString& text) const;
    /// The canvas points that textOut(x, y, text) may change with the current font: its box
    /// with one line height and one em to spare on every side, since glyphs may overhang
    /// their cell (italics, accents). Empty when textOut draws nothing; cut to the int range.
    QRect textReach(int x, int y, const QString& text) const;

    /// The image pixels that drawing may have changed since the last call, in image
    /// coordinates, and forgets them. Every operation that writes notes boxes, cut to the
    /// clip, that hold every pixel it changed (an outline-only rectangle its four sides, a long
    /// slanted line a chain of small boxes); past kChangedBoxLimit boxes only their bounding
    /// box is kept, so the bookkeeping stays small whatever is drawn.
    QRegion takeChangedRegion();
    /// As takeChangedRegion, but only the bounding box of those pixels, and without building
    /// the region: for a caller that handles a cluster of many small boxes as one.
    QRect takeChangedBounds();
    /// On a marking canvas, marks the pixels of the stamp with its point at (x, y), exactly as
    /// drawing what it recorded there would (cut to the clip alike), and notes the stamp's box
    /// as changed; on another canvas it draws nothing.
    void markStamp(const MarkStamp& stamp, int x, int y);

    /// How many boxes takeChangedRegion would unite now (kChangedBoxLimit + 1 once only the
    /// bounding box is kept).
    int changedBoxCount() const noexcept { return changedCount_; }
    static constexpr int kChangedBoxLimit = 24;

private:
    QImage* image_;
    QPoint offset_;
    QRect clip_;  ///< In canvas points, cut to the image; guaranteed inside the image.
    Color penColor_ = kBlack;
    QRgb penRgb_ = 0xFF000000u;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    PenMode penMode_ = PenMode::Copy;
    Color brushColor_ = kWhite;
    QRgb brushRgb_ = 0xFFFFFFFFu;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    QString fontName_ = QStringLiteral("DejaVu Sans");
    int fontPointSize_ = 10;
    uint8_t fontStyle_ = 0;
    Color fontColor_ = kBlack;
    QRgb fontRgb_ = 0xFF000000u;
    int penX_ = 0;
    int penY_ = 0;
    bool marking_ = false;

    /// Whether operations invert, and the colours they set otherwise: on a marking canvas
    /// nothing inverts and pen and brush both set white.
    bool inverting() const noexcept { return penMode_ == PenMode::Not && !marking_; }
    QRgb penInk() const noexcept { return marking_ ? 0xFFFFFFFFu : penRgb_; }
    QRgb brushInk() const noexcept { return marking_ ? 0xFFFFFFFFu : brushRgb_; }

    // The QFont is built when a text routine first needs it, not when the font is set: finding
    // the installed family asks the font matcher (fontconfig), which costs milliseconds, and
    // most canvases never draw a text.
    mutable QString resolvedFontFor_;     ///< The font name resolvedFontFamily_ was found for.
    mutable QString resolvedFontFamily_;  ///< InstalledFontFamily(resolvedFontFor_), kept between texts.
    mutable QFont font_;          ///< Built from the font settings by font() (NoAntialias, pixel size).
    mutable QString fontKey_;     ///< font_.key(), which tells kept text pictures apart.
    mutable bool fontBuilt_ = false;  ///< Whether font_ matches the font settings.
    int fontPixels_ = 0;  ///< The font's em height in pixels; 0 when textOut draws nothing.
    /// A run of pixels found open in row y, and the filled run of the row it was found from.
    struct FillRun {
        int32_t y, left, right;
        int32_t parentY, parentLeft, parentRight;
    };
    std::vector<uint8_t> fillVisited_;  ///< Flood fill scratch: one byte per clip pixel, kept zero.
    std::vector<FillRun> fillRuns_;     ///< Flood fill scratch: the pending runs.
    QRect taggedBox_;  ///< Holds every pixel labelled since clearFillLabels, in image pixels.
    /// The alpha byte (in place) that stands for a fill label: 0xFE for 1 down to 0x01 for
    /// kMaxFillLabel; 0xFF and 0 (a picture's memory before its first fill) stand for none.
    static constexpr QRgb labelTag(uint16_t label) noexcept { return QRgb(0xFF - label) << 24; }

    /// Changed boxes since takeChangedRegion; changedCount_ > kChangedBoxLimit means only
    /// their bounding box is kept.
    std::array<QRect, kChangedBoxLimit> changed_{};
    int changedCount_ = 0;
    /// The bounding box of every changed box, [x0, x1) x [y0, y1) in image pixels; empty
    /// while x0 >= x1.
    int changedX0_ = 0, changedY0_ = 0, changedX1_ = 0, changedY1_ = 0;

    void updateFont();
    /// The font of the current settings, built on first use after they change.
    const QFont& font() const;
    /// Notes the canvas box [x0, x1) x [y0, y1) as changed.
    void noteChanged(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    /// Notes the pixels a line from (x1, y1) to (x2, y2) can cover, `reach` pixels around it.
    void noteSegment(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t reach);
};

/// Whether canvases may use the processor's AVX2 instructions where it has them (they do
/// unless told otherwise); turned off, they take their SSE2 and plain code, which draws the
/// same pixels. For the tests that compare the two.
void SetCanvasAvx2Allowed(bool allowed);

}  // namespace veltrona
