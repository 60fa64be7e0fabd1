// SPDX-License-Identifier: GPL-3.0-or-later
// The printing commands on their own: a controller over an editor state, a plain window and
// scripted dialogs, without the main window around them.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "app/EditorState.h"
#include "app/PrintingController.h"
#include "platform/BinaryFile.h"
#include "platform/SameFile.h"
#include "printing/PrintSetupDialog.h"
#include "ui/printing/ModalAnswer.h"
#include "ui/printing/RecordingPrinter.h"
#include "ui/support/ScriptedDialogs.h"

namespace veltrona {
namespace {

using testing::answerModal;
using testing::RecordingPrinter;

// Runs the controller against a real editor state, with scripted dialogs standing in for the user
// and a recording printer for the printer service. Each test gets a fresh fixture: SetUp installs
// the printer, the test queues its answers, calls one command, then checks the messages, the files
// in the working directory and the redraw count.
class PrintingControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.setDefaults();
        printer = std::make_shared<RecordingPrinter>();
        printer->installed = {"Alpha"};
        // Indexes the installed list, so 0 makes "Alpha" the default.
        printer->defaultIndex = 0;
        controller.setPrinterService(printer);
    }

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    testing::ScopedWorkingDirectory dir;
    testing::ScriptedDialogs dialogs;
    EditorState state;
    QWidget window;
    int redraws = 0;
    std::shared_ptr<RecordingPrinter> printer;
    // Stays last: members are built in declaration order, and this initializer takes references to
    // state, dialogs and window, and calls path(), which reads dir.
    PrintingController controller{state, dialogs, window, path("settings.ini"),
                                  [this] { ++redraws; }};
};

TEST_F(PrintingControllerTest, TheServiceSetIsTheOneItPrintsWith) {
    EXPECT_EQ(&controller.printer(), printer.get());
}

// Only an accepted Print setup counts as a board resolution the user chose.
TEST_F(PrintingControllerTest, PrintSetupMarksTheResolutionChosenOnlyWhenAccepted) {
    struct Case {
        const char* name;
        bool accept;
    };
    for (const Case& c : {Case{"OK", true}, Case{"Cancel", false}}) {
        SCOPED_TRACE(c.name);
        // Clears the mark left by the OK pass, so the Cancel pass cannot see a stale true.
        controller.forgetBoardResolutionChoice();
        // Set up before the dialog is opened, so that the click is ready when editPrintSetup()
        // shows it.
        answerModal<PrintSetupDialog>([&c](PrintSetupDialog& w) {
            QTest::mouseClick(c.accept ? w.okButton : w.cancelButton, Qt::LeftButton);
        });
        controller.editPrintSetup();
        EXPECT_EQ(controller.boardResolutionChosen(), c.accept);
    }
    controller.forgetBoardResolutionChoice();
    EXPECT_FALSE(controller.boardResolutionChosen());
}

TEST_F(PrintingControllerTest, AnExportWritesTheChosenFileThenRedrawsTheWorkSpace) {
    dialogs.saveAnswers = {path("art.png")};
    controller.exportArtwork(ArtworkFormat::Png);
    EXPECT_EQ(dialogs.lastSuffix, "png");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    // QImage is null for a missing or undecodable file, so this asks for a readable picture, not
    // just a file.
    EXPECT_FALSE(QImage(path("art.png")).isNull());
    EXPECT_EQ(redraws, 1);
}

TEST_F(PrintingControllerTest, ACancelledExportWritesAndRedrawsNothing) {
    // No save answer is queued, which plays the cancel; the suffix check shows that the dialog was
    // still asked.
    controller.exportArtwork(ArtworkFormat::Svg);
    EXPECT_EQ(dialogs.lastSuffix, "svg");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(redraws, 0);
}

TEST_F(PrintingControllerTest, AnExportOverTheBoardFileIsRefusedAndLeavesTheFile) {
    const QString board = path("board.pcb");
    {
        // The inner scope closes the file, flushing its five bytes to disk before the export runs.
        QFile file(board);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("board");
    }
    // The same path is both the open document and the save answer, which is the clash to be
    // refused.
    state.document.fileName = board;
    dialogs.saveAnswers = {board};
    controller.exportArtwork(ArtworkFormat::Pdf);
    EXPECT_EQ(dialogs.messages, QStringList{IoError(kExportOverwritesBoard).boxText()});
    QFile file(board);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("board"));
    EXPECT_EQ(redraws, 0);
}

}  // namespace
}  // namespace veltrona
