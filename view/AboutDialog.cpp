/*
 * Builds a dialog of fixed size from constant rectangles: a bevel, an icon, three labels and an OK
 * button that closes it. All of it happens in the constructor, and the version text comes from a
 * macro that must be defined for the file to compile.
 */
#include "view/AboutDialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "platform/ui/DialogParts.h"

#ifndef VELTRONA_VERSION
#error "VELTRONA_VERSION is set by the build from the project's version"
#endif

namespace veltrona {

namespace {

// Places in client pixels. The panel leaves 8 pixels at the right (298 - 8 - 282), and the button
// 8 below (165 - 124 - 33).
constexpr QRect kPanel{8, 8, 282, 105};
constexpr QRect kProgramIcon{24, 24, 32, 32};
constexpr QRect kProductName{72, 24, 200, 20};
constexpr QRect kVersion{72, 48, 200, 16};
constexpr QRect kCopyright{72, 72, 200, 32};
constexpr QRect kOKButton{105, 124, 89, 33};

}  // namespace

QString AboutDialog::programVersion() {
    return QStringLiteral(VELTRONA_VERSION);
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent, FixedDialogFlags()) {
    SetUpFixedDialog(*this, QStringLiteral("AboutBox"), QStringLiteral("About"),
                     {kClientWidth, kClientHeight});
    setFont(SystemFont());

    MakeBevel(this, QStringLiteral("Panel1"), kPanel);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setGeometry(kProgramIcon);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(kProgramIcon.size()));

    const auto makeLabel = [this](const char* name, const QString& caption, const QRect& place) {
        auto* label = MakeControl<QLabel>(this, QString::fromLatin1(name), caption, place);
        label->setWordWrap(true);
        return label;
    };
    ProductName = makeLabel("ProductName", QStringLiteral("Veltrona"), kProductName);
    // Copies the dialog's font, so setFont() above has to run first for the bold name to match the
    // other labels.
    QFont bold = font();
    bold.setBold(true);
    ProductName->setFont(bold);
    Version = makeLabel("Version", QStringLiteral("Version %1").arg(programVersion()), kVersion);
    Copyright = makeLabel("Copyright", QStringLiteral("The Veltrona developers"), kCopyright);

    okButton = MakeOkButton(this, kOKButton, QStringLiteral("okButton"));
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace veltrona
