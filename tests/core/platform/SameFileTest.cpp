// SPDX-License-Identifier: GPL-3.0-or-later
// Whether two names lead to one file, and the export's refusal to write over its own board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/support/TempFiles.h"
#include "platform/SameFile.h"

namespace veltrona {
namespace {

using namespace testing;

// Relative names in the table are looked up from the working directory, so the test moves into the
// temporary folder first. Every kind of name is checked there: plain, with dot segments, symbolic,
// hard-linked, missing, empty and a folder's.
TEST(SameFile, NamesOfOneFileAndNamesOfOthers) {
    QTemporaryDir dir;
    const QString board = dir.filePath("same.trx");
    putFile(board, "board");
    putFile(dir.filePath("copy.trx"), "board");  // the same bytes, another file
    ASSERT_TRUE(QFile::link(board, dir.filePath("alias.png")));
    ASSERT_TRUE(QFile::link("alias.png", dir.filePath("alias2.png")));  // a chain, relative
    // A hard link is a second name of the same inode, with no link to resolve. Comparing resolved
    // paths alone would take the two names for different files.
    ASSERT_EQ(::link(QFile::encodeName(board).constData(),
                     QFile::encodeName(dir.filePath("hard.png")).constData()),
              0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    // The link and the name it points to both lead nowhere, so the table expects false although
    // they would end at the same path.
    ASSERT_TRUE(QFile::link(dir.filePath("missing.trx"), dir.filePath("dangling.png")));
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"same.trx", "same.trx", true},
        {"./same.trx", "same.trx", true},
        {"sub/../same.trx", "same.trx", true},
        {"alias.png", "same.trx", true},
        {"alias2.png", "same.trx", true},
        {"hard.png", "same.trx", true},
        {"same.trx", "hard.png", true},
        {"copy.trx", "same.trx", false},
        {"new.png", "same.trx", false},
        {"dangling.png", "missing.trx", false},
        {"", "same.trx", false},
        {"same.trx", "", false},
        {"", "", false},
        {"sub", "same.trx", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " and " + c.b);
        EXPECT_EQ(IsSameFile(c.a, c.b), c.same);
        // Either name may be absolute.
        if (*c.a != 0) {
            // An empty name joined to the folder would become a path of the folder itself, which
            // is another case, so empty names are left out here.
            EXPECT_EQ(IsSameFile(dir.filePath(c.a), c.b), c.same);
        }
    }
    // The working directory belongs to the whole process, and this one is deleted with `dir`.
    // Later tests need the old one back.
    QDir::setCurrent(old);
}

TEST(SameFile, AnExportOverItsBoardIsRefusedWithTheMessage) {
    QTemporaryDir dir;
    const QString board = dir.filePath("same.trx");
    putFile(board, "board");
    ASSERT_TRUE(QFile::link(board, dir.filePath("alias.png")));
    EXPECT_EQ(ioErrorOf([&] { RefuseExportOverBoard(board, board); }),
              "The export would overwrite its own board file");
    EXPECT_EQ(ioErrorOf([&] { RefuseExportOverBoard(dir.filePath("alias.png"), board); }),
              "The export would overwrite its own board file");
    // This target does not exist yet, so it cannot be the board.
    EXPECT_EQ(ioErrorOf([&] { RefuseExportOverBoard(dir.filePath("out.png"), board); }),
              "<no error>");
    // A board never saved has no file to overwrite.
    EXPECT_EQ(ioErrorOf([&] { RefuseExportOverBoard(board, QString()); }), "<no error>");
    // Neither the refused nor the allowed calls touch the board's contents.
    EXPECT_EQ(fileBytes(board), "board");
}

}  // namespace
}  // namespace veltrona
