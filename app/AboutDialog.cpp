// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AboutDialog.h"

#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/DialogParts.h"
#include "app/ProgramIcon.h"

#ifndef VELTRONA_VERSION
#error "VELTRONA_VERSION is set by the build from the project's version"
#endif

namespace veltrona {

namespace {

// These places are client pixels of the fixed 298 by 209 box. The panel starts at 8 and is 282
// wide, which leaves 8 on the right too, and the two path lines below it share its left edge and
// width.
constexpr QRect kPanel{8, 8, 282, 105};
constexpr QRect kProgramIcon{24, 24, 32, 32};
constexpr QRect kProductName{72, 24, 200, 20};
constexpr QRect kVersion{72, 48, 200, 16};
constexpr QRect kCopyright{72, 72, 200, 32};
constexpr QRect kLibrary{8, 121, 282, 16};
constexpr QRect kConfiguration{8, 141, 282, 16};
constexpr QRect kOKButton{105, 168, 89, 33};

/// "CAPTION: PATH", the path shortened in its middle so that the whole fits `width` pixels.
QString fittedPathText(const QFontMetrics& metrics, const QString& caption, const QString& path, int width) {
    // Only the displayed text becomes "none"; the caller's empty path itself is left as it is.
    const QString shown = path.isEmpty() ? QStringLiteral("none") : QDir::toNativeSeparators(path);
    const QString prefix = caption + QStringLiteral(": ");
    // The caption is never shortened: its measured width comes off first and the path gets the
    // rest. With 282 pixels and a prefix 60 pixels wide, the path is elided to 222.
    return prefix + metrics.elidedText(shown, Qt::ElideMiddle, width - metrics.horizontalAdvance(prefix));
}

}  // namespace

QString AboutDialog::programVersion() {
    // QStringLiteral needs a literal at compile time, so the build must define the macro with its
    // quotes.
    return QStringLiteral(VELTRONA_VERSION);
}

AboutDialog::AboutDialog(QWidget* parent, const FilesInUse& files) : QDialog(parent, FixedDialogFlags()) {
    SetUpFixedDialog(*this, QStringLiteral("AboutBox"), QStringLiteral("About"),
                     {kClientWidth, kClientHeight});
    // Set before the labels are made: the bold font below starts as a copy of font(), and the path
    // texts are measured while their labels are built.
    setFont(SystemFont());

    MakeBevel(this, QStringLiteral("Panel1"), kPanel);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setGeometry(kProgramIcon);
    icon->setPixmap(ProgramIcon().pixmap(kProgramIcon.size()));

    const auto makeLabel = [this](const char* name, const QString& caption, const QRect& place) {
        auto* label = MakeControl<QLabel>(this, QString::fromLatin1(name), caption, place);
        label->setWordWrap(true);
        return label;
    };
    productNameLabel = makeLabel("ProductName", QStringLiteral("Veltrona"), kProductName);
    QFont bold = font();
    bold.setBold(true);
    productNameLabel->setFont(bold);
    versionLabel = makeLabel("Version", QStringLiteral("Version %1").arg(programVersion()), kVersion);
    copyrightLabel = makeLabel("Copyright", QStringLiteral("The Veltrona developers"), kCopyright);

    const auto makePathLabel = [this](const char* name, const QString& caption, const QString& path,
                                      const QRect& place) {
        auto* label = MakeControl<QLabel>(this, QString::fromLatin1(name), QString(), place);
        // The label is made empty and filled here, because its own font metrics decide how much of
        // the path fits.
        label->setText(fittedPathText(label->fontMetrics(), caption, path, place.width()));
        // An empty path gives an empty tool tip, and Qt then shows none.
        label->setToolTip(QDir::toNativeSeparators(path));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    libraryLabel = makePathLabel("libraryLabel", QStringLiteral("Library"), files.library, kLibrary);
    configurationLabel =
        makePathLabel("configurationLabel", QStringLiteral("Configuration"), files.configuration, kConfiguration);

    okButton = MakeOkButton(this, kOKButton, QStringLiteral("okButton"));
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace veltrona
