/*
 * Edits the text held in the shared tool parameters through a single line field. The constructor
 * creates the field and buttons before WinCreate copies the current text in. Typing changes only
 * the field; BitBtn1Click writes it back, and rejecting leaves the parameters as they were.
 */
#include "editing/TTextsWin.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/DialogParts.h"
#include "view/ProgramState.h"

namespace veltrona {

TTextsWin::TTextsWin(ToolParameters& tools, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()), tools_(tools) {
    SetUpFixedDialog(*this, QStringLiteral("TextsWin"), QStringLiteral("Text:"), {246, 85});
    setFont(SystemFont());
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 8, 233, 25);
    BitBtn1 = MakeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"), {8, 48, 89, 33});
    BitBtn2 =
        MakeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"), {144, 48, 89, 33});
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // Must follow the creation of Edit1, which it dereferences.
    WinCreate();
}

void TTextsWin::WinCreate() {
    Edit1->setText(tools_.CurrentText.toQString());
    // With the whole text selected, the first key typed replaces it.
    Edit1->selectAll();
}

void TTextsWin::BitBtn1Click() {
    // The text is kept to the record's 15 characters.
    tools_.CurrentText = ShortString<15>::fromQString(Edit1->text());
    accept();
}

void TTextsWin::BitBtn2Click() {
    reject();
}

}  // namespace veltrona
