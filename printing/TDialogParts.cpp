/*
 * Supplies what fixed-size dialogs share: window flags, the OK and Cancel buttons, and centring.
 * The buttons are owned by the parent passed in and do nothing until the caller connects them.
 * Centring uses the dialog's current size, so the size must be set first.
 */
#include "printing/TDialogParts.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace veltrona {

Qt::WindowFlags FixedDialogFlags() noexcept {
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
           Qt::WindowCloseButtonHint;
}

QPushButton* MakeOkButton(QWidget* parent, const QRect& place) {
    auto* button = new QPushButton(parent->style()->standardIcon(QStyle::SP_DialogOkButton),
                                   QStringLiteral("OK"), parent);
    button->setObjectName(QStringLiteral("BitBtn1"));
    button->setGeometry(place);
    // Enter presses this button unless another push button has the focus.
    button->setDefault(true);
    return button;
}

QPushButton* MakeCancelButton(QWidget* parent, const QRect& place) {
    auto* button = new QPushButton(parent->style()->standardIcon(QStyle::SP_DialogCancelButton),
                                   QStringLiteral("Cancel"), parent);
    button->setObjectName(QStringLiteral("BitBtn2"));
    button->setGeometry(place);
    return button;
}

void CentreOnScreen(QDialog& dialog) {
    QWidget* parent = dialog.parentWidget();
    // A dialog with a parent opens on the parent's screen, which need not be the primary one.
    QScreen* screen = parent != nullptr ? parent->screen() : QApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame = dialog.geometry();
    frame.moveCenter(screen->availableGeometry().center());
    dialog.move(frame.topLeft());
}

}  // namespace veltrona
