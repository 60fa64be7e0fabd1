// SPDX-License-Identifier: GPL-3.0-or-later
#include "selection/SelectionFilterDialog.h"

#include <QCheckBox>
#include <QPushButton>

#include "platform/ui/DialogParts.h"
#include "selection/SelectionState.h"

namespace veltrona {

namespace {

// Two columns of three boxes above the two buttons.
constexpr QRect kTextBox{16, 16, 89, 17};
constexpr QRect kCompBox{16, 40, 89, 17};
constexpr QRect kTrackBox{16, 64, 89, 17};
constexpr QRect kPadBox{120, 16, 89, 17};
constexpr QRect kViaBox{120, 40, 89, 17};
constexpr QRect kFillBox{120, 64, 89, 17};
// The button row ends at y = 104 + 33 = 137, which leaves 16 pixels below it in the 153-pixel
// client height. A fourth row of boxes at y = 88 would run into it.
constexpr QRect kOkButtonPlace{16, 104, 89, 33};
constexpr QRect kCancelButtonPlace{112, 104, 89, 33};

}  // namespace

// Keeps a reference to the caller's filter, so the filter must outlive the dialog. Construction
// only reads it.
SelectionFilterDialog::SelectionFilterDialog(SelectionFilter& filter, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()), filter_(filter) {
    SetUpFixedDialog(*this, QStringLiteral("SelectWin"), QStringLiteral("Select options"),
                     {kClientWidth, kClientHeight});
    setFont(SystemFont());

    // The kind passed here picks the flag that sets the first tick. accept() must write the same
    // box back to the same kind, or OK would swap flags between kinds.
    const auto makeBox = [this](const char* name, const char* caption, const QRect& place,
                                ObjectKind kind) {
        auto* box = MakeControl<QCheckBox>(this, QString::fromLatin1(name),
                                           QString::fromLatin1(caption), place);
        box->setChecked(filter_[kind]);
        return box;
    };
    textsCheck = makeBox("TextBox", "Text", kTextBox, ObjectKind::Text);
    componentsCheck = makeBox("CompBox", "Component", kCompBox, ObjectKind::Component);
    tracksCheck = makeBox("TrackBox", "Track", kTrackBox, ObjectKind::Track);
    padsCheck = makeBox("PadBox", "Pad", kPadBox, ObjectKind::Pad);
    viasCheck = makeBox("ViaBox", "Via", kViaBox, ObjectKind::Via);
    fillsCheck = makeBox("FillBox", "Fill", kFillBox, ObjectKind::Fill);

    okButton = MakeOkButton(this, kOkButtonPlace);
    cancelButton = MakeCancelButton(this, kCancelButtonPlace);
    // Goes through the virtual accept(), so the ticks are stored before the dialog closes.
    connect(okButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
}

// The filter is written before the base call ends the dialog, so a caller sees the new flags as
// soon as exec() returns. With no box ticked, a later rectangle selection only clears the old
// selection.
void SelectionFilterDialog::accept() {
    filter_[ObjectKind::Text] = textsCheck->isChecked();
    filter_[ObjectKind::Component] = componentsCheck->isChecked();
    filter_[ObjectKind::Track] = tracksCheck->isChecked();
    filter_[ObjectKind::Pad] = padsCheck->isChecked();
    filter_[ObjectKind::Via] = viasCheck->isChecked();
    filter_[ObjectKind::Fill] = fillsCheck->isChecked();
    QDialog::accept();
}

}  // namespace veltrona
