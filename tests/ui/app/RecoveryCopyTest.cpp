// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copies of unsaved work on the real main window: each editor writes its own a
// moment after a change, the copies of editors that are gone are offered at the next start
// (with the board named on the command line) and when their board is opened, Save and a
// clean exit remove only the editor's own copy, and the termination signals write it.
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "core/support/TempFiles.h"
#include "model/BoardFile.h"
#include "platform/ProgramFile.h"
#include "ui/editing/EditingWindow.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using testing::EditingWindowTest;
using testing::fileBytes;
using testing::putSparseFile;

class RecoveryCopyTest : public EditingWindowTest {
protected:
    void SetUp() override {
        EditingWindowTest::SetUp();
        // Copies an earlier test of this process left were offered (and discarded) at the
        // start: each test counts its own questions.
        dialogs.restoreQuestions.clear();
    }
    void placePadAt(int x, int y) {
        clickTool(windowControls(*form).padButton);
        clickAt(x, y);
    }
    /// A second window started as the program starts after a crash, with `board` named on
    /// its command line.
    std::unique_ptr<MainWindow> startAgain(const QString& board = {}) {
        auto again = std::make_unique<MainWindow>(&dialogs);
        again->start(board);
        return again;
    }
    QString folder() { return form ? form->recoveryCopy().folder() : folder_; }
    /// The copies of editors that are gone, as a start would find them (and lets them go).
    std::vector<AbandonedCopy> abandoned() { return TakeAbandonedCopies(folder()).copies; }
    /// The editor ends without a clean exit, as when it is killed: its copy stays.
    void killEditor() {
        folder_ = form->recoveryCopy().folder();
        form.reset();
    }
    int16_t padsOnDisk(const QString& path) {
        auto board = std::make_unique<BoardModel>();
        LoadBoardFile(*board, path);
        return board->padCount;
    }

    QString folder_;
};

TEST_F(RecoveryCopyTest, UnsavedChangesAreOfferedBackAtTheNextStart) {
    EXPECT_FALSE(form->writeRecoveryCopyIfChanged()) << "nothing to keep before a change";
    placePadAt(200, 200);
    placePadAt(260, 200);
    ASSERT_TRUE(form->writeRecoveryCopyIfChanged());
    EXPECT_FALSE(form->writeRecoveryCopyIfChanged()) << "no second copy without a change";
    const auto expected = std::make_unique<BoardModel>(state().document.board);

    // While its editor runs, a copy is not another editor's to offer.
    startAgain();
    EXPECT_TRUE(dialogs.restoreQuestions.isEmpty());

    // The next start offers it; Restore brings the board back, unsaved.
    killEditor();
    dialogs.restoreAnswers = {true};
    auto again = startAgain();
    ASSERT_EQ(dialogs.restoreQuestions.size(), 1);
    EXPECT_TRUE(dialogs.restoreQuestions[0].startsWith("Unsaved changes to Untitled were kept from "))
        << dialogs.restoreQuestions[0].toStdString();
    EXPECT_TRUE(SameContent(again->state().document.board, *expected));
    EXPECT_TRUE(again->isWindowModified());
    EXPECT_EQ(again->state().document.fileName, kUnnamedBoardFile);
    EXPECT_TRUE(again->recoveryCopy().exists()) << "the restoring editor keeps the copy as its own";
    again->undo();  // the restore is a step of its own
    EXPECT_EQ(again->state().document.board.padCount, 0);
    again->redo();
    ASSERT_TRUE(again->writeRecoveryCopyIfChanged());

    // Later (or closing the question) keeps the copy for another time; Discard removes it.
    again.reset();
    dialogs.restoreAnswers = {std::nullopt};
    startAgain();
    EXPECT_EQ(abandoned().size(), 1u);
    dialogs.restoreAnswers = {false};
    auto third = startAgain();
    EXPECT_TRUE(abandoned().empty());
    EXPECT_EQ(third->state().document.board.padCount, 0);
    EXPECT_EQ(dialogs.restoreQuestions.size(), 3);
}

