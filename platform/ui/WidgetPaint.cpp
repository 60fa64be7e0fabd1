// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/WidgetPaint.h"

#include <algorithm>
#include <cstdint>

namespace veltrona {

// Clips each rectangle of the region to the box, then writes the pixels row by row or hands that
// one part to the painter.
void FillParts(WidgetPaint& paint, const QRegion& region, const QRect& box, const QColor& colour) {
    QImage* target = paint.target();
    const QPoint origin = paint.origin();
    const QRect targetBounds = target != nullptr ? target->rect().translated(-origin) : QRect();
    const uint32_t pixel = colour.rgba();
    for (const QRect& exposed : region) {
        const QRect part = exposed.intersected(box);
        if (part.isEmpty()) continue;
        // The row writes below do no clipping, so a part even partly outside the image must go to
        // the painter.
        if (target == nullptr || !targetBounds.contains(part)) {
            paint.painter().fillRect(part, colour);
            continue;
        }
        for (int y = part.top(); y <= part.bottom(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(target->scanLine(y + origin.y())) + origin.x();
            // QRect's right() is inclusive: left 3, width 2 gives right 4, hence the + 1.
            std::fill(row + part.left(), row + part.right() + 1, pixel);
        }
    }
}

}  // namespace veltrona
