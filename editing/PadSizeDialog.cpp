// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/PadSizeDialog.h"

#include <QFrame>
#include <QPushButton>

#include "editing/EditingState.h"
#include "editing/ToolDialogParts.h"
#include "platform/ui/DialogParts.h"

namespace veltrona {

// Lets the user set the radius of new pads, with a circle showing the size as it is typed. The
// constructor builds the controls, connects them and loads the stored radius. Each edit then
// resizes the circle only, and the shared tool parameters change in accept() alone, so closing any
// other way leaves them as they were.
QRect CirclePreviewPlace(int value) {
    // Only the low 8 bits count, as in padRadius: 5 gives left 65, top 50 and a box 10 by 10.
    const int v = static_cast<uint8_t>(value);
    return {70 - v, 55 - v, 2 * v, 2 * v};
}

PadSizeDialog::PadSizeDialog(ToolParameters& tools, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()), tools_(tools) {
    SetUpFixedDialog(*this, QStringLiteral("PadWin"), QStringLiteral("Pad size"), {262, 129});
    setFont(SystemFont());
    frameBevel = MakeBevel(this, QStringLiteral("Bevel1"), {8, 8, 145, 113});
    sizePreview = new ShapeControl(QStringLiteral("sizePreview"), ShapeControl::Kind::Circle, kRed, kRed,
                              {64, 56, 33, 17}, this);
    sizeSpin = new SpinEdit(QStringLiteral("sizeSpin"), 1, 80, {160, 8, 73, 26}, this);
    okButton = MakeOkButton(this, {160, 48, 89, 33});
    okButton->setText(QStringLiteral("Ok"));
    cancelButton = MakeCancelButton(this, {160, 88, 89, 33});
    cancelButton->setText(QStringLiteral("Close"));
    // The circle follows every keystroke, showing the size OK would store.
    connect(sizeSpin, &SpinEdit::typedValueChanged, this, [this] { sizeChanged(); });
    connect(okButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    showCurrentValues();
}

void PadSizeDialog::showCurrentValues() {
    sizeSpin->setValue(tools_.padRadius);
    // Called directly, so the circle fits the loaded value whether or not setValue emits
    // typedValueChanged.
    sizeChanged();
    sizeSpin->selectAll();
}

void PadSizeDialog::sizeChanged() {
    sizePreview->setGeometry(CirclePreviewPlace(sizeSpin->typedValue()));
}

void PadSizeDialog::accept() {
    // Commits text still being edited, so that value() below returns what was typed and not the
    // number before it.
    sizeSpin->interpretText();
    tools_.padRadius = static_cast<uint8_t>(sizeSpin->value());
    QDialog::accept();
}

}  // namespace veltrona
