/*
 * Previews a track width as a horizontal bar and stores it in the shared tool parameters on
 * acceptance. The constructor creates the bar and spin edit, connects them and then loads the
 * current width. Later value changes only reshape the bar; BitBtn1Click is what writes the width
 * back.
 */
#include "editing/TTrackWin.h"

#include <QFrame>
#include <QPushButton>

#include "editing/TDialogParts.h"
#include "platform/ui/DialogParts.h"
#include "view/ProgramState.h"

namespace veltrona {

TTrackWin::TTrackWin(ToolParameters& tools, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()), tools_(tools) {
    SetUpFixedDialog(*this, QStringLiteral("TrackWin"), QStringLiteral("Track width"), {255, 127});
    setFont(SystemFont());
    Bevel1 = MakeBevel(this, QStringLiteral("Bevel1"), {8, 8, 145, 113});
    Shape1 = new ShapeControl(QStringLiteral("Shape1"), ShapeControl::Kind::Rectangle, kRed, kRed,
                              {16, 56, 129, 17}, this);
    SpinEdit1 = new SpinEdit(QStringLiteral("SpinEdit1"), 1, 80, {160, 8, 73, 26}, this);
    BitBtn1 = MakeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"), {160, 48, 89, 33});
    BitBtn2 =
        MakeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"), {160, 88, 89, 33});
    BitBtn1->setDefault(true);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // Comes last because loading the width runs SpinEdit1Change, which needs both Shape1 and
    // SpinEdit1 to exist.
    TrackWinCreate();
}

void TTrackWin::TrackWinCreate() {
    SpinEdit1->setValue(tools_.TrackWidth);
    SpinEdit1Change();  // also when the value was already the spin edit's
    SpinEdit1->selectAll();
}

void TTrackWin::SpinEdit1Change() {
    const int v = static_cast<uint8_t>(SpinEdit1->value());
    // Halving the height keeps the bar centred near y = 55 as it grows: 17 gives top 47 and rows
    // 47 to 63, while 80 gives top 15.
    Shape1->setGeometry(16, 55 - v / 2, 129, v);
}

void TTrackWin::BitBtn1Click() {
    // Commits a number typed but not yet taken over, so that the stored width matches the field.
    SpinEdit1->interpretText();
    tools_.TrackWidth = static_cast<uint8_t>(SpinEdit1->value());
    accept();
}

void TTrackWin::BitBtn2Click() {
    reject();
}

}  // namespace veltrona
