// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <optional>

namespace veltrona {

/// Where a paint event of a widget draws: the plain 32-bit image the toolkit paints it into
/// (the backing store, or the image a render asked for) and the widget's origin in it, found
/// without beginning a painter, which costs thousands of instructions for the few pixels a
/// pointer move changes in a widget. A painter is begun only for what cannot be written
/// straight into such an image. Made in a paint event from what the widget's redirected()
/// and sharedPainter() say (the toolkit lets only the widget itself ask).
class WidgetPaint {
public:
    WidgetPaint(QWidget* widget, QPaintDevice* device, QPoint offset, QPainter* shared)
        : widget_(widget) {
        if (device == nullptr || shared != nullptr || device->devType() != QInternal::Image) return;
        auto* image = static_cast<QImage*>(device);
        const QImage::Format format = image->format();
        if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied &&
            format != QImage::Format_ARGB32) {
            return;
        }
        if (image->devicePixelRatio() != 1.0) return;
        target_ = image;
        origin_ = -offset;  // the redirection offset takes the widget's origin to the image's
    }
    WidgetPaint(const WidgetPaint&) = delete;
    WidgetPaint& operator=(const WidgetPaint&) = delete;

    /// The image, or null where the widget is painted otherwise.
    QImage* target() const { return target_; }
    /// The widget's origin in the image.
    QPoint origin() const { return origin_; }
    /// A painter on the widget, begun on first use.
    QPainter& painter() {
        if (!painter_) painter_.emplace(widget_);
        return *painter_;
    }

private:
    QWidget* widget_;
    QImage* target_ = nullptr;
    QPoint origin_;
    std::optional<QPainter> painter_;
};

/// Fills the parts of `box` (widget coordinates) inside `region` with `colour`: straight into
/// the image where the widget is painted into a plain 32-bit one, else with the painter. A
/// frame is a few one-pixel lines, and a pointer move exposes a few pixels of them; the
/// painter's fill under an exposed region of several boxes costs thousands of times more than
/// those pixels.
void FillParts(WidgetPaint& paint, const QRegion& region, const QRect& box, const QColor& colour);

}  // namespace veltrona
