// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "model/BoardFile.h"
#include "printing/GerberExportDialog.h"
#include "settings/ProgramSettings.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/StartupFiles.h"
#include "app/MainWindow.h"

namespace veltrona {
namespace {

// Checks the export of a board to Gerber and drill files by working the export window's controls,
// then reading the written files, the result text and the remembered pad drill. The fixture holds
// a board of two pads and one track and points the settings at a temporary folder, so a drill size
// remembered in one test does not reach another. Exports go to a second temporary folder, where a
// listing shows just what was written. The last test stands apart from the fixture and opens
// boards by name through the main window.
class GerberExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingsDir.isValid());
        // The program's settings file goes to a folder of this test.
        oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsDir.path()));
        board.padCount = 2;
        // Pads and tracks are filled from index 1, so the last used index equals the count.
        board.pads[1] = BoardPad{20, 20, 5};
        board.pads[2] = BoardPad{60, 20, 2};  // 1.016 mm of copper: its hole is made smaller
        board.trackCount = 1;
        board.tracks[1] = TrackSegment{20, 20, 60, 20, 2};
    }
    // The environment belongs to the whole process; without this, later tests would look for
    // settings in a folder that is deleted with the fixture.
    void TearDown() override { qputenv("XDG_CONFIG_HOME", oldConfigHome); }

    QByteArray oldConfigHome;
    QTemporaryDir settingsDir;
    QTemporaryDir out;
    BoardModel board;
    ComponentLibrary library;
};

TEST_F(GerberExportDialogTest, ExportWritesTheFilesReportsThemAndRemembersThePadDrill) {
    {
        // The inner scope destroys this window before the second one is built, so the second must
        // get its drill size from the settings.
        GerberExportDialog dialog(board, library, 2, out.filePath("pcb.trx"));
        EXPECT_EQ(dialog.windowTitle(), "Gerber and drill files");
        EXPECT_EQ(QDir::fromNativeSeparators(dialog.folderEdit->text()), out.path());
        EXPECT_DOUBLE_EQ(dialog.padDrillSpin->value(), 0.8);
        dialog.padDrillSpin->setValue(0.9);
        dialog.copperSideBox->setCurrentIndex(1);
        dialog.show();
        QTest::mouseClick(dialog.exportButton, Qt::LeftButton);
        EXPECT_TRUE(dialog.resultLabel->text().startsWith(
            "Wrote pcb-copper.gbr, pcb-silkscreen.gbr, pcb-outline.gbr, pcb.drl to"))
            << dialog.resultLabel->text().toStdString();
        EXPECT_TRUE(dialog.resultLabel->text().contains("(2 holes); 1 pad holes made smaller"));
    }
    QFile drill(out.filePath("pcb.drl"));
    ASSERT_TRUE(drill.open(QIODevice::ReadOnly));
    const QByteArray drl = drill.readAll();
    // The first pad gets the 0.9 mm asked for. The second has 1.016 mm of copper and gets 0.716
    // mm, which leaves 0.300 mm across.
    EXPECT_TRUE(drl.contains("C0.900\n") && drl.contains("C0.716\n")) << drl.toStdString();
    QFile copper(out.filePath("pcb-copper.gbr"));
    ASSERT_TRUE(copper.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copper.readAll().contains("Copper,L1,Top"));

    GerberExportDialog again(board, library, 2, out.filePath("pcb.trx"));
    EXPECT_DOUBLE_EQ(again.padDrillSpin->value(), 0.9);
    EXPECT_DOUBLE_EQ(ProgramSettings::padDrillMm(), 0.9);
}

TEST_F(GerberExportDialogTest, AMissingFolderIsReportedAndNothingIsRemembered) {
    GerberExportDialog dialog(board, library, 2, out.filePath("pcb.trx"));
    dialog.folderEdit->setText(out.filePath("missing"));
    dialog.padDrillSpin->setValue(1.2);
    dialog.show();
    QTest::mouseClick(dialog.exportButton, Qt::LeftButton);
    EXPECT_TRUE(dialog.resultLabel->text().endsWith(": File not found."))
        << dialog.resultLabel->text().toStdString();
    // The 1.2 typed above must not be stored when the export fails, so the default of 0.8 still
    // stands.
    EXPECT_DOUBLE_EQ(ProgramSettings::padDrillMm(), 0.8);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

TEST(MainWindowOpenBoard, OpensTheNamedBoardOrReportsAsOpenDoes) {
    testing::ScopedWorkingDirectory dir;
    testing::writeStartupFiles(dir.path());
    testing::ScriptedDialogs dialogs;
    BoardModel saved;
    saved.padCount = 1;
    saved.pads[1] = BoardPad{30, 30, 4};
    SaveBoardFile(saved, dir.file("start.trx"));
    MainWindow form(&dialogs);
    form.start();
    form.openBoard(dir.file("start.trx"));
    EXPECT_EQ(form.state().document.board.padCount, 1);
    EXPECT_EQ(form.state().document.fileName, dir.file("start.trx"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    form.openBoard(dir.file("missing.trx"));
    EXPECT_EQ(dialogs.messages, QStringList{"File not found."});
    // A failed open leaves the board that was open before in place.
    EXPECT_EQ(form.state().document.fileName, dir.file("start.trx"));
}

}  // namespace
}  // namespace veltrona
