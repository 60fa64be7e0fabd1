#pragma once

#include <QToolButton>

namespace veltrona {

/// A flat tool button with a picture and a hint. A double-click reaches doubleClicked()
/// only while the button is down; the first click of it has already acted as a click.
class SpeedButton final : public QToolButton {
    Q_OBJECT

public:
    SpeedButton(const QString& name, const QString& hint, QWidget* parent);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace veltrona
