// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's Colors, Info and About commands.
#include <QAction>

#include "app/BoardInfoDialog.h"
#include "settings/ColorsDialog.h"
#include "workspace/Renderer.h"
#include "app/AboutDialog.h"
#include "app/MainWindow.h"

namespace veltrona {

void MainWindow::connectSettings() {
    connect(colorsAction, &QAction::triggered, this, [this] { editColors(); });
    connect(infoAction, &QAction::triggered, this, [this] { showBoardInfo(); });
    connect(aboutAction, &QAction::triggered, this, [this] { showAbout(); });
}

// Colours affect everything drawn, so acceptance needs a full redraw before the surface is shown.
// The dialog's own colorsAccepted() decides this, not the result of exec(); otherwise the drawing
// stays as it is.
void MainWindow::editColors() {
    ColorsDialog window(state().settings.colors, this);
    window.exec();
    if (!window.colorsAccepted()) return;
    RedrawWorkSpace(state().workSpaceDrawing());
    refreshSurface();
}

void MainWindow::showBoardInfo() {
    BoardInfoDialog window(state().document.board, state().settings.print, this);
    window.exec();
}

// The library and configuration in use are asked for at each opening, so the box reflects the
// current ones.
void MainWindow::showAbout() {
    AboutDialog window(this, FilesInUse{libraryInUse(), configurationInUse()});
    window.exec();
}

}  // namespace veltrona
