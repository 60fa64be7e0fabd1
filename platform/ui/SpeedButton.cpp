// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/SpeedButton.h"

#include <QMouseEvent>

namespace veltrona {

// Builds a raised tool button that takes no keyboard focus, and turns a double-click into either a
// second press or a signal.
SpeedButton::SpeedButton(const QString& name, const QString& hint, QWidget* parent)
    : QToolButton(parent) {
    setObjectName(name);
    setToolTip(hint);
    setAutoRaise(false);
    setFocusPolicy(Qt::NoFocus);
}

void SpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!doubleClickOpensDialog_) {
        QToolButton::mousePressEvent(event);  // one more press, as a click's
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    // A checkable button that the first click has just unchecked emits nothing, while a
    // non-checkable one always emits.
    if (!isCheckable() || isChecked()) emit doubleClicked();
    event->accept();
}

}  // namespace veltrona
