// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/GerberExportDialog.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/BinaryFile.h"
#include "printing/GerberExport.h"
#include "settings/ProgramSettings.h"

namespace veltrona {

// Gathers a folder, a pad drill and a copper side and turns them into manufacturing files on
// request. The constructor builds the widgets and wires the buttons, and browsing only changes the
// folder text. exportFiles copies the widgets' values into GerberOptions, has the files built in
// memory, passes them on to be written, and reports through showResult. The board and library are
// held as references and read anew at each export, while the component width and the board path
// are copies taken at construction.
GerberExportDialog::GerberExportDialog(const BoardModel& board, const ComponentLibrary& library,
                                       uint8_t componentWidth, const QString& boardPath,
                                       QWidget* parent)
    : QDialog(parent),
      board_(board),
      library_(library),
      componentWidth_(componentWidth),
      boardPath_(boardPath) {
    setObjectName(QStringLiteral("GerberExportDialog"));
    setWindowTitle(QStringLiteral("Gerber and drill files"));

    folderEdit = new QLineEdit(QDir::toNativeSeparators(QFileInfo(boardPath).absolutePath()), this);
    folderEdit->setObjectName(QStringLiteral("folderEdit"));
    browseButton = new QPushButton(QStringLiteral("Browse..."), this);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderEdit, 1);
    folderRow->addWidget(browseButton);

    padDrillSpin = new QDoubleSpinBox(this);
    padDrillSpin->setObjectName(QStringLiteral("padDrillSpin"));
    // Decimals, then range, then value: the spin box rounds to the decimals in force and clamps to
    // the range in force, so a remembered drill outside the limits shows as the nearest limit.
    padDrillSpin->setDecimals(2);
    padDrillSpin->setRange(ProgramSettings::kMinPadDrillMm, ProgramSettings::kMaxPadDrillMm);
    padDrillSpin->setSingleStep(0.05);
    padDrillSpin->setSuffix(QStringLiteral(" mm"));
    padDrillSpin->setValue(ProgramSettings::padDrillMm());
    padDrillSpin->setToolTip(
        QStringLiteral("Never more than a pad's copper diameter less 0.3 mm: larger holes are "
                       "made smaller for that pad."));

    copperSideBox = new QComboBox(this);
    copperSideBox->setObjectName(QStringLiteral("copperSideBox"));
    // The order of the items matters: exportFiles goes by the index, where 1 means Top.
    copperSideBox->addItem(QStringLiteral("Bottom (components on top)"));
    copperSideBox->addItem(QStringLiteral("Top"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Folder:"), folderRow);
    form->addRow(QStringLiteral("Pad drill:"), padDrillSpin);
    form->addRow(QStringLiteral("Copper side:"), copperSideBox);

    resultLabel = new QLabel(this);
    resultLabel->setObjectName(QStringLiteral("resultLabel"));
    resultLabel->setWordWrap(true);
    resultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    resultLabel->setMinimumWidth(420);

    exportButton = new QPushButton(QStringLiteral("Export"), this);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    // Return pressed in the folder or drill field starts the export.
    exportButton->setDefault(true);
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exportButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(resultLabel);
    layout->addLayout(buttons);

    connect(browseButton, &QPushButton::clicked, this, [this] { chooseFolder(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportFiles(); });
    // Close ends the dialog as accepted whether or not an export ran, so the dialog's result says
    // nothing about the files; exportFiles' return value does.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void GerberExportDialog::chooseFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Folder"),
                                                             folderEdit->text());
    // Cancelling gives an empty string, and the folder already entered then stays.
    if (!folder.isEmpty()) folderEdit->setText(QDir::toNativeSeparators(folder));
}

bool GerberExportDialog::exportFiles() {
    GerberOptions options;
    options.padDrillMm = padDrillSpin->value();
    // An index other than 1, such as -1 for no selection, gives Bottom.
    options.copperSide = copperSideBox->currentIndex() == 1 ? CopperSide::Top : CopperSide::Bottom;
    options.componentWidth = componentWidth_;
    options.programVersion = QByteArray(VELTRONA_VERSION);
    const QString folder = QDir::fromNativeSeparators(folderEdit->text().trimmed());
    try {
        // Thrown inside the try so that a blank folder, spaces alone included, ends like a failed
        // write: a message in the result line and false.
        if (folder.isEmpty()) throw IoError("Choose a folder for the files");
        // All four files are complete in memory before writing starts, so an error while building
        // leaves the folder untouched.
        const GerberFiles files = BuildGerberFiles(board_, library_, options);
        const QStringList paths = WriteGerberFiles(files, folder, boardPath_);
        // Reached only once the files are written; a failed export leaves the remembered drill as
        // it was.
        ProgramSettings::setPadDrillMm(options.padDrillMm);
        showResult(GerberExportSummary(files, paths));
        return true;
    } catch (const IoError& error) {
        showResult(QStringLiteral("The export to %1 failed: %2")
                       .arg(QDir::toNativeSeparators(folder), error.boxText()));
        return false;
    }
}

void GerberExportDialog::showResult(const QString& text) {
    resultLabel->setText(text);
    // A window does not follow the height of a wrapping label by itself: it grows to what its
    // layout needs at its width, so that no line of the result is cut off.
    layout()->activate();
    // This is -1 when the layout's height does not depend on its width, and the window then keeps
    // its size.
    const int needed = heightForWidth(width());
    // The window only grows: at height 200 a need of 260 resizes it, a need of 150 does not.
    if (needed > height()) resize(width(), needed);
}

}  // namespace veltrona
