// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/ViaSizeDialog.h"

#include <QFrame>
#include <QPushButton>

#include "editing/EditingState.h"
#include "editing/PadSizeDialog.h"
#include "editing/ToolDialogParts.h"
#include "platform/ui/DialogParts.h"

namespace veltrona {

// Edits tools_.viaRadius and tools_.viaHoleRadius through two spin edits, each driving its own
// circle. showCurrentValues() loads both fields; after that, outerSizeChanged() and
// holeSizeChanged() move only the previews, and accept() writes the results to the tools. The
// dialog holds the tools by reference, so they must outlive it.
ViaSizeDialog::ViaSizeDialog(ToolParameters& tools, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()), tools_(tools) {
    SetUpFixedDialog(*this, QStringLiteral("ViaWin"), QStringLiteral("Via size"), {265, 133});
    setFont(SystemFont());
    frameBevel = MakeBevel(this, QStringLiteral("Bevel1"), {8, 8, 145, 113});
    outerPreview = new ShapeControl(QStringLiteral("outerPreview"), ShapeControl::Kind::Circle, kRed, kRed,
                              {56, 40, 41, 41}, this);
    holePreview = new ShapeControl(QStringLiteral("holePreview"), ShapeControl::Kind::Circle,
                              kButtonFaceColor, kRed, {64, 48, 25, 25}, this);
    // Both circles are filled, so the hole must lie above the outer one, or a larger outer circle
    // would hide it.
    holePreview->raise();
    outerSizeSpin = new SpinEdit(QStringLiteral("outerSizeSpin"), 1, 80, {160, 8, 49, 26}, this);
    holeSizeSpin = new SpinEdit(QStringLiteral("holeSizeSpin"), 1, 50, {216, 8, 49, 26}, this);
    okButton = MakeOkButton(this, {168, 48, 89, 33});
    okButton->setText(QStringLiteral("Ok"));
    cancelButton = MakeCancelButton(this, {168, 88, 89, 33});
    // The circles follow every keystroke, showing the sizes OK would store.
    connect(outerSizeSpin, &SpinEdit::typedValueChanged, this, [this] { outerSizeChanged(); });
    connect(holeSizeSpin, &SpinEdit::typedValueChanged, this, [this] { holeSizeChanged(); });
    connect(okButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    showCurrentValues();
}

void ViaSizeDialog::showCurrentValues() {
    outerSizeSpin->setValue(tools_.viaRadius);
    holeSizeSpin->setValue(tools_.viaHoleRadius);
    // setValue() signals nothing when a field already holds the value, so both circles are placed
    // here too; otherwise one could keep the constructor's geometry.
    outerSizeChanged();
    holeSizeChanged();
    outerSizeSpin->selectAll();
}

void ViaSizeDialog::outerSizeChanged() {
    outerPreview->setGeometry(CirclePreviewPlace(outerSizeSpin->typedValue()));
}

void ViaSizeDialog::holeSizeChanged() {
    holePreview->setGeometry(CirclePreviewPlace(holeSizeSpin->typedValue()));
}

void ViaSizeDialog::accept() {
    // Both texts are read first because value() does not follow text outside the range. Typing 95
    // and 60 stores 80 and 50, and these limits keep the uint8_t casts lossless.
    outerSizeSpin->interpretText();
    holeSizeSpin->interpretText();
    tools_.viaRadius = static_cast<uint8_t>(outerSizeSpin->value());
    tools_.viaHoleRadius = static_cast<uint8_t>(holeSizeSpin->value());
    QDialog::accept();
}

}  // namespace veltrona
