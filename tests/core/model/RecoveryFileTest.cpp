// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <unistd.h>
#include <QTemporaryDir>
#include <memory>

#include "core/support/TempFiles.h"
#include "fuzz/BoardEquality.h"
#include "model/BoardFile.h"
#include "model/RecoveryFile.h"
#include "platform/FileName.h"
#include "platform/ProgramFile.h"

namespace veltrona {
namespace {

using namespace testing;

// Exercises recovery copies of a board: written, read back, refused when damaged or not a regular
// file, and taken over once the editor that wrote them is gone. A copy is a board file followed by
// a trailer with the original name and the time. RecoveryFile works on one given path, while
// OwnRecoveryCopy picks a name in a folder and holds a lock for as long as its editor lives.
// TakeAbandonedCopies collects the copies that nobody holds and keeps them locked in its result.
// someBoard makes small boards whose salt ends up in tracks[2].x1, which tells the tests whose
// write they read back.
std::unique_ptr<BoardModel> someBoard(int16_t salt) {
    auto board = std::make_unique<BoardModel>();
    // The salt also moves the right edge: salt 1 gives 301. The cast is needed because the sum is
    // an int, which braces do not narrow to int16_t.
    board->boardRect = BoardRect{1, 2, int16_t(300 + salt), 200};
    board->trackCount = 2;
    board->tracks[1] = TrackSegment{10, 20, 30, 40, 5};
    board->tracks[2] = TrackSegment{salt, 1, 2, 3, 4};
    board->textCount = 1;
    board->texts[1] = BoardText{5, 6, "R1", "DejaVu Sans", 10, 0};
    board->viaCount = 1;
    board->vias[1] = BoardVia{7, 8, 9, 3};
    return board;
}

TEST(RecoveryFile, WritesReadsBackAndRemovesTheCopyWithItsNameAndTime) {
    QTemporaryDir dir;
    const RecoveryFile recovery(dir.filePath("config/veltrona/recovery.trx"));  // folder made when missing
    // Before the first write a missing copy is an ordinary answer: read() gives an empty optional
    // and raises no error.
    EXPECT_FALSE(recovery.exists());
    EXPECT_FALSE(recovery.read().has_value());

    const auto board = someBoard(1);
    // The odd 123 milliseconds show that the time is not rounded to whole seconds.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1718800000123, Qt::UTC);
    // The byte FF is not valid UTF-8, so the name survives only if it is carried as raw bytes. The
    // space after it also ends the hex escape, which would otherwise swallow following hex digits.
    const QString original = FileNameFromBytes("/home/u/bad\xFF name.trx");
    recovery.write(*board, original, when);
    ASSERT_TRUE(recovery.exists());

    const std::optional<RecoveredBoard> back = recovery.read();
    ASSERT_TRUE(back.has_value());
    auto expected = std::make_unique<BoardModel>();
    // The plain loader accepts the same file despite the trailer behind the board. Both sides of
    // the comparison have then been through the file format.
    LoadBoardFile(*expected, recovery.path());  // the board part is a board file
    EXPECT_TRUE(fuzz::sameBoard(*back->board, *expected));
    EXPECT_EQ(back->board->trackCount, 2);
    EXPECT_EQ(back->board->tracks[2].x1, 1);
    EXPECT_EQ(back->board->texts[1].text, "R1");
    EXPECT_EQ(back->board->boardRect, board->boardRect);
    EXPECT_EQ(FileNameBytes(back->originalName), QByteArray("/home/u/bad\xFF name.trx"));
    EXPECT_EQ(back->writtenAt, when);

    // A newer copy replaces the older one whole; a board never saved has no name.
    const auto newer = someBoard(2);
    recovery.write(*newer, QString(), when.addSecs(60));
    const std::optional<RecoveredBoard> again = recovery.read();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->board->tracks[2].x1, 2);
    EXPECT_TRUE(again->originalName.isEmpty());
    EXPECT_EQ(again->writtenAt, when.addSecs(60));
    // Listing the folder shows that neither write left a temporary file behind.
    EXPECT_EQ(entries(dir.filePath("config/veltrona")), QStringList{"recovery.trx"});

