// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/DialogParts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace veltrona {

namespace {

// Prepares fixed-size dialogs and builds the named controls inside them from pixel rectangles. The
// button makers go through MakeControl, which sets caption and rectangle first, so that
// FitToCaption can measure the finished control and enlarge it in place. SetUpFixedDialog sets the
// size before centring, because centring moves the rectangle the dialog has at that moment. The
// makers return plain pointers to widgets that belong to the parent passed in, and the OK and
// Cancel makers also read the parent's style, so they need a parent that is not null.
void CentreOnScreen(QDialog& dialog) {
    const QWidget* parent = dialog.parentWidget();
    const QScreen* screen = parent != nullptr ? parent->screen() : QApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect client = dialog.geometry();
    client.moveCenter(screen->availableGeometry().center());
    dialog.setGeometry(client);
}

/// Where a control's caption sits across it: the side a wider control keeps fixed.
Qt::Alignment captionAlignment(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // A label's alignment is stored as logical left or right; visualAlignment mirrors it for a
        // right-to-left layout, so the result names the actual side on screen.
        return QStyle::visualAlignment(control.layoutDirection(), label->alignment()) &
               Qt::AlignHorizontal_Mask;
    }
    if (qobject_cast<const QCheckBox*>(&control) != nullptr ||
        qobject_cast<const QRadioButton*>(&control) != nullptr) {
        return control.layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    }
    return Qt::AlignHCenter;
}

/// The size a captioned control needs to show its caption whole; empty for a control that
/// shows none.
QSize captionSize(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->text().isEmpty()) return {};
        // The zero width keeps a wrapping label from ever growing sideways. Its height depends on
        // the current width, so the label must have its geometry before it is measured.
        if (label->wordWrap()) return {0, label->heightForWidth(label->width())};
        return label->sizeHint();
    }
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    if (button == nullptr || button->text().isEmpty()) return {};
    const bool isCheckBox = qobject_cast<const QCheckBox*>(button) != nullptr;
    const bool isRadio = qobject_cast<const QRadioButton*>(button) != nullptr;
    if (!isCheckBox && !isRadio) return button->sizeHint();
    // The style's hint adds a few pixels above and below the text that the box's designed
    // height need not have: the text and the indicator are what must fit.
    const int indicator = button->style()->pixelMetric(
        isRadio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr, button);
    // With a 15-pixel font height and a 13-pixel indicator the height needed is 15; the width
    // still comes from the style's hint, which counts the indicator and its spacing.
    return {button->sizeHint().width(), std::max(button->fontMetrics().height(), indicator)};
}

}  // namespace

void FitToCaption(QWidget& control) {
    const QSize needed = captionSize(control);
    const QRect place = control.geometry();
    // Clamping at zero means a control larger than its caption needs is not shrunk in either
    // direction.
    const int growX = std::max(0, needed.width() - place.width());
    const int growY = std::max(0, needed.height() - place.height());
    if (growX == 0 && growY == 0) return;
    const Qt::Alignment alignment = captionAlignment(control);
    // The left edge moves by the whole growth, half of it or none. A centred button at left 10, 75
    // wide and needing 86, grows by 11: left becomes 5 and the right side takes the odd pixel.
    const int left = (alignment & Qt::AlignRight)     ? place.left() - growX
                     : (alignment & Qt::AlignHCenter) ? place.left() - growX / 2
                                                      : place.left();
    control.setGeometry(left, place.top() - growY / 2, place.width() + growX,
                        place.height() + growY);
}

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
    // Makes Return press this button in the dialog.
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
