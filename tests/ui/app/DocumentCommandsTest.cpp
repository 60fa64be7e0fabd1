// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo, the question before unsaved changes are dropped, the title and the recent
// files, on the real main window driven with real events.
#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QWheelEvent>
#include <QApplication>
#include <QTest>

#include "model/BoardFile.h"
#include "settings/ProgramSettings.h"
#include "ui/editing/EditingWindow.h"
#include "workspace/Renderer.h"
#include "workspace/ViewTransform.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using testing::EditingWindowTest;

// Each test drives the window made by the base fixture with clicks and keys and then compares
// three things: the saved bytes of the board, the undo history and the picture. Answers to
// questions are queued in `dialogs` before the command that asks, because the command takes its
// answer while it runs.
class DocumentCommandsTest : public EditingWindowTest {
protected:
    void SetUp() override {
        EditingWindowTest::SetUp();
        // The recent list is reached through static calls and does not belong to one window, so
        // names left by an earlier test would upset the exact lists and menu sizes expected below.
        ProgramSettings::setRecentFiles({});
    }

    /// The work space as a fresh full redraw of the same board draws it.
    QImage freshWorkSpace() {
        // The editing state is not copied, so a chain in progress or a pointer position in the
        // window under test cannot get into the reference picture.
        auto fresh = std::make_unique<EditorState>();
        fresh->document = state().document;
        fresh->view = state().view;
        fresh->settings = state().settings;
        fresh->components = state().components;
        // The surface needs its size and layout before the redraw, and both come from the window
        // so that the two pictures can be compared pixel by pixel.
        fresh->surface.setClientSize(state().surface.image.size());
        fresh->surface.setLayout(state().surface.layout);
        RedrawWorkSpace(fresh->workSpaceDrawing());
        return fresh->surface.image.copy(state().surface.layout.workSpace);
    }
    QImage shownWorkSpace() { return state().surface.image.copy(state().surface.layout.workSpace); }

    void placePadAt(int x, int y) {
        clickTool(windowControls(*form).padButton);
        clickAt(x, y);
    }
    // Qt returns the title with its "[*]" placeholder still in it, whether or not the window is
    // modified; the mark itself has to be checked with isWindowModified().
    QString title() { return form->windowTitle(); }
};

// boards[i] holds the saved bytes after i recorded steps, with the starting board at index 0. Undo
// must walk this list backwards and redo forwards, and the picture must match a full redraw after
// each undo.
TEST_F(DocumentCommandsTest, UndoAndRedoThroughRandomEditsRestoreEveryBoard) {
    // The fixed seed makes each run do the same edits, so a failure at step i can be repeated.
    QRandomGenerator random(20261224);
    std::vector<QByteArray> boards{savedBytes()};
    // bounded(n) gives 0 to n - 1, so x runs from 20 to 519 and y from 20 to 339.
    const auto point = [&] { return QPoint(20 + random.bounded(500), 20 + random.bounded(320)); };
    // The starting board plus 50 recorded steps. Rounds that change nothing add no board and are
    // simply followed by another.
    while (boards.size() < 51) {
        const int before = form->history().undoCount();
        switch (random.bounded(6)) {
            case 0: {
                const QPoint p = point();
                placePadAt(p.x(), p.y());
                break;
            }
            case 1: {
                clickTool(windowControls(*form).viaButton);
                const QPoint p = point();
                clickAt(p.x(), p.y());
                break;
            }
            case 2: {  // one segment of a track chain, then the chain ends
                clickTool(windowControls(*form).trackButton);
                const QPoint a = point();
                const QPoint b = point();
                clickAt(a.x(), a.y());
                clickAt(b.x(), b.y());
                clickAt(b.x(), b.y(), Qt::RightButton);
                break;
            }
            case 3: {
                clickTool(windowControls(*form).componentButton);
                const QPoint p = point();
                clickAt(p.x(), p.y());
                break;
            }
            case 4: {  // select a block and cut it
                clickTool(windowControls(*form).selectButton);
                const QPoint a = point();
                // The block is 80 by 60 pixels, so its far corner reaches at most (599, 399). It
                // may well enclose nothing, and then the cut records no step.
                dragThrough({a, a + QPoint(80, 60)});
                leaveOverBackground();
                QTest::mouseClick(windowControls(*form).cutButton, Qt::LeftButton);
                break;
            }
            case 5: {
                clickTool(windowControls(*form).fillButton);
                const QPoint p = point();
                clickAt(p.x(), p.y());
                break;
            }
        }
        // A chain of two presses records a step for its segment only; an empty cut none.
        if (form->history().undoCount() == before) continue;
        // More than one step for an edit would shift the indexes of `boards` against the history
        // and make the later comparisons meaningless, so the test stops here.
        ASSERT_EQ(form->history().undoCount(), before + 1);
        boards.push_back(savedBytes());
        EXPECT_TRUE(form->isModified());
    }

    // Undoing step i must give board i - 1: the first pass undoes step 50 and expects boards[49].
    // Stopping at i > 0 also keeps the unsigned index from wrapping.
    for (std::size_t i = boards.size() - 1; i > 0; --i) {
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(savedBytes(), boards[i - 1]) << "after undoing step " << i;
        // The bytes above prove the document is right; this proves the partial drawing done by
        // undo leaves the same picture as a full redraw.
        ASSERT_TRUE(shownWorkSpace() == freshWorkSpace()) << "after undoing step " << i;
    }
    EXPECT_FALSE(form->history().canUndo());
    EXPECT_FALSE(form->isModified());  // back at the board the window started with

    for (std::size_t i = 1; i < boards.size(); ++i) {
        QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
        ASSERT_EQ(savedBytes(), boards[i]) << "after redoing step " << i;
    }
    // Were this key combination taken as a plain Ctrl+Z, the board would fall back to boards[49]
    // and the next check would fail.
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // nothing left
    EXPECT_EQ(savedBytes(), boards.back());
    EXPECT_TRUE(shownWorkSpace() == freshWorkSpace());
}

