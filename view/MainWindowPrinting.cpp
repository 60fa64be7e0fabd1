// The main window's printing commands: Print setup, Printer setup, What to print?, Print...
// and Print preview, and the printing service they share.
#include <QAction>

#include "platform/ui/PrinterService.h"
#include "platform/ui/SpeedButton.h"
#include "printing/PrintPreviewWindow.h"
#include "printing/PrintDialog.h"
#include "printing/PrintSetupDialog.h"
#include "printing/WhatToPrintDialog.h"
#include "view/Renderer.h"
#include "view/MainWindow.h"

namespace veltrona {

// The menu action and the tool button for printing both end in printBoard(), so they cannot drift
// apart.
void MainWindow::connectPrinting() {
    connect(printAction, &QAction::triggered, this, [this] { printBoard(); });
    connect(printButton, &QToolButton::clicked, this, [this] { printBoard(); });
    connect(printSetupAction, &QAction::triggered, this, [this] { editPrintSetup(); });
    connect(printerSetupAction, &QAction::triggered, this, [this] { choosePrinter(); });
    connect(whatToPrintAction, &QAction::triggered, this, [this] { chooseWhatToPrint(); });
    connect(printPreviewAction, &QAction::triggered, this, [this] { showPrintPreview(); });
}

// Creates the system printer on first use only. A service set before that takes its place, and no
// SystemPrinter is made.
PrinterService& MainWindow::printer() {
    if (!printer_) printer_ = std::make_shared<SystemPrinter>();
    return *printer_;
}

// Replaces the shared service; a reference got earlier from printer() must not be kept across this
// call. After a null pointer, the next printer() call creates a SystemPrinter.
void MainWindow::setPrinterService(std::shared_ptr<PrinterService> service) {
    printer_ = std::move(service);
}

void MainWindow::printBoard() {
    {
        PrintDialog window(state().document.board, state().components, state().settings, printer(),
                           dialogs(), this);
        // The result is ignored: the redraw below runs after a cancelled dialog too. The inner
        // block destroys the dialog before that redraw.
        window.exec();
    }
    // Building the picture loaded other components' shapes; the redraw restores the current one.
    RedrawWorkSpace(state());
    refreshSurface();
}

void MainWindow::editPrintSetup() {
    PrintSetupDialog window(state().settings.print, printer(), dialogs(), this);
    window.exec();
}

void MainWindow::choosePrinter() {
    printer().runSetupDialog(this);
}

void MainWindow::chooseWhatToPrint() {
    WhatToPrintDialog window(state().settings.print, this);
    window.exec();
}

// Keeps the order of printBoard(): the preview window is gone before the work space is redrawn,
// and refreshSurface() follows the redraw.
void MainWindow::showPrintPreview() {
    {
        PrintPreviewWindow window(state().document.board, state().components, state().settings,
                                  dialogs(), this);
        window.exec();
    }
    RedrawWorkSpace(state());
    refreshSurface();
}

}  // namespace veltrona
