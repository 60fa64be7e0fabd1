#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "view/ProgramState.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QRegion;
class QScrollBar;

namespace veltrona {

class DialogService;
class PrinterService;
class SpeedButton;
class SurfaceWidget;
class PointerArea;

/// The main window. It is a thin shell: it owns the program state and the controls, and
/// forwards each event to the handler of the same name, which changes the state and draws
/// into the retained surface; the widgets only show that surface and pass events on.
///
/// Outer size: the layout formulas work from the window's outer size W x H. It is taken as the
/// client area (the central widget, below the menu bar) plus the classic frame: 7 pixels
/// across and 45 down, so that the scroll bars end at the client area's right and bottom
/// edges. At the designed outer size 646 x 486 the work space is 550 x 361.
class TForm1 final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kFrameWidth = 7;
    static constexpr int kFrameHeight = 45;
    static constexpr QSize kDesignedOuterSize{646, 486};

    /// Builds the window with the real system dialogs, or with `dialogs` (not owned).
    explicit TForm1(DialogService* dialogs = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    /// Creation and showing: Form1Create, then the window shown maximised (which lays out
    /// and draws the work space).
    void start();

    ProgramState& state() noexcept { return *state_; }
    DialogService& dialogs() noexcept { return *dialogs_; }
    /// The window's outer size as the layout formulas see it.
    QSize outerSize() const;
    /// Shows the window restored with the outer size W x H (the inverse of outerSize()).
    void setOuterSize(QSize outer);

    // Creation and layout.
    void Form1Create();
    void SetDefaults();
    void SetObjectSize();

    // File commands.
    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Exit1Click();

    // View commands.
    void ZoomIn();
    void ZoomOut();
    void ZoomNormal();
    void Redrawgrid1Click();
    void HorzScrollBar1Change();
    void VertScrollBrChange();

    // Display settings and the configuration file.
    void Showcomponents1Click();
    void N11Click();
    void N21Click();
    void Openconfiguration1Click();
    void Saveconfiguration1Click();

    // Tools and pointer interaction (defined in editing/TForm1Editing.cpp).
    void SelectButtonClick();
    void FontButtonClick();
    void CompButtonClick();
    void TrackButtonClick();
    void PadButtonClick();
    void ViaButtonClick();
    void FillButtonClick();
    void SizeButtonClick();
    void MoveButtonClick();
    void CopyButtonClick();
    void FontButtonDblCLick();
    void CompDblClick();
    void TrackButtonDblClick();
    void PadButtonDblClick();
    void ViaButtonDblClick();
    void WorkSpaceMouseMove(int x, int y);
    void WorkSpaceMouseDown(Qt::MouseButton button);
    void WorkSpaceMouseUp(Qt::MouseButton button);
    void HorzPosMouseMove();
    void VertPosMouseMove();
    void Form1MouseMove();
    void HidePointerDecorations();
    void ShowPosition(int16_t x, int16_t y);

    // Selection and block operations (selection/TForm1Selection.cpp).
    void SelectButtonDblClick();
    void CutButtonClick();

    // Dialogs of the Setup and Help menus (settings/TForm1Settings.cpp).
    void Colors1Click();
    void Info1Click();
    void About1Click();

    // Printing (printing/TForm1Printing.cpp).
    void Print2Click();
    void Printsetup1Click();
    void Printersetup1Click();
    void Whattoprint1Click();
    void Printpreview1Click();
    /// The printing service: the system's, unless a test put another in place.
    PrinterService& printer();
    void setPrinterService(std::shared_ptr<PrinterService> service);

    /// Shows the surface's changes on the screen.
    void refreshSurface();
    /// Shows an input/output error's box; used by every command that reads or writes a file.
    void showIoError(const class IoError& error);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void createMenus();
    // Each subsystem connects the controls and menu items whose handlers it defines.
    void connectEditing();
    void connectSelection();
    void connectSettings();
    void connectPrinting();
    SpeedButton* addSpeedButton(const QString& name, const QString& hint, QRect place);
    QFrame* addBevel(const QString& name, QRect place);
    QLabel* addLabel(const QString& name, const QString& caption, QRect place);
    void setZoomOutEnabled(bool enabled);
    void setZoomInEnabled(bool enabled);
    void redrawAfterZoom();
    /// Paints work-space pixels that hold no drawing yet in the Board colour.
    void fillUndrawnWorkSpace(const QRegion& area);
    /// Moves the widgets to the surface layout.
    void placeControls();

    std::unique_ptr<ProgramState> state_;
    std::unique_ptr<DialogService> ownDialogs_;
    DialogService* dialogs_;
    SurfaceWidget* surfaceWidget_ = nullptr;
    std::shared_ptr<PrinterService> printer_;  ///< Created on first use.

public:
    // Controls, named as the window's design names them (also their objectName).
    SpeedButton* SelectButton = nullptr;
    SpeedButton* FontButton = nullptr;
    SpeedButton* CompButton = nullptr;
    SpeedButton* TrackButton = nullptr;
    SpeedButton* PadButton = nullptr;
    SpeedButton* ViaButton = nullptr;
    SpeedButton* FillButton = nullptr;
    SpeedButton* SizeButton = nullptr;
    SpeedButton* CutButton = nullptr;
    SpeedButton* CopyButton = nullptr;
    SpeedButton* MoveButton = nullptr;
    SpeedButton* NewButton = nullptr;
    SpeedButton* OpenButton = nullptr;
    SpeedButton* SaveButton = nullptr;
    SpeedButton* PrintButton = nullptr;
    SpeedButton* ZoomInButton = nullptr;
    SpeedButton* ZoomOutButton = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Ilabel = nullptr;
    QLabel* cmlabel = nullptr;
    QFrame* Bevel4 = nullptr;
    QFrame* Bevel5 = nullptr;
    QFrame* Bevel6 = nullptr;
    PointerArea* HorzPos = nullptr;
    PointerArea* VertPos = nullptr;
    PointerArea* WorkSpace = nullptr;
    QScrollBar* HorzScrollBar1 = nullptr;
    QScrollBar* VertScrollBr = nullptr;

    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* Print2 = nullptr;
    QAction* Printsetup1 = nullptr;
    QAction* Printersetup1 = nullptr;
    QAction* Whattoprint1 = nullptr;
    QAction* Printpreview1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Colors1 = nullptr;
    QAction* Showcomponents1 = nullptr;
    QAction* N11 = nullptr;
    QAction* N21 = nullptr;
    QAction* Openconfiguration1 = nullptr;
    QAction* Saveconfiguration1 = nullptr;
    QAction* Normal1 = nullptr;
    QAction* ZoomIn1 = nullptr;
    QAction* ZoomOut1 = nullptr;
    QAction* Redrawgrid1 = nullptr;
    QAction* Info1 = nullptr;
    QAction* About1 = nullptr;
};

}  // namespace veltrona