// The first click of a chain sets its start and the second places a segment, leaving the chain
// open for more. Undo has to close such a chain as well as take back the last recorded step.
TEST_F(DocumentCommandsTest, UndoEndsATrackChainAndOnlyChangesCount) {
    clickTool(windowControls(*form).trackButton);
    clickAt(100, 100);
    clickAt(200, 100);
    EXPECT_EQ(state().document.board.trackCount, 1);
    ASSERT_TRUE(edit().trackInProgress);
    clickTool(windowControls(*form).selectButton);  // a selection drag changes no object
    dragThrough({QPoint(10, 10), QPoint(300, 200)});
    // The one step is the track segment; changing tools and dragging a selection add nothing.
    EXPECT_EQ(form->history().undoCount(), 1);
    clickTool(windowControls(*form).trackButton);
    // This chain has a start but no segment yet, so the history still holds the single step from
    // the first chain.
    clickAt(100, 100);
    ASSERT_TRUE(edit().trackInProgress);
    // One call does both: the earlier segment goes, taking the count from 1 to 0, and the open
    // chain ends.
    form->undo();
    EXPECT_EQ(state().document.board.trackCount, 0);
    EXPECT_FALSE(edit().trackInProgress);
}

// Goes through the three answers in turn: Cancel keeps the board, Save writes it before it is
// emptied, and Discard empties it without writing.
TEST_F(DocumentCommandsTest, NewAsksBeforeUnsavedChangesAreDropped) {
    placePadAt(100, 100);
    ASSERT_EQ(state().document.board.padCount, 1);

    dialogs.saveChoices.push_back(SaveChoice::Cancel);
    QTest::mouseClick(windowControls(*form).newButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.questions, QStringList{"Save changes to Untitled?"});
    EXPECT_EQ(state().document.board.padCount, 1);
    EXPECT_TRUE(form->isModified());

    dialogs.saveChoices.push_back(SaveChoice::Save);
    dialogs.saveAnswers.push_back(dir.file("kept.trx"));  // Save of an unnamed board: Save As
    form->newBoard();
    EXPECT_EQ(state().document.board.padCount, 0);
    EXPECT_FALSE(form->isModified());
    // Reading the file into a separate model shows that the pad was written before New emptied the
    // board.
    BoardModel kept;
    LoadBoardFile(kept, dir.file("kept.trx"));
    EXPECT_EQ(kept.padCount, 1);

    placePadAt(120, 120);
    dialogs.saveChoices.push_back(SaveChoice::Discard);
    form->newBoard();
    EXPECT_EQ(state().document.board.padCount, 0);
    // An accidental New is one undo step away.
    form->undo();
    EXPECT_EQ(state().document.board.padCount, 1);
    // The pad brought back was discarded and is in no file, so the board counts as modified again.
    EXPECT_TRUE(form->isModified());
}

