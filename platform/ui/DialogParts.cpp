#include "platform/ui/DialogParts.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace veltrona {

namespace {

void CentreOnScreen(QDialog& dialog) {
    const QWidget* parent = dialog.parentWidget();
    const QScreen* screen = parent != nullptr ? parent->screen() : QApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect client = dialog.geometry();
    client.moveCenter(screen->availableGeometry().center());
    dialog.setGeometry(client);
}

}  // namespace

Qt::WindowFlags FixedDialogFlags() noexcept {
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
           Qt::WindowCloseButtonHint;
}

QFont SystemFont() {
    QFont font(QStringLiteral("System"));
    font.setPixelSize(13);
    return font;
}

void SetUpFixedDialog(QDialog& dialog, const QString& objectName, const QString& caption,
                      QSize clientSize) {
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(caption);
    dialog.setFixedSize(clientSize);
    dialog.setSizeGripEnabled(false);
    CentreOnScreen(dialog);
}

QFrame* MakeBevel(QWidget* parent, const QString& name, const QRect& place) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(name);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(place);
    return bevel;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& place) {
    return MakeControl<QPushButton>(parent, name, caption, place);
}

QPushButton* MakeOkButton(QWidget* parent, const QRect& place, const QString& name) {
    QPushButton* button = MakeButton(parent, name, QStringLiteral("OK"), place);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_DialogOkButton));
    button->setDefault(true);
    return button;
}

QPushButton* MakeCancelButton(QWidget* parent, const QRect& place) {
    QPushButton* button =
        MakeButton(parent, QStringLiteral("cancelButton"), QStringLiteral("Cancel"), place);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_DialogCancelButton));
    return button;
}

}  // namespace veltrona
