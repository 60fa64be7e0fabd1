// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QRect>
#include <QString>
#include <array>

namespace veltrona {

/// A sunken bevel: a frame (Box) or a separator line (HLine, VLine), drawn as plain one-pixel
/// lines in the shadow and light colours of the palette. Its mask is those lines, so the frame
/// around the work space is not repainted when the work space inside it changes.
class BevelFrame final : public QFrame {
    Q_OBJECT

public:
    BevelFrame(const QString& name, QFrame::Shape shape, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Tells the surface under the frame, if any, that its lines have changed.
    void noteLinesChanged();
    /// The one-pixel lines the frame is drawn as, in drawing order: shadow ones first.
    struct Lines {
        std::array<QRect, 4> boxes;
        int count = 0;
    };
    Lines lines() const;
};

}  // namespace veltrona
