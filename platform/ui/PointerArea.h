// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace veltrona {

/// An area of the surface that passes its pointer events on: the work space and the two
/// position strips. It draws nothing: its parent's pixels show through it (over a
/// SurfaceWidget, the surface's pixels with the overlay composed). A press grabs the pointer,
/// so the moves and the release of a press that began here come here too, in this area's
/// coordinates. When the pointer leaves the area without a button held (for another control,
/// the menu or another window), onLeave is called.
class PointerArea final : public QWidget {
    Q_OBJECT

public:
    PointerArea(const QString& name, QWidget* parent);

    std::function<void(int x, int y)> onMove;
    std::function<void(Qt::MouseButton button, int x, int y)> onPress;
    std::function<void(Qt::MouseButton button, int x, int y)> onRelease;
    std::function<void()> onLeave;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

}  // namespace veltrona
