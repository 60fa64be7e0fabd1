// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

namespace veltrona {

/// A flat tool button with a picture and a hint. A button whose double-click opens a dialog
/// (setDoubleClickOpensDialog) sends the second press of a double-click to doubleClicked(),
/// only while the button is down; the first click of it has already acted as a click. Every
/// other button takes the second press as one more press.
class SpeedButton final : public QToolButton {
    Q_OBJECT

public:
    SpeedButton(const QString& name, const QString& hint, QWidget* parent);

    void setDoubleClickOpensDialog(bool opens) noexcept { doubleClickOpensDialog_ = opens; }
    bool doubleClickOpensDialog() const noexcept { return doubleClickOpensDialog_; }

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool doubleClickOpensDialog_ = false;
};

}  // namespace veltrona
