// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "printing/ArtworkExport.h"

class QWidget;

namespace veltrona {

class DialogService;
class PrinterService;
struct EditorState;
struct MainWindowControls;

/// The main window's printing commands: Print setup, Printer setup, What to print?, Print...,
/// Print preview and the artwork exports, and the printing service they share. It works on
/// the editor's board, components and settings; its dialogs open over `window`. The main
/// window owns it and connects its controls to it.
class PrintingController final {
public:
    /// `state`, `dialogs` and `window` outlive the controller; `redrawWorkSpace` draws the
    /// work space anew and shows it, after a command whose picture loaded other components'
    /// shapes. `programSettingsPath` is the program's own settings file (the etching options).
    PrintingController(EditorState& state, DialogService& dialogs, QWidget& window,
                       QString programSettingsPath, std::function<void()> redrawWorkSpace);
    /// Takes the controls' connections to the commands off.
    ~PrintingController();
    PrintingController(const PrintingController&) = delete;
    PrintingController& operator=(const PrintingController&) = delete;

    /// Connects the printing menu items and the Print button to their commands. The window is
    /// the connections' receiver, as for the window's other controls.
    void connectControls(const MainWindowControls& controls);

    void printBoard();
    void editPrintSetup();
    void choosePrinter();
    void chooseWhatToPrint();
    void showPrintPreview();
    /// Asks for the file and writes the artwork at true size with the What to print choice
    /// and the etching options.
    void exportArtwork(ArtworkFormat format);

    /// The printing service: the system's, unless a test put another in place.
    PrinterService& printer();
    void setPrinterService(std::shared_ptr<PrinterService> service);

    /// Whether the user has confirmed a board resolution in Print setup since the last
    /// forgetBoardResolutionChoice().
    bool boardResolutionChosen() const noexcept { return boardPpiChosen_; }
    void forgetBoardResolutionChoice() noexcept { boardPpiChosen_ = false; }

private:
    EditorState& state_;
    DialogService& dialogs_;
    QWidget& window_;
    QString programSettingsPath_;
    std::function<void()> redrawWorkSpace_;
    std::shared_ptr<PrinterService> printer_;  ///< Created on first use.
    bool boardPpiChosen_ = false;
    std::vector<QMetaObject::Connection> connections_;  ///< Made by connectControls().
};

}  // namespace veltrona
