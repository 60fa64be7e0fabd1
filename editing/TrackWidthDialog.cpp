// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/TrackWidthDialog.h"

#include <QFrame>
#include <QPushButton>

#include "editing/EditingState.h"
#include "editing/ToolDialogParts.h"
#include "platform/ui/DialogParts.h"

namespace veltrona {

// Lets the user edit tools_.trackWidth in a spin edit while a bar previews it. showCurrentValues()
// copies the stored width into the field, typing only resizes the bar through widthChanged(), and
// accept() writes the result back. The dialog keeps a reference to the tools, so they must outlive
// it.
TrackWidthDialog::TrackWidthDialog(ToolParameters& tools, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()), tools_(tools) {
    SetUpFixedDialog(*this, QStringLiteral("TrackWin"), QStringLiteral("Track width"), {255, 127});
    setFont(SystemFont());
    frameBevel = MakeBevel(this, QStringLiteral("Bevel1"), {8, 8, 145, 113});
    widthPreview = new ShapeControl(QStringLiteral("widthPreview"), ShapeControl::Kind::Rectangle, kRed, kRed,
                              {16, 56, 129, 17}, this);
    widthSpin = new SpinEdit(QStringLiteral("widthSpin"), 1, 80, {160, 8, 73, 26}, this);
    okButton = MakeOkButton(this, {160, 48, 89, 33});
    cancelButton = MakeCancelButton(this, {160, 88, 89, 33});
    // The bar follows every keystroke, showing the width OK would store.
    connect(widthSpin, &SpinEdit::typedValueChanged, this, [this] { widthChanged(); });
    connect(okButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    showCurrentValues();
}

void TrackWidthDialog::showCurrentValues() {
    widthSpin->setValue(tools_.trackWidth);
    widthChanged();  // also when the value was already the spin edit's
    widthSpin->selectAll();
}

void TrackWidthDialog::widthChanged() {
    const int v = static_cast<uint8_t>(widthSpin->typedValue());
    // Halving rounds down and keeps the bar centred near y = 55: a width of 17 gives top 47, and
    // 80 gives top 15.
    widthPreview->setGeometry(16, 55 - v / 2, 129, v);
}

void TrackWidthDialog::accept() {
    // value() can lag behind the typed text, so without this OK could store the previous width; a
    // typed 95 is stored as 80.
    widthSpin->interpretText();
    tools_.trackWidth = static_cast<uint8_t>(widthSpin->value());
    QDialog::accept();
}

}  // namespace veltrona
