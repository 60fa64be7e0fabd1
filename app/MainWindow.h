// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <chrono>
#include <memory>
#include <optional>

#include "printing/ArtworkExport.h"
#include "model/DocumentHistory.h"
#include "model/RecoveryFile.h"
#include "settings/FileLocations.h"
#include "app/EditorState.h"
#include "app/MainWindowControls.h"
#include "app/PrintingController.h"

class QAction;
class QCloseEvent;
class QFrame;
class QLabel;
class QMenu;
class QRegion;
class QScrollBar;
class QTimer;

namespace veltrona {

class DialogService;
class PrinterService;
class SpeedButton;
class SurfaceWidget;
class PointerArea;
class ReadOutLabel;

/// The main window. It is a thin shell: it owns the program state and the controls, and
/// forwards each event to the slot that handles it, which changes the state and draws
/// into the retained surface; the widgets only show that surface and pass events on.
///
/// Outer size: the layout formulas work from the window's outer size W x H. It is taken as the
/// client area (the central widget, below the menu bar) plus the classic frame: 7 pixels
/// across and 45 down, so that the scroll bars end at the client area's right and bottom
/// edges. At the designed outer size 646 x 486 the work space is 550 x 361.
class MainWindow final : public QMainWindow, private MainWindowControls {
    Q_OBJECT
    friend class MainWindowTestAdapter;

public:
    static constexpr int kFrameWidth = 7;
    static constexpr int kFrameHeight = 45;
    static constexpr QSize kDesignedOuterSize{646, 486};