TEST_F(DocumentCommandsTest, OpenAsksAndIsUndoneAsOneStep) {
    BoardModel other;
    // Objects are numbered from 1, so two pads fill entries 1 and 2 and entry 0 is left alone.
    other.padCount = 2;
    other.pads[1] = {10, 10, 5};
    other.pads[2] = {20, 20, 5};
    SaveBoardFile(other, dir.file("other.trx"));
    placePadAt(100, 100);

    dialogs.saveChoices.push_back(SaveChoice::Cancel);
    form->openBoard();
    EXPECT_EQ(state().document.board.padCount, 1);

    dialogs.saveChoices.push_back(SaveChoice::Discard);
    dialogs.openAnswers.push_back(dir.file("other.trx"));
    form->openBoard();
    EXPECT_EQ(state().document.board.padCount, 2);
    EXPECT_FALSE(form->isModified());
    // The title carries the bare file name, although the board was opened by its full path.
    EXPECT_EQ(title(), QString::fromUtf8("other.trx[*] \u2014 Veltrona"));
    form->undo();
    EXPECT_EQ(state().document.board.padCount, 1);
    // The undo step covers the file name as well as the objects. NONAME.TRX is the name held for a
    // board without a file, which the title shows as "Untitled".
    EXPECT_EQ(state().document.fileName, "NONAME.TRX");
    EXPECT_TRUE(form->isModified());
}

TEST_F(DocumentCommandsTest, ClosingWithChangesAsksAndCancelKeepsTheWindow) {
    placePadAt(100, 100);
    dialogs.saveChoices.push_back(SaveChoice::Cancel);
    // QWidget::close() returns false when the close event is refused, which is how Cancel shows
    // here.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dialogs.questions.size(), 1);

    dialogs.saveChoices.push_back(SaveChoice::Discard);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(dialogs.questions.size(), 2);
}

TEST_F(DocumentCommandsTest, TheTitleShowsTheFileAndTheModifiedMark) {
    EXPECT_EQ(title(), QString::fromUtf8("Untitled[*] \u2014 Veltrona"));
    EXPECT_FALSE(form->isWindowModified());
    placePadAt(100, 100);
    EXPECT_TRUE(form->isWindowModified());
    dialogs.saveAnswers.push_back(dir.file("board one.trx"));
    form->saveBoard();
    EXPECT_EQ(title(), QString::fromUtf8("board one.trx[*] \u2014 Veltrona"));
    EXPECT_FALSE(form->isWindowModified());
    placePadAt(150, 100);
    EXPECT_TRUE(form->isWindowModified());
    // The modified state is measured against the saved board, not against whether edits were made
    // since: undoing back to the saved state clears it.
    form->undo();  // back to the saved board
    EXPECT_FALSE(form->isWindowModified());
}

// Ten files, b0 to b9, are opened in order. The newest stands first, so b9 down to b2 remain and
// b0 and b1 have dropped off.
TEST_F(DocumentCommandsTest, RecentFilesKeepTheLastEightAndDropMissingOnes) {
    QStringList written;
    for (int i = 0; i < 10; ++i) {
        const QString path = dir.file(QStringLiteral("b%1.trx").arg(i));
        SaveBoardFile(BoardModel{}, path);
        written << path;
        form->openBoard(path);
    }
    QStringList expected;
    for (int i = 9; i >= 2; --i) expected << written[i];
    EXPECT_EQ(ProgramSettings::recentFiles(), expected);
    EXPECT_EQ(windowControls(*form).recentMenu->actions().size(), 8);

    QFile::remove(written[5]);
    // Choosing a file that is gone reports it and takes its entry out, leaving b9, b8, b7, b6, b4,
    // b3 and b2.
    form->openRecentFile(written[5]);
    EXPECT_FALSE(ProgramSettings::recentFiles().contains(written[5]));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("no longer exists"));

    windowControls(*form).recentMenu->actions().at(1)->trigger();  // b8.trx, now the second newest
    EXPECT_EQ(state().document.fileName, written[8]);
    EXPECT_EQ(ProgramSettings::recentFiles().first(), written[8]);
}

// Qt reads a single "&" in an action's text as the mark of a short-cut letter, so a path has to be
// escaped for the menu yet opened unescaped.
TEST_F(DocumentCommandsTest, ARecentFileNameWithAnAmpersandIsShownAsItIs) {
    const QString path = dir.file(QStringLiteral("a&b.trx"));
    SaveBoardFile(BoardModel{}, path);
    form->openBoard(path);
    ASSERT_FALSE(windowControls(*form).recentMenu->actions().isEmpty());
    // With no icon text set, iconText() is derived from the action's text with the marks resolved,
    // so it gives what the user reads.
    QAction* newest = windowControls(*form).recentMenu->actions().first();
    // What the menu shows: the name itself, no letter taken as a short-cut key.
    EXPECT_EQ(newest->iconText(), path);
    newest->trigger();
    EXPECT_EQ(state().document.fileName, path);
}