TEST_F(RecoveryCopyTest, TheBoardNamedAtStartGetsItsKeptChangesPutOnIt) {
    // An editor opened b1.trx (empty on disk), placed pads and was killed.
    const QString b1 = dir.file("b1.trx");
    SaveBoardFile(BoardModel{}, b1);
    for (const auto& [answer, what] : {std::pair{std::optional<bool>{true}, "Restore"},
                                       std::pair{std::optional<bool>{false}, "Discard"},
                                       std::pair{std::optional<bool>{}, "Later"}}) {
        SCOPED_TRACE(what);
        if (!form) form = startAgain();
        ASSERT_TRUE(form->openBoard(b1));
        for (int i = 0; i < 7; ++i) placePadAt(100 + 30 * i, 200);
        ASSERT_TRUE(form->writeRecoveryCopyIfChanged());
        killEditor();

        dialogs.restoreQuestions.clear();
        dialogs.restoreAnswers = {answer};
        form = startAgain(b1);
        // One question, naming the board; never asked a second time.
        ASSERT_EQ(dialogs.restoreQuestions.size(), 1);
        EXPECT_TRUE(dialogs.restoreQuestions[0].startsWith("Unsaved changes to b1.trx were kept from "));
        EXPECT_EQ(form->state().document.fileName, b1);
        if (answer == std::optional<bool>{true}) {
            EXPECT_EQ(form->state().document.board.padCount, 7);
            EXPECT_TRUE(form->isWindowModified());
            EXPECT_EQ(form->windowTitle(), "b1.trx[*] \u2014 Veltrona");
            // On the screen too: the pads are drawn, and the screen is the picture.
            QApplication::processEvents();
            EXPECT_EQ(workSpacePixel(103, 200), resolved(form->state().settings.colors.padColor));
            expectScreenTrue("restored");
            form->undo();  // back to the board as it is on disk
            EXPECT_EQ(form->state().document.board.padCount, 0);
            form->redo();
            form->saveBoard();
            EXPECT_EQ(padsOnDisk(b1), 7) << "the restored pads are in the next save";
            EXPECT_FALSE(form->isWindowModified());
            EXPECT_TRUE(abandoned().empty());
            EXPECT_FALSE(form->recoveryCopy().exists());
            SaveBoardFile(BoardModel{}, b1);  // the next case starts from the empty board
        } else {
            EXPECT_EQ(form->state().document.board.padCount, 0);
            EXPECT_FALSE(form->isWindowModified());
            EXPECT_EQ(abandoned().size(), answer.has_value() ? 0u : 1u);
        }
        // Opening the board again asks only about a copy that was kept (Later); this time
        // the empty answer list discards it, so the next case starts without a copy.
        dialogs.restoreQuestions.clear();
        form->openBoard(b1);
        EXPECT_EQ(dialogs.restoreQuestions.size(), answer.has_value() ? 0 : 1);
        EXPECT_TRUE(abandoned().empty());
    }
}

TEST_F(RecoveryCopyTest, ACopyOfAnotherBoardIsOfferedOnItsOwnBeforeTheNamedBoard) {
    const QString one = dir.file("one.trx");
    SaveBoardFile(BoardModel{}, one);
    placePadAt(200, 200);  // an untitled board
    ASSERT_TRUE(form->writeRecoveryCopyIfChanged());
    killEditor();

    // Later: the named board opens as it is on disk and the copy stays.
    dialogs.restoreAnswers = {std::nullopt};
    form = startAgain(one);
    ASSERT_EQ(dialogs.restoreQuestions.size(), 1);
    EXPECT_TRUE(dialogs.restoreQuestions[0].startsWith("Unsaved changes to Untitled were kept from "));
    EXPECT_EQ(form->state().document.fileName, one);
    EXPECT_FALSE(form->isWindowModified());
    ASSERT_EQ(abandoned().size(), 1u);

    // Restore: that board instead of the named one, unsaved, so leaving asks first.
    form.reset();
    dialogs.restoreAnswers = {true};
    form = startAgain(one);
    EXPECT_EQ(form->state().document.fileName, kUnnamedBoardFile);
    EXPECT_EQ(form->state().document.board.padCount, 1);
    EXPECT_TRUE(form->isWindowModified());
    dialogs.saveChoices = {SaveChoice::Cancel};
    form->close();
    EXPECT_EQ(dialogs.questions, QStringList{"Save changes to Untitled?"});
    EXPECT_TRUE(form->recoveryCopy().exists()) << "nothing is removed without an answer";
}

