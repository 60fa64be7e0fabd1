// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/BevelFrame.h"

#include "platform/ui/SurfaceWidget.h"
#include "platform/ui/WidgetPaint.h"

#include <QColor>
#include <QPaintEvent>
#include <QPalette>
#include <QRegion>
#include <cstddef>

namespace veltrona {

BevelFrame::BevelFrame(const QString& name, QFrame::Shape shape, QWidget* parent)
    : QFrame(parent) {
    setObjectName(name);
    setFrameStyle(shape | QFrame::Sunken);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

BevelFrame::Lines BevelFrame::lines() const {
    const QRect r = rect();
    switch (frameShape()) {
        case QFrame::HLine: {
            const int y = r.top() + (r.height() - 2) / 2;
            return {{{QRect(r.left(), y, r.width(), 1), QRect(r.left(), y + 1, r.width(), 1)}}, 2};
        }
        case QFrame::VLine: {
            const int x = r.left() + (r.width() - 2) / 2;
            return {{{QRect(x, r.top(), 1, r.height()), QRect(x + 1, r.top(), 1, r.height())}}, 2};
        }
        default:
            // Shadow along the top and left, light along the bottom and right.
            return {{{QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.top(), 1, r.height()),
                      QRect(r.left(), r.bottom(), r.width(), 1), QRect(r.right(), r.top(), 1, r.height())}},
                    4};
    }
}

void BevelFrame::paintEvent(QPaintEvent* event) {
    QPoint offset;
    WidgetPaint paint(this, redirected(&offset), offset, sharedPainter());
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const Lines shown = lines();
    // The first half of the lines in the shadow colour, the rest in the light one, in order.
    for (int i = 0; i < shown.count; ++i) {
        FillParts(paint, event->region(), shown.boxes[size_t(i)],
                  i < shown.count / 2 ? shadow : light);
    }
}

// Only the lines belong to the frame: the mask keeps what lies inside it (the work space) out
// of its repaints.
void BevelFrame::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    const Lines shown = lines();
    QRegion mask;
    for (int i = 0; i < shown.count; ++i) mask += shown.boxes[size_t(i)];
    setMask(mask);
    noteLinesChanged();
}

void BevelFrame::moveEvent(QMoveEvent* event) {
    QFrame::moveEvent(event);
    noteLinesChanged();
}

void BevelFrame::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    noteLinesChanged();
}

void BevelFrame::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    noteLinesChanged();
}

void BevelFrame::noteLinesChanged() {
    if (auto* surface = qobject_cast<SurfaceWidget*>(parentWidget())) surface->frameLinesChanged();
}

}  // namespace veltrona
