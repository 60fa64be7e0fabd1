#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace veltrona {

/// Shows a retained image as the widget's whole picture. An expose only copies the image;
/// nothing is redrawn from the board for it. Pointer moves over the widget's own background
/// (outside its child controls) go to onMouseMove; size changes to onResize.
class SurfaceWidget final : public QWidget {
    Q_OBJECT

public:
    SurfaceWidget(const QImage& image, QWidget* parent);

    std::function<void()> onMouseMove;
    std::function<void()> onResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const QImage& image_;
};

/// A transparent area of the surface that passes its pointer events on: the work space and
/// the two position strips. It draws nothing itself; its parent shows the surface through it.
/// A press grabs the pointer, so the moves and the release of a press that began here come
/// here too, in this area's coordinates.
class PointerArea final : public QWidget {
    Q_OBJECT

public:
    PointerArea(const QString& name, QWidget* parent);

    std::function<void(int x, int y)> onMove;
    std::function<void(Qt::MouseButton button)> onPress;
    std::function<void(Qt::MouseButton button)> onRelease;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace veltrona