TEST_F(RecoveryCopyTest, SaveAndACleanExitRemoveOnlyTheEditorsOwnCopy) {
    // Another editor's copy, held by it.
    OwnRecoveryCopy otherEditor(folder());
    otherEditor.write(BoardModel{}, dir.file("other.trx"));

    const QString path = dir.file("kept.trx");
    placePadAt(200, 200);
    ASSERT_TRUE(form->writeRecoveryCopyIfChanged());
    dialogs.saveAnswers = {path};
    form->saveBoard();
    EXPECT_FALSE(form->recoveryCopy().exists()) << "Save";
    EXPECT_TRUE(otherEditor.exists());

    placePadAt(260, 200);
    ASSERT_TRUE(form->writeRecoveryCopyIfChanged()) << "a new change after the save";
    dialogs.saveChoices = {SaveChoice::Cancel};
    form->close();
    EXPECT_TRUE(form->recoveryCopy().exists()) << "a cancelled close keeps working and keeps the copy";
    dialogs.saveChoices = {SaveChoice::Discard};
    form->close();
    EXPECT_FALSE(form->recoveryCopy().exists()) << "a clean exit";
    EXPECT_TRUE(otherEditor.exists());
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
    killEditor();
    dialogs.restoreAnswers = {std::nullopt};  // at start: not now
    auto again = startAgain();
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

TEST_F(RecoveryCopyTest, TheCopyIsWrittenAMomentAfterAChangeAndWhileEditingGoesOn) {
    // Shortly after the last change.
    form->setRecoveryDelays(std::chrono::milliseconds(50), std::chrono::seconds(60));
    QTest::qWait(100);
    EXPECT_FALSE(form->recoveryCopy().exists()) << "no changes, no copy";
    placePadAt(200, 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->recoveryCopy().exists(); }, 5000));
    std::optional<RecoveredBoard> copy = form->recoveryCopy().read();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(SameContent(*copy->board, state().document.board));

    // Changes that never pause: the copy is still written, by the longest delay.
    form->setRecoveryDelays(std::chrono::seconds(60), std::chrono::milliseconds(200));
    bool written = false;
    for (int i = 0; i < 40 && !written; ++i) {
        placePadAt(100 + 10 * i, 250);
        QTest::qWait(30);
        copy = form->recoveryCopy().read();
        written = copy && copy->board->padCount > 1;
    }
    EXPECT_TRUE(written) << "no copy while the changes went on";
}

