/*
 * Previews a pad size as a circle while it is edited and writes it to the shared tool parameters
 * only on acceptance. The constructor builds and connects the controls, then loads the stored
 * size. Value changes move the circle through circlePreviewPlace, and BitBtn1Click alone stores
 * the result.
 */
#include "editing/TPadWin.h"

#include <QFrame>
#include <QPushButton>

#include "editing/TDialogParts.h"
#include "platform/ui/DialogParts.h"
#include "view/ProgramState.h"

namespace veltrona {

// The value acts as a radius around the fixed centre (70, 55): 20 gives left 50, top 35 and sides
// of 40.
QRect circlePreviewPlace(int value) {
    const int v = static_cast<uint8_t>(value);
    return {70 - v, 55 - v, 2 * v, 2 * v};
}

TPadWin::TPadWin(ToolParameters& tools, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()), tools_(tools) {
    SetUpFixedDialog(*this, QStringLiteral("PadWin"), QStringLiteral("Pad size"), {262, 129});
    setFont(SystemFont());
    Bevel1 = MakeBevel(this, QStringLiteral("Bevel1"), {8, 8, 145, 113});
    Shape1 = new ShapeControl(QStringLiteral("Shape1"), ShapeControl::Kind::Circle, kRed, kRed,
                              {64, 56, 33, 17}, this);
    SpinEdit1 = new SpinEdit(QStringLiteral("SpinEdit1"), 1, 80, {160, 8, 73, 26}, this);
    BitBtn1 = MakeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Ok"), {160, 48, 89, 33});
    BitBtn2 =
        MakeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Close"), {160, 88, 89, 33});
    BitBtn1->setDefault(true);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    WinCreate();
}

void TPadWin::WinCreate() {
    SpinEdit1->setValue(tools_.PadSize);
    // setValue emits no change signal when the value stays the same, so the circle is placed
    // explicitly here.
    SpinEdit1Change();
    SpinEdit1->selectAll();
}

void TPadWin::SpinEdit1Change() {
    Shape1->setGeometry(circlePreviewPlace(SpinEdit1->value()));
}

void TPadWin::BitBtn1Click() {
    // Turns text still being typed into the value first; otherwise value() could return the
    // previous number.
    SpinEdit1->interpretText();
    tools_.PadSize = static_cast<uint8_t>(SpinEdit1->value());
    accept();
}

void TPadWin::BitBtn2Click() {
    reject();
}

}  // namespace veltrona
