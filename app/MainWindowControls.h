// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QScrollBar;

namespace veltrona {

class SpeedButton;
class PointerArea;
class ReadOutLabel;

/// The main window's controls, named by their role: the speed buttons, the labels and
/// read-outs, the bevels, the rulers, the work-space area, the scroll bars, the menu items
/// and the recent-files menu. The window creates them all (they are children of the window
/// and owned by it) and connects each to the slot that handles it; nothing else keeps them.
struct MainWindowControls {
    SpeedButton* selectButton = nullptr;
    SpeedButton* textButton = nullptr;
    SpeedButton* componentButton = nullptr;
    SpeedButton* trackButton = nullptr;
    SpeedButton* padButton = nullptr;
    SpeedButton* viaButton = nullptr;
    SpeedButton* fillButton = nullptr;
    SpeedButton* boardSizeButton = nullptr;
    SpeedButton* cutButton = nullptr;
    SpeedButton* copyButton = nullptr;
    SpeedButton* moveButton = nullptr;
    SpeedButton* newButton = nullptr;
    SpeedButton* openButton = nullptr;
    SpeedButton* saveButton = nullptr;
    SpeedButton* printButton = nullptr;
    SpeedButton* zoomInButton = nullptr;
    SpeedButton* zoomOutButton = nullptr;
    QLabel* inchLabel = nullptr;
    QLabel* mmLabel = nullptr;
    ReadOutLabel* inchReadOut = nullptr;
    ReadOutLabel* mmReadOut = nullptr;
    QFrame* mmReadOutBevel = nullptr;
    QFrame* inchReadOutBevel = nullptr;
    QFrame* workSpaceBevel = nullptr;
    PointerArea* horizontalRuler = nullptr;
    PointerArea* verticalRuler = nullptr;
    PointerArea* workSpaceArea = nullptr;
    QScrollBar* horizontalScrollBar = nullptr;
    QScrollBar* verticalScrollBar = nullptr;

    QAction* newAction = nullptr;
    QAction* openAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* printAction = nullptr;
    QAction* printSetupAction = nullptr;
    QAction* printerSetupAction = nullptr;
    QAction* whatToPrintAction = nullptr;
    QAction* printPreviewAction = nullptr;
    QAction* exportGerberAction = nullptr;
    QAction* exportPdfAction = nullptr;
    QAction* exportSvgAction = nullptr;
    QAction* exportPngAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* colorsAction = nullptr;
    QAction* showComponentsAction = nullptr;
    QAction* singleWidthAction = nullptr;
    QAction* doubleWidthAction = nullptr;
    QAction* openConfigurationAction = nullptr;
    QAction* saveConfigurationAction = nullptr;
    QAction* zoomNormalAction = nullptr;
    QAction* zoomInAction = nullptr;
    QAction* zoomOutAction = nullptr;
    QAction* redrawAction = nullptr;
    QAction* infoAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* escapeAction = nullptr;
    QAction* turnComponentAction = nullptr;
    QAction* mirrorXAction = nullptr;
    QAction* mirrorYAction = nullptr;
    QMenu* recentMenu = nullptr;
    SpeedButton* undoButton = nullptr;
    SpeedButton* redoButton = nullptr;
};

}  // namespace veltrona
