// The recovery copy of unsaved work on the real main window: written while there are
// unsaved changes, offered at the next start and when its board is opened, removed by Save
// and a clean exit, and written when the program is told to end.
#include <QCloseEvent>
#include <QFile>
#include <csignal>

#include "model/BoardFile.h"
#include "ui/editing/EditingWindow.h"

namespace veltrona {
namespace {

using testing::EditingWindowTest;

class RecoveryCopyTest : public EditingWindowTest {
protected:
    void placePadAt(int x, int y) {
        clickTool(form->padButton);
        clickAt(x, y);
    }
    /// A second window started as the program starts after a crash.
    std::unique_ptr<MainWindow> startAgain() {
        auto again = std::make_unique<MainWindow>(&dialogs);
        again->start();
        return again;
    }
    bool copyExists() { return form->recoveryFile().exists(); }
};

TEST_F(RecoveryCopyTest, UnsavedChangesAreOfferedBackAtTheNextStart) {
    EXPECT_FALSE(form->writeRecoveryCopyIfChanged()) << "nothing to keep before a change";
    placePadAt(200, 200);
    placePadAt(260, 200);
    ASSERT_TRUE(form->writeRecoveryCopyIfChanged());
    EXPECT_FALSE(form->writeRecoveryCopyIfChanged()) << "no second copy without a change";
    const auto expected = std::make_unique<BoardModel>(state().document.board);

    // The next start offers it; Restore brings the board back, unsaved.
    dialogs.restoreAnswers = {true};
    auto again = startAgain();
    ASSERT_EQ(dialogs.restoreQuestions.size(), 1);
    EXPECT_TRUE(dialogs.restoreQuestions[0].startsWith("Unsaved changes to Untitled were kept from "))
        << dialogs.restoreQuestions[0].toStdString();
    EXPECT_TRUE(SameContent(again->state().document.board, *expected));
    EXPECT_TRUE(again->isWindowModified());
    EXPECT_EQ(again->state().document.fileName, kUnnamedBoardFile);
    again->undo();  // the restore is a step of its own
    EXPECT_EQ(again->state().document.board.padCount, 0);
    again->redo();

    // Closing the question keeps the copy for later; Discard removes it.
    dialogs.restoreAnswers = {std::nullopt};
    startAgain();
    EXPECT_TRUE(copyExists());
    dialogs.restoreAnswers = {false};
    auto third = startAgain();
    EXPECT_FALSE(copyExists());
    EXPECT_EQ(third->state().document.board.padCount, 0);
    EXPECT_EQ(dialogs.restoreQuestions.size(), 3);
}

TEST_F(RecoveryCopyTest, SaveAndACleanExitRemoveTheCopy) {
    const QString path = dir.file("kept.trx");
    placePadAt(200, 200);
    ASSERT_TRUE(form->writeRecoveryCopyIfChanged());
    dialogs.saveAnswers = {path};
    form->saveBoard();
    EXPECT_FALSE(copyExists()) << "Save";

    placePadAt(260, 200);
    ASSERT_TRUE(form->writeRecoveryCopyIfChanged()) << "a new change after the save";
    dialogs.saveChoices = {SaveChoice::Cancel};
    form->close();
    EXPECT_TRUE(copyExists()) << "a cancelled close keeps working and keeps the copy";
    dialogs.saveChoices = {SaveChoice::Discard};
    form->close();
    EXPECT_FALSE(copyExists()) << "a clean exit";
}

TEST_F(RecoveryCopyTest, OpeningTheBoardOfTheCopyOffersItOnlyForThatBoard) {
    const QString mine = dir.file("mine.trx");
    const QString other = dir.file("other.trx");
    SaveBoardFile(BoardModel{}, mine);
    SaveBoardFile(BoardModel{}, other);
    form->openBoard(mine);
    placePadAt(200, 200);
    ASSERT_TRUE(form->writeRecoveryCopyIfChanged());
    const auto edited = std::make_unique<BoardModel>(state().document.board);

    // The program ended without saving (the copy stays); later the user opens boards.
    auto again = std::make_unique<MainWindow>(&dialogs);
    dialogs.restoreAnswers = {std::nullopt};  // at start: not now
    again->start();
    again->openBoard(other);
    EXPECT_EQ(dialogs.restoreQuestions.size(), 1) << "not offered for another board";
    dialogs.restoreAnswers = {true};
    again->openBoard(mine);
    ASSERT_EQ(dialogs.restoreQuestions.size(), 2);
    EXPECT_TRUE(dialogs.restoreQuestions[1].startsWith("Unsaved changes to mine.trx were kept from "));
    EXPECT_TRUE(SameContent(again->state().document.board, *edited));
    EXPECT_EQ(again->state().document.fileName, mine);
    EXPECT_TRUE(again->isWindowModified());
}

TEST_F(RecoveryCopyTest, TheTimerWritesTheCopyWhileThereAreUnsavedChanges) {
    form->setRecoveryInterval(std::chrono::milliseconds(20));
    QTest::qWait(100);
    EXPECT_FALSE(copyExists()) << "no changes, no copy";
    placePadAt(200, 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return copyExists(); }, 5000));
    const std::optional<RecoveredBoard> copy = form->recoveryFile().read();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(SameContent(*copy->board, state().document.board));
}

TEST_F(RecoveryCopyTest, TerminationSignalsWriteTheCopyAndEndTheProgram) {
    // In a child process (forked: it keeps this window and its folders), which the signal ends.
    GTEST_FLAG_SET(death_test_style, "fast");
    placePadAt(200, 200);
    for (int signal : {SIGTERM, SIGHUP}) {
        ASSERT_FALSE(copyExists());
        EXPECT_EXIT(
            {
                form->handleTerminationSignals();
                std::raise(signal);
                QTest::qWait(5000);  // the event loop takes the signal from its pipe
                std::_Exit(0);
            },
            ::testing::KilledBySignal(signal), "");
        ASSERT_TRUE(copyExists()) << signal;
        const std::optional<RecoveredBoard> copy = form->recoveryFile().read();
        ASSERT_TRUE(copy);
        EXPECT_TRUE(SameContent(*copy->board, state().document.board));
        form->recoveryFile().remove();
    }
}

}  // namespace
}  // namespace veltrona
