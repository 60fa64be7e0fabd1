// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry/PrintGeometry.h"

#include "platform/Canvas.h"

namespace veltrona {

void DrawCornerMarks(Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     int32_t penWidth, Color color) {
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.setPenWidth(penWidth);
    // The arms have a fixed length: with left 10 and top 20 the first runs from (10, 20) to (50,
    // 20), however small the box is.
    for (const auto& arm :
         CornerMarkStrokes<int32_t>(left, top, right, bottom, kCornerMarkLength)) {
        canvas.line(arm.x1, arm.y1, arm.x2, arm.y2);
    }
    canvas.setPenWidth(1);
}

}  // namespace veltrona
