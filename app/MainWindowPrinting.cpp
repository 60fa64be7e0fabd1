// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's printing commands: Print setup, Printer setup, What to print?, Print...
// and Print preview, and the printing service they share.
#include <QAction>
#include <QDialog>

#include "platform/BinaryFile.h"
#include "platform/SameFile.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/PrinterService.h"
#include "platform/ui/SpeedButton.h"
#include "printing/PrintPreviewWindow.h"
#include "printing/PrintDialog.h"
#include "printing/PrintSetupDialog.h"
#include "printing/WhatToPrintDialog.h"
#include "workspace/Renderer.h"
#include "app/MainWindow.h"

namespace veltrona {

// Every command runs to its end inside its handler, because the dialogs are modal. The menu item
// and the tool button for printing share one handler, and the three export items differ only in
// the format they pass on. Printing, previewing and exporting end with a full redraw of the work
// space, while the setup commands leave the drawing alone.
void MainWindow::connectPrinting() {
    connect(printAction, &QAction::triggered, this, [this] { printBoard(); });
    connect(printButton, &QToolButton::clicked, this, [this] { printBoard(); });
    connect(printSetupAction, &QAction::triggered, this, [this] { editPrintSetup(); });
    connect(printerSetupAction, &QAction::triggered, this, [this] { choosePrinter(); });
    connect(whatToPrintAction, &QAction::triggered, this, [this] { chooseWhatToPrint(); });
    connect(printPreviewAction, &QAction::triggered, this, [this] { showPrintPreview(); });
    connect(exportPdfAction, &QAction::triggered, this, [this] { exportArtwork(ArtworkFormat::Pdf); });
    connect(exportSvgAction, &QAction::triggered, this, [this] { exportArtwork(ArtworkFormat::Svg); });
    connect(exportPngAction, &QAction::triggered, this, [this] { exportArtwork(ArtworkFormat::Png); });
}

// The service is created on first use and then kept, so a service installed beforehand through
// setPrinterService is the one used and no SystemPrinter is made.
PrinterService& MainWindow::printer() {
    if (!printer_) printer_ = std::make_shared<SystemPrinter>();
    return *printer_;
}

// Replaces the service for later calls; a reference obtained from printer() earlier must not be
// kept across this. After a null pointer, the next printer() call creates a SystemPrinter again.
void MainWindow::setPrinterService(std::shared_ptr<PrinterService> service) {
    printer_ = std::move(service);
}

void MainWindow::printBoard() {
    {
        // The inner block destroys the dialog before the work space is redrawn.
        PrintDialog window(state().document.board, state().components, state().settings, printer(),
                           dialogs(), this);
        window.exec();
    }
    // Building the picture loaded other components' shapes; the redraw restores the current one.
    RedrawWorkSpace(state().workSpaceDrawing());
    refreshSurface();
}

void MainWindow::editPrintSetup() {
    PrintSetupDialog window(state().settings.print, state().settings.artwork, programSettingsPath(),
                            printer(), dialogs(), this);
    // Set only on acceptance and never cleared here, so cancelling a later dialog keeps an earlier
    // choice.
    if (window.exec() == QDialog::Accepted) boardPpiChosen_ = true;
}

void MainWindow::choosePrinter() {
    printer().runSetupDialog(this);
}

void MainWindow::chooseWhatToPrint() {
    WhatToPrintDialog window(state().settings.print, this);
    window.exec();
}

void MainWindow::showPrintPreview() {
    {
        PrintPreviewWindow window(state().document.board, state().components, state().settings,
                                  dialogs(), this);
        window.exec();
    }
    // The same restoring redraw as in printBoard, run however the preview was closed.
    RedrawWorkSpace(state().workSpaceDrawing());
    refreshSurface();
}

// Asks for a file name, refuses the open board's own file, exports, and reports a failure. Both
// early returns come before any drawing, so they need no redraw.
void MainWindow::exportArtwork(ArtworkFormat format) {
    const auto [filter, suffix] = [format]() -> std::pair<QString, QString> {
        switch (format) {
            case ArtworkFormat::Pdf:
                return {QStringLiteral("PDF document (*.pdf)"), QStringLiteral("pdf")};
            case ArtworkFormat::Svg:
                return {QStringLiteral("SVG drawing (*.svg)"), QStringLiteral("svg")};
            case ArtworkFormat::Png:
                // Leaves the switch for the PNG return below, which also gives the lambda a result
                // on every path.
                break;
        }
        return {QStringLiteral("PNG image (*.png)"), QStringLiteral("png")};
    }();
    const std::optional<QString> chosen = dialogs().saveFileName(this, filter, suffix);
    if (!chosen) return;
    // Without this test the export could replace the board file with artwork. The IoError is not
    // thrown; it only supplies the message text.
    if (IsSameFile(*chosen, state().document.fileName)) {
        return dialogs().showMessage(this, IoError(kExportOverwritesBoard).boxText());
    }
    ArtworkRequest request;
    request.format = format;
    request.path = *chosen;
    request.what = state().settings.print.whatToPrint;
    request.options = state().settings.artwork;
    // The PNG has the printer's resolution; the vector files find their fills at 600 dpi.
    const int printerDpi = state().settings.print.printerDpi;
    // Both limits are inclusive. A resolution outside them is not clamped: the request keeps its
    // default dpi, as it does for PDF and SVG.
    if (format == ArtworkFormat::Png && printerDpi >= kMinExportDpi && printerDpi <= kMaxExportDpi) {
        request.dpi = printerDpi;
    }
    const ArtworkExportResult result = ExportArtwork(
        {state().document.board, state().components, state().settings.display.componentWidth},
        request);
    // No return here: a failed export may have loaded other shapes too, so the redraw below must
    // still run.
    if (!result.ok()) dialogs().showMessage(this, result.error);
    // Drawing the artwork loaded other components' shapes; the redraw restores the current one.
    RedrawWorkSpace(state().workSpaceDrawing());
    refreshSurface();
}

}  // namespace veltrona
