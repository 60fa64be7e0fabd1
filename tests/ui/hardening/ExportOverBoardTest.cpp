// SPDX-License-Identifier: GPL-3.0-or-later
// "File" ▸ "Export" never writes over the board it is made from: the file chosen for a PDF,
// SVG or PNG that is the open board's file (by its name, a link or a hard link) is refused
// with a message, and the board file keeps its bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QFile>

#include "model/BoardFile.h"
#include "ui/hardening/HardeningSupport.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using namespace veltrona::testing;

TEST(ExportOverBoard, TheOpenBoardsFileIsRefusedAsTheTarget) {
    MainWindowHarness h;
    MainWindow& form = h.start();
    fillSmallBoard(h.state().document.board, 1);
    const QString board = h.dir.file("board.trx");
    h.dialogs.saveAnswers = {board};
    windowControls(form).saveAsAction->trigger();
    ASSERT_TRUE(h.dialogs.messages.isEmpty()) << h.dialogs.messages.join('|').toStdString();
    ASSERT_EQ(h.state().document.fileName, board);
    ASSERT_TRUE(QFile::link(board, h.dir.file("alias.png")));
    ASSERT_EQ(::link(QFile::encodeName(board).constData(),
                     QFile::encodeName(h.dir.file("hard.svg")).constData()),
              0);
    ASSERT_TRUE(QDir(h.dir.path()).mkdir("sub"));
    const QByteArray bytes = readBytes(board);
    const QStringList entries = folderEntries(h.dir.path());

    const struct {
        QAction* action;
        QString chosen;
    } cases[] = {
        {windowControls(form).exportPngAction, board},
        {windowControls(form).exportPdfAction, board},
        {windowControls(form).exportSvgAction, h.dir.file("hard.svg")},
        {windowControls(form).exportPngAction, h.dir.file("alias.png")},
        {windowControls(form).exportPngAction, h.dir.file("sub/../board.trx")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action->objectName().toStdString() + " to " + c.chosen.toStdString());
        h.dialogs.messages.clear();
        h.dialogs.saveAnswers = {c.chosen};
        c.action->trigger();
        EXPECT_EQ(h.dialogs.messages,
                  QStringList{"The export would overwrite its own board file."});
        EXPECT_EQ(readBytes(board), bytes);
        EXPECT_EQ(folderEntries(h.dir.path()), entries);
    }

    // Another file is exported as always.
    h.dialogs.messages.clear();
    h.dialogs.saveAnswers = {h.dir.file("board.png")};
    windowControls(form).exportPngAction->trigger();
    EXPECT_TRUE(h.dialogs.messages.isEmpty()) << h.dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(QFile::exists(h.dir.file("board.png")));
    EXPECT_EQ(readBytes(board), bytes);
}

}  // namespace
}  // namespace veltrona
