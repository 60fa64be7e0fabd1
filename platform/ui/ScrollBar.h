// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>
#include <QStyle>

namespace veltrona {

/// A scroll bar in the classic look: a flat track, raised arrow buttons with a black
/// triangle, a raised thumb; an arrow held down shows sunken, a page area held down shows
/// dark. Its behaviour (what a press, a drag or a wheel turn does, and where each part lies)
/// is the toolkit's scroll bar's; only the painting is its own, made of plain rectangles
/// written straight into the image the window is painted into. The toolkit's style draws a
/// long scroll bar's gradients and lines in parts on a pool of threads, and waking them costs
/// milliseconds at every repaint on a machine with many processors, the window's first
/// drawing among them.
class ScrollBar final : public QScrollBar {
    Q_OBJECT

public:
    ScrollBar(const QString& name, Qt::Orientation orientation, QWidget* parent);

    /// Where the toolkit's style places one of the parts (an arrow, the thumb, a page area),
    /// which is where it is drawn and where a press on it acts.
    QRect part(QStyle::SubControl control) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// The part a press holds down, as the toolkit's scroll bar acts on it, and whether the
    /// pointer is over it (it acts only then, and only then is it shown held).
    QStyle::SubControl held_ = QStyle::SC_None;
    bool heldUnderPointer_ = false;
    void setHeld(QStyle::SubControl part, bool underPointer);
};

}  // namespace veltrona