    recovery.remove();
    EXPECT_FALSE(recovery.exists());
    EXPECT_FALSE(recovery.read().has_value());
    recovery.remove();  // none is no error
}

TEST(RecoveryFile, ADamagedCopyIsReportedNotRestored) {
    QTemporaryDir dir;
    const RecoveryFile recovery(dir.filePath("recovery.trx"));
    recovery.write(*someBoard(1), QStringLiteral("a.trx"));
    const QByteArray whole = fileBytes(recovery.path());
    // Each case spoils a good copy in one place: the trailer's end, the whole trailer, the stored
    // name length or the board itself.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut inside the trailer", whole.left(whole.size() - 3)},
        {"no trailer: a plain board file", whole.left(static_cast<qsizetype>(
                                               BoardFileLength(*someBoard(1))))},
        {"a name length that does not fit", [&] {
             QByteArray b = whole;
             // The twelfth byte from the end belongs to the name length. Raising it by one makes
             // the trailer claim a longer name than the one stored.
             b[b.size() - 12] = char(b[b.size() - 12] + 1);
             return b;
         }()},
        {"cut inside the board", whole.left(30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        putFile(recovery.path(), c.bytes);
        const std::string message = ioErrorOf([&] { (void)recovery.read(); });
        // Where the reading stops differs from case to case, so the loop asks only for some error.
        // The exact text is checked once, after the loop.
        EXPECT_NE(message, "<no error>");
    }
    putFile(recovery.path(), whole.left(whole.size() - 3));
    EXPECT_EQ(ioErrorOf([&] { (void)recovery.read(); }), "The recovery copy is damaged");
}

TEST(RecoveryFile, AFailedWriteKeepsTheOlderCopy) {
    QTemporaryDir dir;
    const RecoveryFile recovery(dir.filePath("recovery.trx"));
    recovery.write(*someBoard(1), QStringLiteral("old.trx"));
    const QByteArray old = fileBytes(recovery.path());
    // The fifth write fails, when part of the new copy has already been written. The older copy
    // must still be whole, with no temporary beside it.
    EXPECT_EQ(ioErrorWith({FileOp::Write, 5, ENOSPC, "Disk full"},
                          [&] { recovery.write(*someBoard(2), QStringLiteral("new.trx")); }),
              "Disk full");
    EXPECT_EQ(fileBytes(recovery.path()), old);
    EXPECT_EQ(entries(dir.path()), QStringList{"recovery.trx"});
    // A FIFO in its place is refused at once, like every file the program reads.
    QFile::remove(recovery.path());
    // A plain open of a FIFO for reading waits until somebody writes to it, so without a check
    // beforehand this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(recovery.path()).constData(), 0600), 0);
    EXPECT_EQ(ioErrorOf([&] { (void)recovery.read(); }),
              recovery.path().toStdString() + " is a FIFO, not a regular file");
}

TEST(RecoveryFile, AnOversizedOrLinkedCopyIsNeitherReadNorWrittenThrough) {
    QTemporaryDir dir;
    // A sparse file far larger than any copy: refused by its size, before a byte is read.
    const RecoveryFile huge(dir.filePath("recovery-1-1.trx"));
    // The shift is done in 64 bits, as 8 << 30 does not fit in an int. The result is 8 GiB.
    putSparseFile(huge.path(), qint64{8} << 30);  // no disk used
    EXPECT_EQ(ioErrorOf([&] { (void)huge.read(); }),
              huge.path().toStdString() + " is larger than " +
                  SizeLimitText(MaxRecoveryCopyBytes()).toStdString());
    // A copy at the largest size a board can have is still read.
    auto full = std::make_unique<BoardModel>();
    // Only the counts are raised; the entries keep their default values, since the size of the
    // file is what matters here.
    full->trackCount = kMaxTracks;
    full->padCount = kMaxPads;
    const RecoveryFile large(dir.filePath("recovery-1-2.trx"));
    // The longest path that leaves room for its ending null within PATH_MAX bytes, one byte for
    // each character.
    large.write(*full, QString(PATH_MAX - 1, QLatin1Char('n')));
    EXPECT_LE(QFileInfo(large.path()).size(), MaxRecoveryCopyBytes());
    EXPECT_TRUE(large.read().has_value());

    // A link at the copy's name: the file it names is never replaced, nor read as a copy.
    const QString precious = dir.filePath("precious.trx");
    SaveBoardFile(*someBoard(1), precious);
    const QByteArray before = fileBytes(precious);
    const RecoveryFile linked(dir.filePath("recovery.trx"));
    ASSERT_TRUE(QFile::link(precious, linked.path()));
    // The check must look at the link itself. BinaryWriter follows links to their target, which
    // here would replace a file the user never offered as a copy.
    EXPECT_EQ(ioErrorOf([&] { linked.write(*someBoard(2), QString()); }),
              linked.path().toStdString() + " is a symbolic link, not a regular file");
    EXPECT_EQ(ioErrorOf([&] { (void)linked.read(); }),
              linked.path().toStdString() + " is a symbolic link, not a regular file");
    EXPECT_EQ(fileBytes(precious), before);
    EXPECT_TRUE(QFileInfo(linked.path()).isSymLink());
}

TEST(RecoveryCopies, EachEditorHasItsOwnCopyAndOnlyCopiesOfEditorsThatAreGoneAreTaken) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("veltrona");
    // Held by pointer so that reset() can end each editor at a chosen moment.
    auto first = std::make_unique<OwnRecoveryCopy>(folder);
    auto second = std::make_unique<OwnRecoveryCopy>(folder);
    EXPECT_TRUE(first->path().isEmpty()) << "no name before the first write";
    // The fixed times decide the order later: a.trx is written again at 3000 ms and so comes
    // before b.trx at 2000 ms.
    first->write(*someBoard(1), QStringLiteral("/boards/a.trx"),
                 QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC));
    second->write(*someBoard(2), QStringLiteral("/boards/b.trx"),
                  QDateTime::fromMSecsSinceEpoch(2000, Qt::UTC));
    EXPECT_NE(first->path(), second->path());
    // Both editors run in this one process, so the process id alone cannot keep their names apart;
    // the part after it must.
    EXPECT_TRUE(QFileInfo(first->path()).fileName().startsWith(
        QStringLiteral("recovery-%1-").arg(::getpid())));

