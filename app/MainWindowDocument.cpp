// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's document commands: undo and redo, the question before unsaved changes are
// dropped, the title, and the recent files.
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

#include "platform/ui/DialogService.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/PointerArea.h"
#include "settings/ProgramSettings.h"
#include "app/MainWindow.h"
#include "workspace/Renderer.h"

namespace veltrona {

namespace {

/// The name the title and the save question show: the file's own name, "Untitled" before the
/// board has one.
QString shownName(const QString& fileName) {
    // The unnamed-board marker is compared before any path handling, so it never reaches the title
    // or the question. Any other name loses its folder: "/boards/amp" is shown as "amp".
    if (fileName == kUnnamedBoardFile) return QStringLiteral("Untitled");
    return QFileInfo(fileName).fileName();
}

}  // namespace

// Call once, after the history, the menu bar, the work-space area, the undo and redo buttons and
// the recent-files menu exist, since all of them are used here without a null check.
void MainWindow::connectDocument() {
    workSpaceArea->installEventFilter(this);
    connectRecovery();
    auto* edit = new QMenu(QStringLiteral("Edit"), this);
    edit->setObjectName("editMenu");
    const QList<QAction*> menus = menuBar()->actions();
    // Edit goes in front of the present second menu, so it becomes the second itself. With fewer
    // than two menus the null position makes Qt append it.
    menuBar()->insertMenu(menus.size() > 1 ? menus.at(1) : nullptr, edit);
    undoAction = edit->addAction(QStringLiteral("Undo"));
    undoAction->setObjectName("undoAction");
    undoAction->setShortcut(QKeySequence::Undo);
    redoAction = edit->addAction(QStringLiteral("Redo"));
    redoAction->setObjectName("redoAction");
    redoAction->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")),
                              QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    connect(undoAction, &QAction::triggered, this, [this] { undo(); });
    connect(redoAction, &QAction::triggered, this, [this] { redo(); });
    connect(undoButton, &QToolButton::clicked, this, [this] { undo(); });
    connect(redoButton, &QToolButton::clicked, this, [this] { redo(); });

    const auto updateEnabled = [this] {
        // QAction and QToolButton share no base class with setEnabled, but both have an "enabled"
        // property, so one loop over QObject pointers serves both.
        for (QObject* control : {static_cast<QObject*>(undoAction), static_cast<QObject*>(undoButton)}) {
            control->setProperty("enabled", history_->canUndo());
        }
        for (QObject* control : {static_cast<QObject*>(redoAction), static_cast<QObject*>(redoButton)}) {
            control->setProperty("enabled", history_->canRedo());
        }
    };
    connect(&history_->stack(), &QUndoStack::indexChanged, this, updateEnabled);
    // Saving changes the clean state without moving the undo index, so the title needs this signal
    // of its own.
    connect(history_.get(), &DocumentHistory::cleanChanged, this, [this] { updateTitle(); });
    // No signal has come yet, so the first state of the controls is set by hand.
    updateEnabled();

    // Delete cuts the selection, as the Cut button does.
    auto* deleteSelection = new QAction(this);
    deleteSelection->setObjectName("deleteAction");
    deleteSelection->setShortcut(QKeySequence::Delete);
    // A shortcut works only while its action belongs to a widget; this one is in no menu, so the
    // window holds it.
    addAction(deleteSelection);
    connect(deleteSelection, &QAction::triggered, this, [this] { cut(); });

    connect(recentMenu, &QMenu::aboutToShow, this, [this] { fillRecentMenu(); });
    // Filling also enables or disables the menu, which must be right before it is first opened: a
    // disabled menu cannot be opened and so would not refill itself.
    fillRecentMenu();
    updateTitle();
}

// Call this after the document has changed, with a copy taken before the change.
void MainWindow::recordChange(const Document& before, const QString& text) {
    if (history_->record(before, text)) updateTitle();
}

void MainWindow::undo() {
    if (!history_->canUndo()) return;
    history_->undo();
    showRestoredBoard();
}

void MainWindow::redo() {
    if (!history_->canRedo()) return;
    history_->redo();
    showRestoredBoard();
}

void MainWindow::showRestoredBoard() {
    EditorState& s = *state_;
    // A chain or a drag in progress belonged to the board as it was.
    s.editing.pointer.trackInProgress = false;
    s.editing.pointer.rectangleDrag = false;
    RedrawWorkSpace(s.workSpaceDrawing());
    refreshSurface();
    updateTitle();
}

bool MainWindow::isModified() const { return !history_->isClean(); }

bool MainWindow::maybeSaveChanges() {
    if (!isModified()) return true;
    const QString question =
        QStringLiteral("Save changes to %1?").arg(shownName(state_->document.fileName));
    switch (dialogs_->askToSave(this, question)) {
        case SaveChoice::Save:
            saveBoard();
            // saveBoard returns nothing, so the outcome is read from the history: if the board
            // still counts as modified, the caller must stop.
            return !isModified();
        case SaveChoice::Discard: return true;
        case SaveChoice::Cancel: return false;
    }
    return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The recovery copy is removed only after this question is settled, so a cancelled close keeps
    // both the window and the copy.
    if (!maybeSaveChanges()) {
        event->ignore();
        return;
    }
    // Saved or discarded: nothing is left to recover.
    removeRecoveryCopy();
    event->accept();
}

void MainWindow::updateTitle() {
    // Qt replaces [*] with its modified mark, or with nothing, according to setWindowModified, so
    // the title text must contain it.
    setWindowTitle(QStringLiteral("%1[*] \u2014 Veltrona").arg(shownName(state_->document.fileName)));
    setWindowModified(isModified());
}

void MainWindow::rememberRecentFile(const QString& path) {
    // A relative path would point elsewhere once the working folder changes, so the list gets the
    // absolute one.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    ProgramSettings::setRecentFiles(
        ProgramSettings::withRecentFile(ProgramSettings::recentFiles(), absolute));
    fillRecentMenu();
}

void MainWindow::fillRecentMenu() {
    recentMenu->clear();
    const QStringList paths = ProgramSettings::recentFiles();
    for (const QString& path : paths) {
        // An & in a file name is shown as itself, not taken as the mark of a short-cut key.
        QAction* action = recentMenu->addAction(QString(path).replace(QLatin1Char('&'),
                                                                      QStringLiteral("&&")));
        // The path is captured by value because the item's text may differ from it: "R&D" is
        // stored in the menu as "R&&D".
        connect(action, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    recentMenu->setEnabled(!paths.isEmpty());
}

void MainWindow::openRecentFile(const QString& path) {
    // Existence is checked before the save question, so nobody is asked about unsaved changes for
    // a file that cannot be opened.
    if (!QFileInfo::exists(path)) {
        QStringList paths = ProgramSettings::recentFiles();
        paths.removeAll(path);
        ProgramSettings::setRecentFiles(paths);
        fillRecentMenu();
        dialogs_->showMessage(this, QStringLiteral("%1 no longer exists; it is taken off the list.")
                                        .arg(path));
        return;
    }
    if (!maybeSaveChanges()) return;
    openBoard(path);
}

}  // namespace veltrona
