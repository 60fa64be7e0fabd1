/*
 * Takes the recovery copy through its life in temporary folders: write, look up, read and remove,
 * then damaged bytes and failed writes. A copy is a plain board file followed by a trailer with
 * the board's name and time, so LoadBoardFile can read the same path and the tests can damage
 * either part by cutting at a byte position. An absent copy reads as no value, while a damaged one
 * is an error.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "core/support/TempFiles.h"
#include "fuzz/BoardEquality.h"
#include "model/BoardFile.h"
#include "model/RecoveryFile.h"
#include "platform/FileName.h"

namespace veltrona {
namespace {

using namespace testing;

// The salt goes into the third value of the board's rectangle and into x1 of track 2, so boards
// with different salts can be told apart after reading back. Records are filled from index 1,
// which makes each count also the last index in use.
std::unique_ptr<BoardModel> someBoard(int16_t salt) {
    auto board = std::make_unique<BoardModel>();
    board->boardRect = BoardRect{1, 2, int16_t(300 + salt), 200};
    board->trackCount = 2;
    board->tracks[1] = TrackRec{10, 20, 30, 40, 5};
    board->tracks[2] = TrackRec{salt, 1, 2, 3, 4};
    board->textCount = 1;
    board->texts[1] = TextRec{5, 6, "R1", "DejaVu Sans", 10, 0};
    board->viaCount = 1;
    board->vias[1] = ViaRec{7, 8, 9, 3};
    return board;
}

TEST(RecoveryFile, WritesReadsBackAndRemovesTheCopyWithItsNameAndTime) {
    QTemporaryDir dir;
    const RecoveryFile recovery(dir.filePath("config/veltrona"));  // made when missing
    EXPECT_FALSE(recovery.exists());
    EXPECT_FALSE(recovery.read().has_value());

    const auto board = someBoard(1);
    // The odd 123 milliseconds would be lost if the time were kept in whole seconds, and the
    // comparison of writtenAt would then fail.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1718800000123, Qt::UTC);
    // The byte FF never occurs in valid UTF-8, so the name comes back equal only if its raw bytes
    // are kept.
    const QString original = FileNameFromBytes("/home/u/bad\xFF name.trx");
    recovery.write(*board, original, when);
    ASSERT_TRUE(recovery.exists());

    const std::optional<RecoveredBoard> back = recovery.read();
    ASSERT_TRUE(back.has_value());
    auto expected = std::make_unique<BoardModel>();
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
    // The listing also shows that replacing the copy left no temporary file beside it.
    EXPECT_EQ(entries(dir.filePath("config/veltrona")), QStringList{"recovery.trx"});

    recovery.remove();
    EXPECT_FALSE(recovery.exists());
    EXPECT_FALSE(recovery.read().has_value());
    recovery.remove();  // none is no error
}

TEST(RecoveryFile, ADamagedCopyIsReportedNotRestored) {
    QTemporaryDir dir;
    const RecoveryFile recovery(dir.path());
    recovery.write(*someBoard(1), QStringLiteral("a.trx"));
    const QByteArray whole = fileBytes(recovery.path());
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut inside the trailer", whole.left(whole.size() - 3)},
        {"no trailer: a plain board file", whole.left(static_cast<qsizetype>(
                                               BoardFileLength(*someBoard(1))))},
        {"a name length that does not fit", [&] {
             // Raises one byte of the stored name length, 12 bytes from the end. The file keeps
             // its size, so a check of the size alone would not notice.
             QByteArray b = whole;
             b[b.size() - 12] = char(b[b.size() - 12] + 1);
             return b;
         }()},
        {"cut inside the board", whole.left(30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        putFile(recovery.path(), c.bytes);
        const std::string message = ioErrorOf([&] { (void)recovery.read(); });
        EXPECT_NE(message, "<no error>");
    }
    putFile(recovery.path(), whole.left(whole.size() - 3));
    EXPECT_EQ(ioErrorOf([&] { (void)recovery.read(); }), "The recovery copy is damaged");
}

TEST(RecoveryFile, AFailedWriteKeepsTheOlderCopy) {
    QTemporaryDir dir;
    const RecoveryFile recovery(dir.path());
    recovery.write(*someBoard(1), QStringLiteral("old.trx"));
    const QByteArray old = fileBytes(recovery.path());
    // The fifth write fails, when part of the new copy has already gone out; the older copy must
    // not have been touched by then.
    EXPECT_EQ(ioErrorWith({FileOp::Write, 5, ENOSPC, "Disk full"},
                          [&] { recovery.write(*someBoard(2), QStringLiteral("new.trx")); }),
              "Disk full");
    EXPECT_EQ(fileBytes(recovery.path()), old);
    EXPECT_EQ(entries(dir.path()), QStringList{"recovery.trx"});
    // A FIFO in its place is refused at once, like every file the program reads.
    QFile::remove(recovery.path());
    // Opening a FIFO for reading normally waits for a writer, so without the refusal this test
    // would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(recovery.path()).constData(), 0600), 0);
    EXPECT_EQ(ioErrorOf([&] { (void)recovery.read(); }),
              recovery.path().toStdString() + " is a FIFO, not a regular file");
}

}  // namespace
}  // namespace veltrona
