// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's selection commands: the Select options dialog and Cut.
#include "app/MainWindow.h"
#include "platform/ui/SpeedButton.h"
#include "selection/BlockOperations.h"
#include "selection/SelectionFilterDialog.h"
#include "workspace/BoardChange.h"

namespace veltrona {

// Select's double-click is enabled here because connectEditing leaves that button out of its list.
void MainWindow::connectSelection() {
    connect(cutButton, &QToolButton::clicked, this, [this] { cut(); });
    selectButton->setDoubleClickOpensDialog(true);
    connect(selectButton, &SpeedButton::doubleClicked, this, [this] { editSelectionFilter(); });
}

void MainWindow::editSelectionFilter() {
    SelectionFilterDialog window(state().selection.filter, this);
    window.exec();
}

// The copy of the document must be taken before CutSelection alters the board, since recordChange
// needs the earlier state. Only the change CutSelection returns is drawn, not the whole work
// space.
void MainWindow::cut() {
    const Document before = state().document;
    DrawBoardChange(state().workSpaceDrawing(), CutSelection(state().document.board));
    refreshSurface();
    recordChange(before, QStringLiteral("Cut"));
}

}  // namespace veltrona
