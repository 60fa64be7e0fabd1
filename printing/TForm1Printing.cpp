// The main window's printing commands: Print setup, Printer setup, What to print?, Print...
// and Print preview, and the printing service they share.
#include <QAction>

#include "platform/ui/PrinterService.h"
#include "platform/ui/SpeedButton.h"
#include "printing/TPreviewWin.h"
#include "printing/TPrintBoardWin.h"
#include "printing/TPrnSetupWin.h"
#include "printing/TWtpWin.h"
#include "view/Renderer.h"
#include "view/TForm1.h"

namespace veltrona {

void TForm1::connectPrinting() {
    connect(Print2, &QAction::triggered, this, [this] { Print2Click(); });
    connect(PrintButton, &QToolButton::clicked, this, [this] { Print2Click(); });
    connect(Printsetup1, &QAction::triggered, this, [this] { Printsetup1Click(); });
    connect(Printersetup1, &QAction::triggered, this, [this] { Printersetup1Click(); });
    connect(Whattoprint1, &QAction::triggered, this, [this] { Whattoprint1Click(); });
    connect(Printpreview1, &QAction::triggered, this, [this] { Printpreview1Click(); });
}

PrinterService& TForm1::printer() {
    if (!printer_) printer_ = std::make_shared<SystemPrinter>();
    return *printer_;
}

void TForm1::setPrinterService(std::shared_ptr<PrinterService> service) {
    printer_ = std::move(service);
}

void TForm1::Print2Click() {
    {
        TPrintBoardWin window(state(), printer(), dialogs(), this);
        window.exec();
    }
    // Building the picture loaded other components' shapes; the redraw restores the current one.
    RedrawWorkSpace(state());
    refreshSurface();
}

void TForm1::Printsetup1Click() {
    TPrnSetupWin window(state().print, printer(), dialogs(), this);
    window.exec();
}

void TForm1::Printersetup1Click() {
    printer().runSetupDialog(this);
}

void TForm1::Whattoprint1Click() {
    TWtpWin window(state().print, this);
    window.exec();
}

void TForm1::Printpreview1Click() {
    {
        TPreviewWin window(state(), dialogs(), this);
        window.exec();
    }
    RedrawWorkSpace(state());
    refreshSurface();
}

}  // namespace veltrona
