// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/TextDialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "editing/EditingState.h"
#include "platform/ui/DialogParts.h"

namespace veltrona {

TextDialog::TextDialog(ToolParameters& tools, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()), tools_(tools) {
    SetUpFixedDialog(*this, QStringLiteral("TextsWin"), QStringLiteral("Text:"), {246, 85});
    setFont(SystemFont());
    textEdit = new QLineEdit(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setGeometry(8, 8, 233, 25);
    // A board file keeps 14 characters of a text; the field takes no more, so a text looks
    // the same after Save and Open.
    textEdit->setMaxLength(kTextDialogMaxLength);
    textEdit->setToolTip(QStringLiteral("At most 14 characters: a board file keeps no more"));
    okButton = MakeOkButton(this, {8, 48, 89, 33});
    cancelButton = MakeCancelButton(this, {144, 48, 89, 33});
    connect(okButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    showCurrentValues();
}

void TextDialog::showCurrentValues() {
    textEdit->setText(tools_.currentText.toQString());
    textEdit->selectAll();
}

void TextDialog::accept() {
    tools_.currentText = ShortString<15>::fromQString(textEdit->text().left(kTextDialogMaxLength));
    QDialog::accept();
}

}  // namespace veltrona