    /// Builds the window with the real system dialogs, or with `dialogs` (not owned).
    explicit MainWindow(DialogService* dialogs = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Creation and showing: initialize, then the window shown maximised (which lays out
    /// and draws the work space), then the recovery copies offered and `board` opened, when
    /// one is named (offerRecoveryCopiesAtStart).
    void start(const QString& board = {});

    EditorState& state() noexcept { return *state_; }
    DialogService& dialogs() noexcept { return *dialogs_; }
    /// The window's outer size as the layout formulas see it.
    QSize outerSize() const;
    /// Shows the window restored with the outer size W x H (the inverse of outerSize()).
    void setOuterSize(QSize outer);

    // Creation and layout.
    void initialize();
    void setDefaults();
    void layOutControls();

    // File commands.
    void newBoard();
    void openBoard();
    /// Opens the board file at `path` as Open does after its dialog (a read error is shown in
    /// its box and keeps the board as it was), then offers its recovery copies. Returns
    /// whether the board was read.
    bool openBoard(const QString& path);
    void saveBoard();
    void saveBoardAs();
    void exitProgram();

    // Undo, redo and unsaved changes (app/MainWindowDocument.cpp).
    void undo();
    void redo();
    DocumentHistory& history() noexcept { return *history_; }
    /// Whether the board has changes that are not saved.
    bool isModified() const;
    /// While there are unsaved changes, asks "Save changes to NAME?": Save saves (Save As for
    /// an unnamed board), Discard goes on, Cancel stops. Returns whether to go on.
    bool maybeSaveChanges();
    /// Opens one of File > Open recent; a file that no longer exists leaves the list.
    void openRecentFile(const QString& path);

    // The recovery copy of unsaved work (app/MainWindowRecovery.cpp).
    /// A copy is written this long after the last change ...
    static constexpr std::chrono::milliseconds kRecoveryQuietDelay{2'000};
    /// ... and at the latest this long after the first change it does not yet hold, while
    /// editing goes on.
    static constexpr std::chrono::milliseconds kRecoveryLongestDelay{10'000};
    void setRecoveryDelays(std::chrono::milliseconds quiet, std::chrono::milliseconds longest);
    /// Writes this editor's recovery copy when the board has unsaved changes not yet in it.
    /// Returns whether one was written.
    bool writeRecoveryCopyIfChanged();
    /// SIGTERM and SIGHUP write the recovery copy, then end the program as they would have.
    /// Called once, by the program's main function.
    void handleTerminationSignals();
    /// At start: offers the recovery copies of editors that are gone, and opens `board` when
    /// one is named. The named board's own copy is asked about first, after the board is
    /// opened (Restore puts the kept changes on it, unsaved); the other copies each on their
    /// own, newest first (Restore opens that copy's board instead; Later keeps the copy and
    /// goes on; Discard removes it). After a Restore no more copies are offered; they stay
    /// for a later start.
    void offerRecoveryCopiesAtStart(const QString& board = {});
    /// After an Open: offers the copies of the board opened, left by editors that are gone.
    void offerRecoveryCopiesOf(const QString& openedBoard);
    /// This editor's own recovery copy.
    OwnRecoveryCopy& recoveryCopy() noexcept { return *recoveryCopy_; }

    // The wheel over the work space (app/MainWindowNavigation.cpp).
    /// Scrolls by `notches` wheel steps (positive: up or left), kWheelScrollUnits board units
    /// each, vertically or (horizontal) horizontally, within the scroll range.
    void scrollByWheel(int notches, bool horizontal);
    /// One zoom step in (notches > 0) or out at work-space pixel `at`, keeping the board point
    /// under it in place as far as the scroll range allows.
    void zoomAtPoint(int notches, QPoint at);
    static constexpr int kWheelScrollUnits = 20;

    // View commands.
    void zoomIn();
    void zoomOut();
    void zoomNormal();
    void redrawWorkSpace();
    void horizontalScrollChanged();
    void verticalScrollChanged();

    // Display settings and the configuration file.
    void toggleShowComponents();
    /// Draws component outlines 1 or 2 pixels wide ("Component Width [2:1]").
    void setComponentOutlineWidth(int width);
    void openConfiguration();
    void saveConfiguration();

    // Where board.lib and board.cfg are found (settings/FileLocations.h).
    /// The folders searched: this program's own (searched anew for each read, from the
    /// working folder of that moment), unless setSearchFolders() fixed others.
    SearchFolders searchFolders() const;
    void setSearchFolders(const SearchFolders& folders);
    /// The board.lib read at start-up; empty when none could be read.
    const QString& libraryInUse() const noexcept { return libraryInUse_; }
    /// The board.cfg found by the last read (start-up or "Open configuration") or written by
    /// the last save; "Save configuration" writes there. Empty when there is none yet.
    const QString& configurationInUse() const noexcept { return configurationInUse_; }

    // Tools and pointer interaction (app/MainWindowEditing.cpp).
    void chooseSelectTool();
    void chooseTextTool();
    void chooseComponentTool();
    void chooseTrackTool();
    void choosePadTool();
    void chooseViaTool();
    void chooseFillTool();
    void toggleBoardSizeTool();
    void toggleMoveTool();
    void toggleCopyTool();
    void editTextSettings();
    void pickComponent();
    void editTrackWidth();
    void editPadSize();
    void editViaSizes();
    void workSpacePointerMoved(int x, int y);
    void workSpacePressed(Qt::MouseButton button, int x, int y);
    void workSpaceReleased(Qt::MouseButton button, int x, int y);
    void horizontalRulerPointerMoved();
    void verticalRulerPointerMoved();
    void backgroundPointerMoved();
    /// The pointer left the work space (for a ruler, the background, another control, the
    /// menu or another window): its decorations are taken off the screen.
    void hidePointerDecorations();
    void showPosition(int16_t x, int16_t y);
    /// Escape: ends a track chain or a drag and returns to the Select tool.
    void escapeToSelect();
    /// R, X and Y while the Component tool is in force: the current component turned a quarter
    /// clockwise, or mirrored left to right or top to bottom, its ghost redrawn at once.
    void turnComponent();
    void mirrorComponent(bool leftToRight);

    // Selection and block operations (app/MainWindowSelection.cpp).
    void editSelectionFilter();
    void cut();

    // Dialogs of the Setup and Help menus (app/MainWindowSettings.cpp).
    void editColors();
    void showBoardInfo();
    void showAbout();

    // Printing and the artwork exports (app/PrintingController.h).
    void printBoard() { printing_->printBoard(); }
    void editPrintSetup() { printing_->editPrintSetup(); }
    void choosePrinter() { printing_->choosePrinter(); }
    void chooseWhatToPrint() { printing_->chooseWhatToPrint(); }
    void showPrintPreview() { printing_->showPrintPreview(); }
    /// "File" > "Export" > "PDF...", "SVG...", "PNG...": asks for the file and writes the
    /// artwork at true size with the What to print choice and the etching options.
    void exportArtwork(ArtworkFormat format) { printing_->exportArtwork(format); }
    /// The program's own settings file (the etching options); read at start.
    const QString& programSettingsPath() const noexcept { return programSettingsPath_; }
    /// The printing service: the system's, unless a test put another in place.
    PrinterService& printer() { return printing_->printer(); }
    void setPrinterService(std::shared_ptr<PrinterService> service) {
        printing_->setPrinterService(std::move(service));
    }

    /// Shows the surface's changes on the screen.
    void refreshSurface();
    /// Shows an input/output error's box; used by every command that reads or writes a file.
    void showIoError(const class IoError& error);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The current component in `orientation` when the Component tool is in force, its ghost
    /// redrawn at once; nothing in another tool.
    void orientComponent(ShapeOrientation orientation);
    void createControls();
    void createMenus();
    // Each subsystem connects the controls and menu items whose handlers it defines.
    void connectEditing();
    void connectSelection();
    void connectSettings();
    SpeedButton* addSpeedButton(const QString& name, const QString& hint, QRect place);
    QFrame* addBevel(const QString& name, QRect place);
    QLabel* addLabel(const QString& name, const QString& caption, QRect place);
    void setZoomOutEnabled(bool enabled);
    void setZoomInEnabled(bool enabled);
    void redrawAfterZoom();
    /// Moves the widgets to the surface layout.
    void placeControls();
    void connectDocument();
    void connectRecovery();
    void removeRecoveryCopy();
    /// The recovery copy (or its absence) now matches the board: no write is due.
    void copyHoldsTheBoard();
    /// Asks about one abandoned copy (Restore, Discard or Later); true when it was restored.
    bool offerAbandonedCopy(AbandonedCopy& copy);
    /// Puts an abandoned copy's board in the window as a step of its own, unsaved, and makes
    /// the copy this editor's own.
    void restoreAbandonedCopy(AbandonedCopy& copy);
    /// Loads a board file into the window as the step "Open"; false after the error box.
    bool loadBoard(const QString& path);
    /// Puts the view's origin at (x, y) pixels, kept to the scroll range and to the pointer's
    /// snapping step, moves the scroll bars to the nearest position and redraws.
    void setViewOrigin(int32_t x, int32_t y);
    /// Records the change from `before` to the document as it is now as one undo step.
    void recordChange(const Document& before, const QString& text);
    /// After an undo or redo: the work space shows the restored board.
    void showRestoredBoard();
    /// Writes the board to its file; false (after the error box) when that failed.
    bool writeBoard();
    void updateTitle();
    void rememberRecentFile(const QString& path);
    void fillRecentMenu();

    std::unique_ptr<EditorState> state_;
    std::unique_ptr<DialogService> ownDialogs_;
    DialogService* dialogs_;
    SurfaceWidget* surfaceWidget_ = nullptr;
    std::unique_ptr<DocumentHistory> history_;
    QTimer* recoveryQuietTimer_ = nullptr;    ///< Restarted at each change.
    QTimer* recoveryLongestTimer_ = nullptr;  ///< Started at the first change not in a copy.
    std::unique_ptr<OwnRecoveryCopy> recoveryCopy_;
    quint64 changes_ = 0;         ///< Steps recorded, undone or redone so far.
    quint64 changesWritten_ = 0;  ///< changes_ when the recovery copy was last written.
    std::optional<SearchFolders> searchFolders_;  ///< Empty: this program's own.
    QString libraryInUse_;
    QString configurationInUse_;
    QString programSettingsPath_;
    /// The printing commands; made after the dialogs and the state, and gone before them.
    std::unique_ptr<PrintingController> printing_;
};

}  // namespace veltrona
