#include "editing/ViaSizeDialog.h"

#include <QFrame>
#include <QPushButton>

#include "editing/ToolDialogParts.h"
#include "editing/PadSizeDialog.h"
#include "platform/ui/DialogParts.h"
#include "view/EditorState.h"

namespace veltrona {

ViaSizeDialog::ViaSizeDialog(ToolParameters& tools, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()), tools_(tools) {
    SetUpFixedDialog(*this, QStringLiteral("ViaWin"), QStringLiteral("Via size"), {265, 133});
    setFont(SystemFont());
    Bevel1 = MakeBevel(this, QStringLiteral("Bevel1"), {8, 8, 145, 113});
    outerPreview = new ShapeControl(QStringLiteral("outerPreview"), ShapeControl::Kind::Circle, kRed, kRed,
                              {56, 40, 41, 41}, this);
    holePreview = new ShapeControl(QStringLiteral("holePreview"), ShapeControl::Kind::Circle,
                              kButtonFaceColor, kRed, {64, 48, 25, 25}, this);
    holePreview->raise();
    outerSizeSpin = new SpinEdit(QStringLiteral("outerSizeSpin"), 1, 80, {160, 8, 49, 26}, this);
    holeSizeSpin = new SpinEdit(QStringLiteral("holeSizeSpin"), 1, 50, {216, 8, 49, 26}, this);
    okButton = MakeButton(this, QStringLiteral("okButton"), QStringLiteral("Ok"), {168, 48, 89, 33});
    cancelButton =
        MakeButton(this, QStringLiteral("cancelButton"), QStringLiteral("Cancel"), {168, 88, 89, 33});
    okButton->setDefault(true);
    connect(outerSizeSpin, &QSpinBox::valueChanged, this, [this] { outerSizeChanged(); });
    connect(holeSizeSpin, &QSpinBox::valueChanged, this, [this] { holeSizeChanged(); });
    connect(okButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    showCurrentValues();
}

void ViaSizeDialog::showCurrentValues() {
    outerSizeSpin->setValue(tools_.ViaOuterSize);
    holeSizeSpin->setValue(tools_.ViaHoleSize);
    outerSizeChanged();
    holeSizeChanged();
    outerSizeSpin->selectAll();
}

void ViaSizeDialog::outerSizeChanged() {
    outerPreview->setGeometry(CirclePreviewPlace(outerSizeSpin->value()));
}

void ViaSizeDialog::holeSizeChanged() {
    holePreview->setGeometry(CirclePreviewPlace(holeSizeSpin->value()));
}

void ViaSizeDialog::accept() {
    outerSizeSpin->interpretText();
    holeSizeSpin->interpretText();
    tools_.ViaOuterSize = static_cast<uint8_t>(outerSizeSpin->value());
    tools_.ViaHoleSize = static_cast<uint8_t>(holeSizeSpin->value());
    QDialog::accept();
}

}  // namespace veltrona
