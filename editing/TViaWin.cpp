/*
 * Edits a via's outer size and hole size together, previewing them as two concentric circles. Each
 * spin edit drives its own circle through circlePreviewPlace, the function the pad dialog also
 * uses, so both share one centre. The constructor loads the stored sizes once the controls are
 * connected. Both sizes go back to the shared tool parameters in BitBtn1Click, and rejecting
 * changes neither.
 */
#include "editing/TViaWin.h"

#include <QFrame>
#include <QPushButton>

#include "editing/TDialogParts.h"
#include "editing/TPadWin.h"
#include "platform/ui/DialogParts.h"
#include "view/ProgramState.h"

namespace veltrona {

TViaWin::TViaWin(ToolParameters& tools, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()), tools_(tools) {
    SetUpFixedDialog(*this, QStringLiteral("ViaWin"), QStringLiteral("Via size"), {265, 133});
    setFont(SystemFont());
    Bevel1 = MakeBevel(this, QStringLiteral("Bevel1"), {8, 8, 145, 113});
    Shape1 = new ShapeControl(QStringLiteral("Shape1"), ShapeControl::Kind::Circle, kRed, kRed,
                              {56, 40, 41, 41}, this);
    Shape2 = new ShapeControl(QStringLiteral("Shape2"), ShapeControl::Kind::Circle,
                              kButtonFaceColor, kRed, {64, 48, 25, 25}, this);
    // Keeps the hole above the outer circle, which would otherwise cover it whenever it is the
    // larger one.
    Shape2->raise();
    SpinEdit1 = new SpinEdit(QStringLiteral("SpinEdit1"), 1, 80, {160, 8, 49, 26}, this);
    SpinEdit2 = new SpinEdit(QStringLiteral("SpinEdit2"), 1, 50, {216, 8, 49, 26}, this);
    BitBtn1 = MakeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Ok"), {168, 48, 89, 33});
    BitBtn2 =
        MakeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"), {168, 88, 89, 33});
    BitBtn1->setDefault(true);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this] { SpinEdit2Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    WinCreate();
}

void TViaWin::WinCreate() {
    SpinEdit1->setValue(tools_.ViaOuterSize);
    SpinEdit2->setValue(tools_.ViaHoleSize);
    // Both previews are placed even if neither setValue changed a value and so no signal came.
    // Sizes 20 and 10 give squares of 40 at (50, 35) and 20 at (60, 45), both centred on (70, 55).
    SpinEdit1Change();
    SpinEdit2Change();
    SpinEdit1->selectAll();
}

void TViaWin::SpinEdit1Change() {
    Shape1->setGeometry(circlePreviewPlace(SpinEdit1->value()));
}

void TViaWin::SpinEdit2Change() {
    Shape2->setGeometry(circlePreviewPlace(SpinEdit2->value()));
}

void TViaWin::BitBtn1Click() {
    // Both fields are committed before either is read, so a number still being typed in one of
    // them is not lost.
    SpinEdit1->interpretText();
    SpinEdit2->interpretText();
    tools_.ViaOuterSize = static_cast<uint8_t>(SpinEdit1->value());
    tools_.ViaHoleSize = static_cast<uint8_t>(SpinEdit2->value());
    accept();
}

void TViaWin::BitBtn2Click() {
    reject();
}

}  // namespace veltrona
