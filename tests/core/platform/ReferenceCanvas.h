// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>

#include "platform/Canvas.h"
#include "platform/Color.h"

namespace veltrona::reference {

/// The canvas's raster rules (the class comment of Canvas) said a second time, as plainly as
/// they can be, for the tests that compare the canvas's pixels with it. An operation asks of
/// each pixel of the clip that its shape may reach whether the rule covers it, in exact
/// integer arithmetic, and then paints the covered pixels, each once:
/// - a one-pixel line by the offset across it of the pixel in each column (or row), rounded
///   as the rule says, and its dashes by that pixel's index along the line;
/// - a wide line by the distance of the pixel's centre from the segment;
/// - a rectangle by the pixel's place in the box, a dash by its place along the perimeter;
/// - an ellipse by its implicit equation, its outline by the pixel's four neighbours and the
///   inset ellipse, and an arc by comparing the pixel's direction with the two rays;
/// - the flood fill by a breadth-first search over a map of the pixels seen.
/// Text is what QPainter draws in the font the rule describes, drawn alone on a picture of its
/// own and copied: what it checks is where the glyphs go, their colour, the clip and the box.
/// It shares no code with the canvas, and it is slow.
class ReferenceCanvas final {
public:
    /// Canvas point (x, y) is image pixel (x, y) + offset; the canvas is `size` large and
    /// clipped to the image, which must be Format_RGB32 and outlive it.
    ReferenceCanvas(QImage& image, QPoint offset, QSize size)
        : image_(&image), offset_(offset), size_(size) {}

    void setPenColor(Color color) { penColor_ = color; }
    void setPenWidth(int width) { penWidth_ = width; }
    void setPenStyle(PenStyle style) { penStyle_ = style; }
    void setPenMode(PenMode mode) { penMode_ = mode; }
    void setBrushColor(Color color) { brushColor_ = color; }
    void setBrushStyle(BrushStyle style) { brushStyle_ = style; }
    /// Face name, size in points and style bits (1 bold, 2 italic, 4 underline, 8 strike-out).
    void setFont(const QString& name, int points, uint8_t style) {
        fontName_ = name;
        fontPoints_ = points;
        fontStyle_ = style;
    }
    void setFontColor(Color color) { fontColor_ = color; }

    void line(int x1, int y1, int x2, int y2);
    void rectangle(int x1, int y1, int x2, int y2);
    void ellipse(int x1, int y1, int x2, int y2);
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void floodFill(int x, int y, Color border);
    void textOut(int x, int y, const QString& text);

private:
    /// What covers a pixel.
    enum class Cover { Nothing, Pen, Brush };

    /// Starts an operation: the clip in canvas points, the canvas cut to the image as it is
    /// now, and the image's pixels looked up for at().
    QRect begin();
    /// The image pixel of canvas pixel (x, y), which lies in the clip.
    QRgb& at(int64_t x, int64_t y) {
        return reinterpret_cast<QRgb*>(bits_ + (y + offset_.y()) * stride_)[x + offset_.x()];
    }
    /// Does to canvas pixel (x, y) of the clip what `cover` says, in the pen mode.
    void paint(int64_t x, int64_t y, Cover cover);

    QImage* image_;
    QPoint offset_;
    QSize size_;
    uchar* bits_ = nullptr;  ///< The image's pixels, as begin() found them.
    qsizetype stride_ = 0;   ///< Bytes per image row.
    Color penColor_ = kBlack;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    PenMode penMode_ = PenMode::Copy;
    Color brushColor_ = kWhite;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    QString fontName_ = QStringLiteral("DejaVu Sans");
    int fontPoints_ = 10;
    uint8_t fontStyle_ = 0;
    Color fontColor_ = kBlack;
};

}  // namespace veltrona::reference
