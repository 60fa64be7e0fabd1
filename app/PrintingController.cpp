// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PrintingController.h"

#include <QAction>
#include <QDialog>
#include <QWidget>

#include "app/EditorState.h"
#include "app/MainWindowControls.h"
#include "platform/BinaryFile.h"
#include "platform/SameFile.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/PrinterService.h"
#include "platform/ui/SpeedButton.h"
#include "printing/PrintDialog.h"
#include "printing/PrintPreviewWindow.h"
#include "printing/PrintSetupDialog.h"
#include "printing/WhatToPrintDialog.h"

namespace veltrona {

// Runs the printing commands against the editor's own state, which it refers to and does not copy.
// connectControls() ties menu items and the Print button to the methods, and each method builds
// its dialog or request from the board, components and settings as they are at that moment. The
// printing, print setup and printer setup commands share one service, which printer() makes when
// first needed. Commands that draw the board's picture end with redrawWorkSpace_, because the
// drawing leaves other shapes loaded in the shared components.
PrintingController::PrintingController(EditorState& state, DialogService& dialogs, QWidget& window,
                                       QString programSettingsPath,
                                       std::function<void()> redrawWorkSpace)
    : state_(state),
      dialogs_(dialogs),
      window_(window),
      programSettingsPath_(std::move(programSettingsPath)),
      redrawWorkSpace_(std::move(redrawWorkSpace)) {}

// The connections have the window as receiver, so Qt would keep them after the controller is gone.
// Their lambdas hold `this`, and disconnecting by the stored handles keeps a later click from
// reaching a destroyed object.
PrintingController::~PrintingController() {
    for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
}

// Meant to run once for a set of controls: a second call would add a second set of connections,
// and one click would then run its command twice.
void PrintingController::connectControls(const MainWindowControls& controls) {
    // The parameters are generic because senders and signals differ in class (QAction and
    // QToolButton). The signals' checked argument is dropped, as the commands take none.
    const auto command = [this](auto* sender, auto signal, auto run) {
        connections_.push_back(QObject::connect(sender, signal, &window_, run));
    };
    command(controls.printAction, &QAction::triggered, [this] { printBoard(); });
    command(controls.printButton, &QToolButton::clicked, [this] { printBoard(); });
    command(controls.printSetupAction, &QAction::triggered, [this] { editPrintSetup(); });
    command(controls.printerSetupAction, &QAction::triggered, [this] { choosePrinter(); });
    command(controls.whatToPrintAction, &QAction::triggered, [this] { chooseWhatToPrint(); });
    command(controls.printPreviewAction, &QAction::triggered, [this] { showPrintPreview(); });
    command(controls.exportPdfAction, &QAction::triggered,
            [this] { exportArtwork(ArtworkFormat::Pdf); });
    command(controls.exportSvgAction, &QAction::triggered,
            [this] { exportArtwork(ArtworkFormat::Svg); });
    command(controls.exportPngAction, &QAction::triggered,
            [this] { exportArtwork(ArtworkFormat::Png); });
}

// The late creation leaves room for setPrinterService() to come first, in which case no
// SystemPrinter is made. After a null service has been set, the next call makes a SystemPrinter
// again.
PrinterService& PrintingController::printer() {
    if (!printer_) printer_ = std::make_shared<SystemPrinter>();
    return *printer_;
}

void PrintingController::setPrinterService(std::shared_ptr<PrinterService> service) {
    printer_ = std::move(service);
}

void PrintingController::printBoard() {
    {
        // The inner block destroys the dialog before the work space is redrawn. The result of
        // exec() is not looked at, so the redraw also follows a cancelled dialog.
        PrintDialog window(state_.document.board, state_.components, state_.settings, printer(),
                           dialogs_, &window_);
        window.exec();
    }
    // Building the picture loaded other components' shapes; the redraw restores the current one.
    redrawWorkSpace_();
}

void PrintingController::editPrintSetup() {
    PrintSetupDialog window(state_.settings.print, state_.settings.artwork, programSettingsPath_,
                            printer(), dialogs_, &window_);
    // Cancelling leaves the flag as it was, so an earlier confirmation still counts until
    // forgetBoardResolutionChoice().
    if (window.exec() == QDialog::Accepted) boardPpiChosen_ = true;
}

void PrintingController::choosePrinter() {
    printer().runSetupDialog(&window_);
}

void PrintingController::chooseWhatToPrint() {
    WhatToPrintDialog window(state_.settings.print, &window_);
    window.exec();
}

void PrintingController::showPrintPreview() {
    {
        PrintPreviewWindow window(state_.document.board, state_.components, state_.settings,
                                  dialogs_, &window_);
        window.exec();
    }
    redrawWorkSpace_();
}

void PrintingController::exportArtwork(ArtworkFormat format) {
    // PNG leaves the switch by break and shares the return after it, so every path yields a pair.
    // Without a default label, the compiler can warn when a new format is not handled.
    const auto [filter, suffix] = [format]() -> std::pair<QString, QString> {
        switch (format) {
            case ArtworkFormat::Pdf:
                return {QStringLiteral("PDF document (*.pdf)"), QStringLiteral("pdf")};
            case ArtworkFormat::Svg:
                return {QStringLiteral("SVG drawing (*.svg)"), QStringLiteral("svg")};
            case ArtworkFormat::Png:
                break;
        }
        return {QStringLiteral("PNG image (*.png)"), QStringLiteral("png")};
    }();
    const std::optional<QString> chosen = dialogs_.saveFileName(&window_, filter, suffix);
    // Nothing has been drawn yet, here or at the refusal below, so both may leave without the
    // redraw.
    if (!chosen) return;
    if (IsSameFile(*chosen, state_.document.fileName)) {
        return dialogs_.showMessage(&window_, IoError(kExportOverwritesBoard).boxText());
    }
    ArtworkRequest request;
    request.format = format;
    request.path = *chosen;
    request.what = state_.settings.print.whatToPrint;
    request.options = state_.settings.artwork;
    // The PNG has the printer's resolution; the vector files find their fills at 600 dpi.
    const int printerDpi = state_.settings.print.printerDpi;
    // Both limits are included. A printer resolution outside them is not clamped: the request then
    // keeps its own default dpi, as it does for PDF and SVG.
    if (format == ArtworkFormat::Png && printerDpi >= kMinExportDpi &&
        printerDpi <= kMaxExportDpi) {
        request.dpi = printerDpi;
    }
    const ArtworkExportResult result = ExportArtwork(
        {state_.document.board, state_.components, state_.settings.display.componentWidth},
        request);
    // A failed export goes on to the redraw too, since shapes may have been loaded before the
    // error.
    if (!result.ok()) dialogs_.showMessage(&window_, result.error);
    // Drawing the artwork loaded other components' shapes; the redraw restores the current one.
    redrawWorkSpace_();
}

}  // namespace veltrona
