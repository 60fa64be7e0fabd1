// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Canvas.h"

#include <algorithm>

#include "platform/canvas/Spans.h"

// The canvas's set-up and its pixel access. Its primitives are defined in platform/canvas/, a
// file each: Lines, Rectangles, Ellipses (with arcs), FloodFill, Text and MarkStamp, and the
// record of what they changed in ChangedRegion. Shape holds the region of a box that
// rectangles, ellipses and text boxes share, and Spans the pixel runs they all end in.

namespace veltrona {

using namespace canvas;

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
    penRgb_ = ResolveColor(color) | 0xFF000000u;
}

void Canvas::setBrushColor(Color color) {
    brushColor_ = color;
    brushRgb_ = ResolveColor(color) | 0xFF000000u;
}

Color Canvas::pixel(int x, int y) const {
    Surface s;
    clipTo(*image_, offset_, clip_, s);
    if (!s.contains(x, y)) return -1;
    const QRgb* row = reinterpret_cast<const QRgb*>(image_->constScanLine(int(y + s.oy)));
    return ColorFromRgb(row[x + s.ox]);
}

void Canvas::setPixel(int x, int y, Color color) {
    // Called once per grid dot, so it looks at the image as little as it can: the clip and
    // the image's current bounds, then the one row.
    const i64 cx = x, cy = y;
    if (cx < clip_.left() || cy < clip_.top() || cx >= i64(clip_.left()) + clip_.width() ||
        cy >= i64(clip_.top()) + clip_.height() || marking_) {
        return;
    }
    const i64 ix = cx + offset_.x(), iy = cy + offset_.y();
    if (ix < 0 || iy < 0 || ix >= image_->width() || iy >= image_->height() ||
        image_->depth() != 32) {
        return;
    }
    reinterpret_cast<QRgb*>(image_->scanLine(int(iy)))[ix] = ResolveColor(color) | 0xFF000000u;
    noteChanged(cx, cy, cx + 1, cy + 1);
}

void Canvas::setPixelLattice(int step, Color color) {
    if (step < 1 || image_->depth() != 32 || marking_) return;
    // The clip as it lies in the image now (the image may have shrunk since).
    const i64 x0 = std::max<i64>(clip_.left(), -i64(offset_.x()));
    const i64 y0 = std::max<i64>(clip_.top(), -i64(offset_.y()));
    const i64 x1 = std::min<i64>(i64(clip_.left()) + clip_.width(), i64(image_->width()) - offset_.x());
    const i64 y1 = std::min<i64>(i64(clip_.top()) + clip_.height(), i64(image_->height()) - offset_.y());
    if (x0 >= x1 || y0 >= y1) return;
    auto firstMultiple = [step](i64 v) { return v <= 0 ? 0 : (v + step - 1) / step * step; };
    const QRgb rgb = ResolveColor(color) | 0xFF000000u;
    const i64 startX = firstMultiple(x0);
    i64 lastX = -1, lastY = -1, firstY = -1;
    for (i64 y = firstMultiple(y0); y < y1; y += step) {
        QRgb* row = reinterpret_cast<QRgb*>(image_->scanLine(int(y + offset_.y()))) + offset_.x();
        for (i64 x = startX; x < x1; x += step) {
            row[x] = rgb;
            lastX = std::max(lastX, x);
        }
        if (firstY < 0) firstY = y;
        lastY = y;
    }
    if (lastX >= startX && firstY >= 0) noteChanged(startX, firstY, lastX + 1, lastY + 1);
}

}  // namespace veltrona
