// A copy of the canvas's first implementation (see ReferenceCanvas).
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Color.h"

namespace veltrona::reference {

using veltrona::Color;

using veltrona::BrushStyle;
using veltrona::PenMode;
using veltrona::PenStyle;

/// The canvas as it was before its speed-ups, kept unchanged as the reference that the
/// pixel tests compare the canvas with: every operation must draw exactly the same pixels.
class ReferenceCanvas final {
public:
    /// The image must be Format_RGB32 and outlive the canvas.
    ReferenceCanvas(QImage& image, QPoint offset, QSize size);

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
    /// The colour of a canvas pixel as $00BBGGRR; -1 outside the clip.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color color);
    /// Sets every pixel whose x and y are both multiples of `step` (from the canvas's top-left
    /// pixel) to the colour, as setPixel would one by one. step must be at least 1.
    void setPixelLattice(int step, Color color);
    void textOut(int x, int y, const QString& text);
    /// Size in pixels that textOut would cover with the current font.
    QSize textExtent(const QString& text) const;

    /// The image pixels that drawing may have changed since the last call, in image
    /// coordinates, and forgets them. Every operation that writes notes boxes, cut to the
    /// clip, that hold every pixel it changed (an outline-only rectangle its four sides, a long
    /// slanted line a chain of small boxes); past kChangedBoxLimit boxes only their bounding
    /// box is kept, so the bookkeeping stays small whatever is drawn.
    QRegion takeChangedRegion();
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

    QFont font_;          ///< Built from the font settings by setFont (NoAntialias, pixel size).
    int fontPixels_ = 0;  ///< The font's em height in pixels; 0 when textOut draws nothing.
    /// A run of pixels found open in row y, and the filled run of the row it was found from.
    struct FillRun {
        int32_t y, left, right;
        int32_t parentY, parentLeft, parentRight;
    };
    std::vector<uint8_t> fillVisited_;  ///< Flood fill scratch: one byte per clip pixel, kept zero.
    std::vector<FillRun> fillRuns_;     ///< Flood fill scratch: the pending runs.

    /// Changed boxes since takeChangedRegion; changedCount_ > kChangedBoxLimit means only
    /// their bounding box is kept.
    std::array<QRect, kChangedBoxLimit> changed_{};
    int changedCount_ = 0;
    /// The bounding box of every changed box, [x0, x1) x [y0, y1) in image pixels; empty
    /// while x0 >= x1.
    int changedX0_ = 0, changedY0_ = 0, changedX1_ = 0, changedY1_ = 0;

    void updateFont();
    /// Notes the canvas box [x0, x1) x [y0, y1) as changed.
    void noteChanged(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    /// Notes the pixels a line from (x1, y1) to (x2, y2) can cover, `reach` pixels around it.
    void noteSegment(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t reach);
};

}  // namespace veltrona::reference
