// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/PointerArea.h"

#include <QMouseEvent>

namespace veltrona {

PointerArea::PointerArea(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setMouseTracking(true);
    // The area draws nothing and what its parent draws shows through it. With its updates off
    // the parent's repaints pass it by: a pointer move that changes the work space, a strip and
    // the gaps between them is then one paint of the surface, not one for each of them.
    setAttribute(Qt::WA_NoSystemBackground);
    setUpdatesEnabled(false);
}

void PointerArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (onMove) onMove(p.x(), p.y());
    event->accept();
}

void PointerArea::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (onPress) onPress(event->button(), p.x(), p.y());
    event->accept();
}

void PointerArea::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (onRelease) onRelease(event->button(), p.x(), p.y());
    event->accept();
}

// A double-click is a second press, as the pointer handlers expect.
void PointerArea::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

// While a button is held the area keeps the pointer and no leave comes before the release;
// a leave is the pointer going to another control, the menu, a popup or another window.
void PointerArea::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (onLeave) onLeave();
}

}  // namespace veltrona
