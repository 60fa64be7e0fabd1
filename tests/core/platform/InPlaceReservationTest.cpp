// SPDX-License-Identifier: GPL-3.0-or-later
// Writing in place (the folder refuses a new file, the file itself may be written) only into
// room reserved on the disk first: without the room, or where nothing can be reserved for a
// file that grows, the write fails and the old file keeps its bytes and its length.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "core/platform/SmallDisk.h"
#include "core/support/TempFiles.h"
#include "platform/BinaryFile.h"

namespace veltrona {
namespace {

using namespace testing;

/// `size` bytes that differ from those of any other `salt`.
QByteArray contents(int64_t size, char salt) {
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(salt + i % 251);
    return bytes;
}

ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

/// Writes `bytes` over `path` with the folder refusing the temporary (EACCES), so the writer
/// goes in place; returns the IoError's message or "<no error>".
std::string writeInPlace(const QString& path, const QByteArray& bytes, FileFaults* more = nullptr) {
    FailNthFileOp refuse(FileOp::CreateTemporary, 1, EACCES);
    struct Both final : FileFaults {
        FileFaults* first = nullptr;
        FileFaults* second = nullptr;
        int errorFor(const FileOperation& op) override {
            // Both see every operation, so a recording seam as `more` sees them all.
            const int e = first->errorFor(op);
            const int f = second != nullptr ? second->errorFor(op) : 0;
            return e != 0 ? e : f;
        }
    } both;
    both.first = &refuse;
    both.second = more;
    ScopedFileFaults installed(both);
    return ioErrorOf([&] {
        BinaryWriter writer(path);
        if (!writer.writesInPlace()) throw IoError("not written in place");
        writer.write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        writer.commit();
    });
}

TEST(InPlaceReservation, OnAFullDiskAGrowingFileFailsAndTheOldOneKeepsItsBytes) {
    constexpr int64_t kPage = SmallDisk::kPage;
    const struct {
        const char* what;
        int64_t oldSize;
        int64_t newSize;
        int64_t freeBytes;  ///< Left on the disk before the write.
        const char* message;
    } cases[] = {
        {"an export that grows far past the room", 12000, 40000, kPage, "Disk full"},
        {"a board that grows by more than the room", 5000, 12845, kPage, "Disk full"},
        {"a file on a disk without a free page", 100, 5000, 0, "Disk full"},
        {"growing within the room", 5000, 12000, 2 * kPage, "<no error>"},
        {"shrinking on a full disk", 12000, 3000, 0, "<no error>"},
        {"the same length on a full disk", 2 * kPage, 2 * kPage, 0, "<no error>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmallDisk disk(256 * 1024);
        if (!disk.mounted()) GTEST_SKIP() << disk.reason();
        const QString path = disk.file("board.trx");
        const QByteArray old = contents(c.oldSize, 'o');
        putFile(path, old);
        const ino_t inode = inodeOf(path);
        ASSERT_TRUE(disk.leaveFree(c.freeBytes));

        const QByteArray fresh = contents(c.newSize, 'n');
        EXPECT_EQ(writeInPlace(path, fresh), c.message);
        EXPECT_EQ(inodeOf(path), inode) << "the same file, in place";
        if (std::string(c.message) == "<no error>") {
            EXPECT_EQ(fileBytes(path), fresh);
        } else {
            const QByteArray now = fileBytes(path);
            EXPECT_EQ(now.size(), old.size()) << "the old length";
            EXPECT_TRUE(now == old) << "the old bytes";
            EXPECT_EQ(disk.freeBytes(), c.freeBytes) << "no room is left taken";
        }
        EXPECT_EQ(entries(disk.path()), (QStringList{"board.trx", "filler"}));
    }
}

TEST(InPlaceReservation, AFailedOrImpossibleReservationKeepsTheOldFile) {
    // The reservation's failures, injected: the cases above for a system that cannot mount a
    // small disk, and the file systems that reserve nothing (EOPNOTSUPP, ENOSYS), where a file
    // that grows is refused with the folder's message and one that does not is written.
    const struct {
        const char* what;
        int error;
        int64_t oldSize;
        int64_t newSize;
        const char* message;
    } cases[] = {
        {"a full disk", ENOSPC, 100, 5000, "Disk full"},
        {"an exhausted quota", EDQUOT, 100, 5000, "Disk full"},
        {"a file too large", EFBIG, 100, 5000, "File too large"},
        {"an input/output error", EIO, 100, 5000, "I/O error 5"},
        {"no reservation, growing", EOPNOTSUPP, 100, 101, "File access denied"},
        {"no reservation call, growing", ENOSYS, 100, 5000, "File access denied"},
        {"no reservation, shrinking", EOPNOTSUPP, 5000, 100, "<no error>"},
        {"no reservation, the same length", EOPNOTSUPP, 100, 100, "<no error>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("board.trx");
        const QByteArray old = contents(c.oldSize, 'o');
        putFile(path, old);
        const QByteArray fresh = contents(c.newSize, 'n');
        FailNthFileOp reserve(FileOp::Reserve, 1, c.error);
        EXPECT_EQ(writeInPlace(path, fresh, &reserve), c.message);
        EXPECT_TRUE(reserve.fired());
        EXPECT_TRUE(fileBytes(path) == (std::string(c.message) == "<no error>" ? fresh : old));
        EXPECT_EQ(entries(dir.path()), QStringList{"board.trx"});
    }
}

TEST(InPlaceReservation, TheRoomIsReservedBeforeAByteIsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("board.trx");
    putFile(path, "old");
    FailNthFileOp recorder;
    EXPECT_EQ(writeInPlace(path, "new and longer", &recorder), "<no error>");
    std::vector<FileOp> ops;
    for (const FileOperation& entry : recorder.log()) ops.push_back(entry.op);
    EXPECT_EQ(ops, (std::vector<FileOp>{FileOp::CheckWritable, FileOp::CreateTemporary,
                                        FileOp::OpenInPlace, FileOp::Write, FileOp::Reserve,
                                        FileOp::Sync, FileOp::Close}));
    EXPECT_EQ(fileBytes(path), "new and longer");
}

}  // namespace
}  // namespace veltrona
