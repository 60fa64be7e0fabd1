/*
 * Builds a fixed-size dialog that edits a selection filter owned by the caller, which must outlive
 * it. The constructor fills the check boxes from the filter, wires the two buttons and places the
 * window. The ticks reach the filter in the OK handler alone, just before the dialog is accepted.
 * TForm1::SelectButtonDblClick runs it modally on the program state's filter, so it needs no
 * result from exec().
 */
#include "selection/TSelectWin.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "view/ProgramState.h"

namespace veltrona {

namespace {

// Two columns of three boxes above the two buttons.
constexpr QRect kTextBox{16, 16, 89, 17};
constexpr QRect kCompBox{16, 40, 89, 17};
constexpr QRect kTrackBox{16, 64, 89, 17};
constexpr QRect kPadBox{120, 16, 89, 17};
constexpr QRect kViaBox{120, 40, 89, 17};
constexpr QRect kFillBox{120, 64, 89, 17};
constexpr QRect kBitBtn1{16, 104, 89, 33};
constexpr QRect kBitBtn2{112, 104, 89, 33};

QFont systemFont13() {
    // The size is set in pixels because the controls sit at fixed pixel places; a point size would
    // grow with the screen's resolution and could overflow them. If no font named System is
    // installed, Qt substitutes another.
    QFont font(QStringLiteral("System"));
    font.setPixelSize(13);
    return font;
}

}  // namespace

TSelectWin::TSelectWin(SelectFilterRec& filter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      filter_(filter) {
    setObjectName(QStringLiteral("SelectWin"));
    setWindowTitle(QStringLiteral("Select options"));
    setFont(systemFont13());
    setFixedSize(kClientWidth, kClientHeight);
    setSizeGripEnabled(false);

    const auto makeBox = [this](const char* name, const char* caption, const QRect& place,
                                ObjectKind kind) {
        // Passing the dialog as parent gives it ownership: Qt deletes the box with the dialog, so
        // the member pointers are never deleted by hand.
        auto* box = new QCheckBox(QString::fromLatin1(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(place);
        // Each box starts from the flag of its own kind; BitBtn1Click must use the same pairing of
        // box and kind when it stores the ticks.
        box->setChecked(filter_[kind]);
        return box;
    };
    TextBox = makeBox("TextBox", "Text", kTextBox, ObjectKind::Text);
    CompBox = makeBox("CompBox", "Component", kCompBox, ObjectKind::Component);
    TrackBox = makeBox("TrackBox", "Track", kTrackBox, ObjectKind::Track);
    PadBox = makeBox("PadBox", "Pad", kPadBox, ObjectKind::Pad);
    ViaBox = makeBox("ViaBox", "Via", kViaBox, ObjectKind::Via);
    FillBox = makeBox("FillBox", "Fill", kFillBox, ObjectKind::Fill);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(kBitBtn1);
    // Return then clicks OK, unless the focus is on another button that takes Return itself, such
    // as Cancel.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(kBitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    // Centred on the screen: the client area's centre on the screen's.
    if (QScreen* screen = parent != nullptr ? parent->screen() : QApplication::primaryScreen()) {
        // Moving the centre keeps the size set above. The available geometry leaves out task bars
        // and the like. Without a screen this step is skipped and placement is left to the window
        // system.
        QRect client = geometry();
        client.moveCenter(screen->availableGeometry().center());
        setGeometry(client);
    }
}

void TSelectWin::BitBtn1Click() {
    filter_[ObjectKind::Text] = TextBox->isChecked();
    filter_[ObjectKind::Component] = CompBox->isChecked();
    filter_[ObjectKind::Track] = TrackBox->isChecked();
    filter_[ObjectKind::Pad] = PadBox->isChecked();
    filter_[ObjectKind::Via] = ViaBox->isChecked();
    filter_[ObjectKind::Fill] = FillBox->isChecked();
    // Accepting comes after the six writes, so the filter is complete by the time exec() returns.
    accept();
}

void TSelectWin::BitBtn2Click() {
    // Nothing has to be undone here, since ticking a box never touches the filter.
    reject();
}

}  // namespace veltrona