    // Both editors run: nothing is taken, nothing set aside.
    AbandonedCopies none = TakeAbandonedCopies(folder);
    EXPECT_TRUE(none.copies.empty());
    EXPECT_TRUE(none.problems.isEmpty());

    // One removes its copy (a Save): the other's stays.
    const QString firstPath = first->path();
    first->remove();
    EXPECT_FALSE(QFileInfo::exists(firstPath));
    EXPECT_FALSE(QFileInfo::exists(RecoveryLock::lockPathOf(firstPath)));
    EXPECT_TRUE(second->exists());
    first->write(*someBoard(3), QStringLiteral("/boards/a.trx"),
                 QDateTime::fromMSecsSinceEpoch(3000, Qt::UTC));

    // Both end without removing their copies, as after a crash: each is taken, newest first,
    // and held: a second look finds neither while the first holds them.
    first.reset();
    second.reset();
    AbandonedCopies taken = TakeAbandonedCopies(folder);
    ASSERT_EQ(taken.copies.size(), 2u);
    EXPECT_EQ(taken.copies[0].content.originalName, QStringLiteral("/boards/a.trx"));
    EXPECT_EQ(taken.copies[0].content.board->tracks[2].x1, 3);
    EXPECT_EQ(taken.copies[1].content.originalName, QStringLiteral("/boards/b.trx"));
    // This second result is empty because taken still holds both locks, not because the files are
    // gone.
    EXPECT_TRUE(TakeAbandonedCopies(folder).copies.empty());

    // Adopted by a new editor, a copy is its own: removed with it, lock and all.
    OwnRecoveryCopy adopter(folder);
    // Copied out before the move below, after which the entry in taken no longer stands for the
    // copy.
    const QString adopted = taken.copies[0].file.path();
    // The lock moves along with the copy, so at no moment could another editor take it.
    adopter.adopt(std::move(taken.copies[0]));
    EXPECT_EQ(adopter.path(), adopted);
    adopter.write(*someBoard(4), QStringLiteral("/boards/a.trx"));
    EXPECT_EQ(adopter.read()->board->tracks[2].x1, 4);
    adopter.remove();
    // Lets go of b.trx, which is still locked through taken. Without this the next look would find
    // nothing, as the one before the adoption did.
    taken.copies.clear();
    AbandonedCopies left = TakeAbandonedCopies(folder);
    ASSERT_EQ(left.copies.size(), 1u);
    EXPECT_EQ(left.copies[0].content.originalName, QStringLiteral("/boards/b.trx"));
    EXPECT_FALSE(QFileInfo::exists(adopted));
    EXPECT_FALSE(QFileInfo::exists(RecoveryLock::lockPathOf(adopted)));
}

TEST(RecoveryCopies, ACopyThatCannotBeReadIsSetAsideAndALinkIsLeftAlone) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Written through a plain RecoveryFile, so no editor holds it and it counts as abandoned.
    RecoveryFile(dir.filePath("recovery-7-1.trx")).write(*someBoard(1), QStringLiteral("good.trx"));
    putFile(dir.filePath("recovery-7-2.trx"), QByteArray("not a copy"));
    putSparseFile(dir.filePath("recovery-7-3.trx"), qint64{100} << 30);  // no disk used
    const QString precious = dir.filePath("precious.trx");
    SaveBoardFile(*someBoard(2), precious);
    const QByteArray before = fileBytes(precious);
    // The name without numbers is looked at as well, so a link there has to be noticed.
    ASSERT_TRUE(QFile::link(precious, dir.filePath("recovery.trx")));

    const AbandonedCopies found = TakeAbandonedCopies(folder);
    ASSERT_EQ(found.copies.size(), 1u);
    EXPECT_EQ(found.copies[0].content.originalName, QStringLiteral("good.trx"));
    // The problems come in a fixed order: the two numbered files first, then the link. The good
    // copy adds none.
    ASSERT_EQ(found.problems.size(), 3);
    EXPECT_TRUE(found.problems[0].contains("recovery-7-2.trx cannot be read")) << found.problems[0].toStdString();
    EXPECT_TRUE(found.problems[1].contains("recovery-7-3.trx is larger than " +
                                           SizeLimitText(MaxRecoveryCopyBytes())));
    EXPECT_TRUE(found.problems[1].endsWith("set aside as " + dir.filePath("recovery-7-3.trx.bad") + "."));
    EXPECT_TRUE(found.problems[2].contains("recovery.trx is a symbolic link"));
    // Setting aside renames the file by adding .bad. The link is only reported: it keeps its name,
    // and the file behind it keeps its bytes.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("recovery-7-2.trx.bad")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("recovery-7-3.trx.bad")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("recovery-7-3.trx")));
    EXPECT_TRUE(QFileInfo(dir.filePath("recovery.trx")).isSymLink());
    EXPECT_EQ(fileBytes(precious), before);
}

}  // namespace
}  // namespace veltrona
