// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/WhatToPrintDialog.h"

#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/DialogParts.h"
#include "settings/PrintSettings.h"

namespace veltrona {

namespace {

// Builds a fixed-size window with three exclusive choices and carries one setting between them and
// the caller's PrintSettings. The constructor creates the controls, connects the buttons and then
// loads the stored choice. Only accept() writes back, through the reference taken at construction,
// so the settings object must outlive the window.
constexpr QRect kCompRadio{16, 16, 153, 17};
constexpr QRect kBoardRadio{16, 32, 113, 17};
constexpr QRect kBothRadio{16, 48, 113, 17};
constexpr QRect kOkButtonPlace{16, 72, 89, 33};
constexpr QRect kCancelButtonPlace{152, 72, 89, 33};

}  // namespace

WhatToPrintDialog::WhatToPrintDialog(PrintSettings& settings, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()), settings_(settings) {
    SetUpFixedDialog(*this, QStringLiteral("WtpWin"), QStringLiteral("What to print?"),
                     {kClientWidth, kClientHeight});

    const auto radio = [this](const char* name, const char* caption, const QRect& place) {
        return MakeControl<QRadioButton>(this, QString::fromLatin1(name),
                                         QString::fromLatin1(caption), place);
    };
    componentsRadio = radio("CompRadio", "Components only", kCompRadio);
    boardRadio = radio("BoardRadio", "Board only", kBoardRadio);
    bothRadio = radio("BothRadio", "Both", kBothRadio);
    okButton = MakeOkButton(this, kOkButtonPlace);
    cancelButton = MakeCancelButton(this, kCancelButtonPlace);
    connect(okButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });

    // Has to come after the radio buttons are created, as their pointers are null until then.
    showCurrentValues();
}

// Checking one button is enough: Qt unchecks its siblings, since radio buttons sharing a parent
// are exclusive by default.
void WhatToPrintDialog::showCurrentValues() {
    switch (settings_.whatToPrint) {
        case WhatToPrint::BoardOnly:
            boardRadio->setChecked(true);
            break;
        case WhatToPrint::ComponentsOnly:
            componentsRadio->setChecked(true);
            break;
        case WhatToPrint::Both:
            bothRadio->setChecked(true);
            break;
    }
}

// At most one test holds, so their order is free; with no button checked, the setting keeps its
// value.
void WhatToPrintDialog::accept() {
    if (boardRadio->isChecked()) settings_.whatToPrint = WhatToPrint::BoardOnly;
    if (componentsRadio->isChecked()) settings_.whatToPrint = WhatToPrint::ComponentsOnly;
    if (bothRadio->isChecked()) settings_.whatToPrint = WhatToPrint::Both;
    // Qualified, because a plain accept() would call this override again without end.
    QDialog::accept();
}

}  // namespace veltrona