TEST_F(RecoveryCopyTest, TwoEditorsKilledAtOnceBothHaveTheirWorkOffered) {
    // Each editor is a process of its own, forked with the window as it is; each writes its
    // copy and is then killed with SIGKILL.
    form->setRecoveryDelays(std::chrono::hours(1), std::chrono::hours(1));
    const QString a = dir.file("a.trx");
    const QString b = dir.file("b.trx");
    SaveBoardFile(BoardModel{}, a);
    SaveBoardFile(BoardModel{}, b);
    std::vector<pid_t> editors;
    for (const auto& [board, pads] : {std::pair{a, 5}, std::pair{b, 8}}) {
        ASSERT_TRUE(form->openBoard(board));
        for (int i = 0; i < pads; ++i) placePadAt(100 + 30 * i, 200);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            const char ok = form->writeRecoveryCopyIfChanged() ? 'y' : 'n';
            [[maybe_unused]] const ssize_t n = ::write(ready[1], &ok, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char ok = 0;
        ASSERT_EQ(::read(ready[0], &ok, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(ok, 'y');
        editors.push_back(pid);
        QTest::qWait(20);  // the second copy is the newer one
    }
    for (const pid_t pid : editors) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
    }
    killEditor();

    dialogs.restoreAnswers = {std::nullopt, true};
    form = startAgain();
    ASSERT_EQ(dialogs.restoreQuestions.size(), 2) << "each editor's work, newest first";
    EXPECT_TRUE(dialogs.restoreQuestions[0].startsWith("Unsaved changes to b.trx were kept from "));
    EXPECT_TRUE(dialogs.restoreQuestions[1].startsWith("Unsaved changes to a.trx were kept from "));
    EXPECT_EQ(form->state().document.fileName, a);
    EXPECT_EQ(form->state().document.board.padCount, 5);
    // The restoring editor's Save removes its own copy only: b's work is still kept.
    form->saveBoard();
    const std::vector<AbandonedCopy> left = abandoned();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].content.originalName, b);
    EXPECT_EQ(left[0].content.board->padCount, 8);
}

TEST_F(RecoveryCopyTest, AHugeOrLinkedCopyIsReportedAndTheWindowStarts) {
    // A sparse 8 GB file among the copies (it costs no disk), and a link at the old single
    // copy's name pointing at a board of the user's.
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString huge = QDir(folder()).filePath("recovery-1-1.trx");
    putSparseFile(huge, qint64{8} << 30);  // no disk used
    const QString precious = dir.file("precious.trx");
    SaveBoardFile(BoardModel{}, precious);
    const QByteArray before = fileBytes(precious);
    const QString link = QDir(folder()).filePath("recovery.trx");
    ASSERT_TRUE(QFile::link(precious, link));

    dialogs.messages.clear();
    form = startAgain();
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[0],
              QStringLiteral("The recovery copy %1 cannot be read: %1 is larger than %2. It was "
                             "set aside as %1.bad.")
                  .arg(huge, SizeLimitText(MaxRecoveryCopyBytes())));
    EXPECT_EQ(dialogs.messages[1],
              QStringLiteral("The recovery copy %1 is a symbolic link; it is left as it is and not "
                             "read.")
                  .arg(link));
    EXPECT_TRUE(dialogs.restoreQuestions.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(huge));
    EXPECT_TRUE(QFileInfo::exists(huge + ".bad"));
    // The editor's own copy goes elsewhere: the link and the board it names stay as they are.
    placePadAt(200, 200);
    ASSERT_TRUE(form->writeRecoveryCopyIfChanged());
    EXPECT_NE(form->recoveryCopy().path(), link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileBytes(precious), before);
}

TEST_F(RecoveryCopyTest, TerminationSignalsWriteTheCopyAndEndTheProgram) {
    // In a child process (forked: it keeps this window and its folders), which the signal ends.
    GTEST_FLAG_SET(death_test_style, "fast");
    form->setRecoveryDelays(std::chrono::hours(1), std::chrono::hours(1));
    placePadAt(200, 200);
    for (int signal : {SIGTERM, SIGHUP}) {
        ASSERT_TRUE(abandoned().empty());
        EXPECT_EXIT(
            {
                form->handleTerminationSignals();
                std::raise(signal);
                QTest::qWait(5000);  // the event loop takes the signal from its pipe
                std::_Exit(0);
            },
            ::testing::KilledBySignal(signal), "");
        std::vector<AbandonedCopy> copies = abandoned();
        ASSERT_EQ(copies.size(), 1u) << signal;
        EXPECT_TRUE(SameContent(*copies[0].content.board, state().document.board));
        copies[0].file.remove();
        copies[0].lock->removeAndRelease();
    }
}

}  // namespace
}  // namespace veltrona
