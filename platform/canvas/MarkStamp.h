// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace veltrona {

class Canvas;

/// The pixels a drawing marks on a marking canvas, kept relative to a point as runs along
/// rows: recorded once, then marked at any point by Canvas::markStamp without drawing again.
/// Every primitive's pixels are defined by its points alone, so a drawing moved by whole
/// pixels marks the same pixels moved alike, and a clip only leaves some of them out.
class MarkStamp {
public:
    /// Records what draw(canvas, point) marks on an unclipped marking canvas, `reach` being
    /// the box (relative to the point) that holds every pixel it may mark; the canvas is
    /// otherwise new (a pen of width 1, solid, in the copy mode) and draw sets what it needs.
    /// Empty when the drawing marks a pixel outside reach, or reach holds more than
    /// kMaxPixels pixels: such a drawing is drawn each time instead.
    static std::optional<MarkStamp> record(const QRect& reach,
                                           const std::function<void(Canvas&, QPoint)>& draw);
    static constexpr qint64 kMaxPixels = qint64(1) << 22;

private:
    friend class Canvas;
    struct Run {
        int dy, dx, length;
    };
    std::vector<Run> runs_;  ///< Row by row from the top, left to right within a row.
    QRect box_;              ///< The marked pixels' box relative to the point; empty: none.
};

}  // namespace veltrona
