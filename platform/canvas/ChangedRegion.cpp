// SPDX-License-Identifier: GPL-3.0-or-later
// The record of what drawing changed.
#include "platform/Canvas.h"

#include <algorithm>
#include <cstdlib>

#include "platform/canvas/Spans.h"

namespace veltrona {

using namespace canvas;

void Canvas::noteChanged(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    x0 = std::max<i64>(x0, clip_.left());
    y0 = std::max<i64>(y0, clip_.top());
    x1 = std::min<i64>(x1, i64(clip_.left()) + clip_.width());
    y1 = std::min<i64>(y1, i64(clip_.top()) + clip_.height());
    if (x0 >= x1 || y0 >= y1) return;
    const int ix0 = int(x0 + offset_.x()), iy0 = int(y0 + offset_.y());
    const int ix1 = int(x1 + offset_.x()), iy1 = int(y1 + offset_.y());
    const bool inBounds =
        changedX0_ <= ix0 && ix1 <= changedX1_ && changedY0_ <= iy0 && iy1 <= changedY1_;
    // The bounding box is exact when it is all that is kept or when it holds one box only.
    if (inBounds && (changedCount_ > kChangedBoxLimit || changedCount_ == 1)) return;
    if (changedX0_ >= changedX1_) {
        changedX0_ = ix0, changedY0_ = iy0, changedX1_ = ix1, changedY1_ = iy1;
    } else {
        changedX0_ = std::min(changedX0_, ix0);
        changedY0_ = std::min(changedY0_, iy0);
        changedX1_ = std::max(changedX1_, ix1);
        changedY1_ = std::max(changedY1_, iy1);
    }
    if (changedCount_ > kChangedBoxLimit) return;
    if (inBounds) {
        for (int i = 0; i < changedCount_; ++i) {
            const QRect& r = changed_[size_t(i)];
            if (r.left() <= ix0 && ix1 <= r.left() + r.width() && r.top() <= iy0 &&
                iy1 <= r.top() + r.height()) {
                return;
            }
        }
    }
    const QRect box(ix0, iy0, ix1 - ix0, iy1 - iy0);
    if (changedCount_ == kChangedBoxLimit) {
        changedCount_ = kChangedBoxLimit + 1;  // from now on the bounding box alone
        return;
    }
    changed_[size_t(changedCount_++)] = box;
}

void Canvas::noteSegment(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t reach) {
    // A slanted line's box is mostly empty: a chain of boxes along it holds the same pixels.
    // Each piece's box takes its end points one pixel wider, which covers the rounding of the
    // pixels between them.
    if (reach == 0 && (x1 == x2 || y1 == y2)) {
        // A one-pixel axis-parallel line: exactly its pixels, the last one omitted.
        if (x1 == x2 && y1 == y2) return;
        const i64 xa = x1 == x2 ? x1 : (x2 > x1 ? x1 : x2 + 1);
        const i64 xb = x1 == x2 ? x1 + 1 : (x2 > x1 ? x2 : x1 + 1);
        const i64 ya = y1 == y2 ? y1 : (y2 > y1 ? y1 : y2 + 1);
        const i64 yb = y1 == y2 ? y1 + 1 : (y2 > y1 ? y2 : y1 + 1);
        noteChanged(xa, ya, xb, yb);
        return;
    }
    constexpr i64 kPieceMinor = 32;
    constexpr i64 kMaxPieces = 8;
    const i64 minor = std::min(std::abs(x2 - x1), std::abs(y2 - y1));
    const i64 pieces = std::clamp<i64>(minor / kPieceMinor, 1, kMaxPieces);
    for (i64 k = 0; k < pieces; ++k) {
        const i64 ax = x1 + (x2 - x1) * k / pieces, ay = y1 + (y2 - y1) * k / pieces;
        const i64 bx = x1 + (x2 - x1) * (k + 1) / pieces, by = y1 + (y2 - y1) * (k + 1) / pieces;
        noteChanged(std::min(ax, bx) - reach - 1, std::min(ay, by) - reach - 1,
                    std::max(ax, bx) + reach + 2, std::max(ay, by) + reach + 2);
    }
}

QRegion Canvas::takeChangedRegion() {
    QRegion region;
    if (changedCount_ > kChangedBoxLimit) {
        region = QRegion(changedX0_, changedY0_, changedX1_ - changedX0_, changedY1_ - changedY0_);
    } else {
        for (int i = 0; i < changedCount_; ++i) region |= changed_[size_t(i)];
    }
    changedCount_ = 0;
    changedX0_ = changedY0_ = changedX1_ = changedY1_ = 0;
    return region;
}

QRect Canvas::takeChangedBounds() {
    const QRect bounds(changedX0_, changedY0_, changedX1_ - changedX0_, changedY1_ - changedY0_);
    changedCount_ = 0;
    changedX0_ = changedY0_ = changedX1_ = changedY1_ = 0;
    return bounds;
}

}  // namespace veltrona
