// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/canvas/MarkStamp.h"

#include <QImage>
#include <algorithm>
#include <climits>

#include "platform/Canvas.h"
#include "platform/canvas/Spans.h"

namespace veltrona {

using namespace canvas;

void Canvas::markStamp(const MarkStamp& stamp, int x, int y) {
    // An empty box means the recording found no marks, so there are no runs to paint.
    if (!marking_ || stamp.box_.isEmpty()) return;
    const Surface s = writable(*image_, offset_, clip_);
    if (s.empty()) return;
    const Ink ink{false, penInk()};
    for (const MarkStamp::Run& run : stamp.runs_) {
        // Offsets are added in 64 bits, so a point near the int limits cannot overflow before the
        // span is cut to the clip.
        const i64 left = i64(x) + run.dx;
        s.span(i64(y) + run.dy, left, left + run.length, ink);
    }
    const QRect& box = stamp.box_;
    // The far edges are exclusive: left + width is one past the last marked column.
    noteChanged(i64(x) + box.left(), i64(y) + box.top(), i64(x) + box.left() + box.width(),
                i64(y) + box.top() + box.height());
}

std::optional<MarkStamp> MarkStamp::record(const QRect& reach,
                                           const std::function<void(Canvas&, QPoint)>& draw) {
    // The canvas holds reach with one pixel to spare all round: a drawing that marks a spare
    // pixel may have marked pixels beyond it too.
    const qint64 width = qint64(reach.width()) + 2, height = qint64(reach.height()) + 2;
    // The spare border counts towards the limit: a 2046 by 2046 reach needs exactly 2^22 pixels
    // and passes, 2047 by 2047 does not.
    if (reach.isEmpty() || width * height > kMaxPixels) return std::nullopt;
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    image.fill(0xFF000000u);
    // For a 5 by 5 reach from (-2, -2) the image is 7 by 7 and the point (3, 3), so reach fills 1
    // to 5 and rows and columns 0 and 6 are spare.
    const QPoint point(1 - reach.left(), 1 - reach.top());
    {
        Canvas canvas(image, {0, 0}, image.size());
        canvas.setMarking(true);
        draw(canvas, point);
    }
    MarkStamp stamp;
    int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            // Only exact opaque white counts as marked, hence the black fill beforehand.
            if (row[x] != 0xFFFFFFFFu) {
                ++x;
                continue;
            }
            int end = x;
            while (end < image.width() && row[end] == 0xFFFFFFFFu) ++end;
            if (y == 0 || y == image.height() - 1 || x == 0 || end == image.width()) {
                return std::nullopt;  // a spare pixel marked
            }
            stamp.runs_.push_back({y - point.y(), x - point.x(), end - x});
            top = std::min(top, y), bottom = std::max(bottom, y);
            left = std::min(left, x), right = std::max(right, end - 1);
            x = end;
        }
    }
    if (!stamp.runs_.empty()) {
        // Both corners are inclusive. Without runs they still hold their INT_MAX and INT_MIN
        // starting values, so the box stays default, which is empty.
        stamp.box_ = QRect(QPoint(left, top) - point, QPoint(right, bottom) - point);
    }
    return stamp;
}

}  // namespace veltrona