class WheelTest : public DocumentCommandsTest {
protected:
    void wheel(QPoint at, int notches, Qt::KeyboardModifiers modifiers = {}) {
        // Qt counts 120 units of angle for one notch of an ordinary wheel, positive away from the
        // user. The pixel delta stays empty, as such a wheel reports none.
        QWheelEvent event(
            QPointF(at), QPointF(windowControls(*form).workSpaceArea->mapToGlobal(at)), QPoint(),
            QPoint(0, 120 * notches), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(windowControls(*form).workSpaceArea, &event);
    }
    // Uses the view as it is at the call, so calls before and after a zoom or scroll show how the
    // board moved under a fixed pixel.
    QPoint boardAt(QPoint pixel) {
        return {PixelToBoardX(state().view, pixel.x()), PixelToBoardY(state().view, pixel.y())};
    }
};

TEST_F(WheelTest, CtrlWheelZoomsKeepingTheBoardPointUnderThePointer) {
    const QPoint at(300, 200);
    // From the middle of the board, far from its edges, so the scroll range never stops it.
    form->zoomIn();
    form->zoomIn();
    windowControls(*form).horizontalScrollBar->setValue(50);
    windowControls(*form).verticalScrollBar->setValue(50);
    // One notch in, three out and two in add up to zero, so the zoom is tried above and below its
    // starting value in both directions.
    for (int notches : {1, -1, -1, -1, 1, 1}) {
        const int16_t before = state().view.zoom;
        const QPoint board = boardAt(at);
        wheel(at, notches, Qt::ControlModifier);
        EXPECT_NE(state().view.zoom, before) << notches;
        // Within one snapping step (2 board units): the origin stays on the snapping grid.
        EXPECT_LE(std::abs(boardAt(at).x() - board.x()), 2) << "zoom " << state().view.zoom;
        EXPECT_LE(std::abs(boardAt(at).y() - board.y()), 2) << "zoom " << state().view.zoom;
        EXPECT_EQ(shownWorkSpace(), freshWorkSpace()) << "zoom " << state().view.zoom;
    }
    // Near the top-left corner the range stops the view at its origin.
    windowControls(*form).horizontalScrollBar->setValue(0);
    windowControls(*form).verticalScrollBar->setValue(0);
    wheel(at, -1, Qt::ControlModifier);
    // Here the point under the pointer cannot be kept: that would need an origin beyond the
    // board's corner, so the limit wins.
    EXPECT_EQ(state().view.originX, 0);
    EXPECT_EQ(state().view.originY, 0);
}

TEST_F(WheelTest, WheelScrollsTwentyUnitsAndShiftScrollsSideways) {
    form->zoomIn();
    const QPoint at(200, 200);
    const QPoint start = boardAt(at);
    wheel(at, -2);  // down two notches
    EXPECT_EQ(boardAt(at) - start, QPoint(0, 2 * MainWindow::kWheelScrollUnits));
    wheel(at, -1, Qt::ShiftModifier);
    // Both distances are measured from the same start, so this also shows that the sideways scroll
    // left the vertical position alone.
    EXPECT_EQ(boardAt(at) - start, QPoint(MainWindow::kWheelScrollUnits, 2 * MainWindow::kWheelScrollUnits));
    // The scroll bars follow to their nearest position.
    wheel(at, -20);
    EXPECT_GT(windowControls(*form).verticalScrollBar->value(), 0);
    // Up past the top stops at the top.
    wheel(at, 50);
    EXPECT_EQ(state().view.originY, 0);
    EXPECT_EQ(windowControls(*form).verticalScrollBar->value(), 0);
    EXPECT_EQ(shownWorkSpace(), freshWorkSpace());
}

TEST_F(DocumentCommandsTest, DeleteCutsTheSelection) {
    placePadAt(200, 200);
    clickTool(windowControls(*form).selectButton);
    // The rectangle from 150 to 260 on both axes encloses the pad at (200, 200).
    dragThrough({QPoint(150, 150), QPoint(260, 260)});
    leaveOverBackground();
    ASSERT_EQ(state().document.board.padCount, 1);
    ASSERT_TRUE(state().document.board.isSelected(ObjectKind::Pad, 1));
    QTest::keyClick(form.get(), Qt::Key_Delete);
    EXPECT_EQ(state().document.board.padCount, 0);
    form->undo();
    EXPECT_EQ(state().document.board.padCount, 1);
}

}  // namespace
}  // namespace veltrona
