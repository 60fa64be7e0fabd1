#include "platform/ui/SurfaceWidgets.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace veltrona {

SurfaceWidget::SurfaceWidget(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
    setObjectName(QStringLiteral("Form1Surface"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area.topLeft(), image_, area);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove) onMouseMove();
    event->accept();
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResize) onResize();
}

PointerArea::PointerArea(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

void PointerArea::paintEvent(QPaintEvent*) {}

void PointerArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (onMove) onMove(p.x(), p.y());
    event->accept();
}

void PointerArea::mousePressEvent(QMouseEvent* event) {
    if (onPress) onPress(event->button());
    event->accept();
}

void PointerArea::mouseReleaseEvent(QMouseEvent* event) {
    if (onRelease) onRelease(event->button());
    event->accept();
}

// A double-click is a second press, as the pointer handlers expect.
void PointerArea::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

}  // namespace veltrona
