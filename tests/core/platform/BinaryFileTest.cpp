// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <string>

#include "core/support/TempFiles.h"
#include "platform/BinaryFile.h"

namespace veltrona {
namespace {

using namespace testing;  // the temporary-file helpers

// Checks the binary reader, the writer and the messages their errors carry, using real files in
// temporary folders and faults injected at chosen operations. The writer fills a temporary file,
// and commit() syncs, closes and renames it over the target, so the old contents stay whole up to
// the last step. writeWhole runs that path in one go. A FailNthFileOp takes effect while a
// ScopedFileFaults has it installed: it logs the operations and makes the chosen one fail with the
// given errno. Most checks then compare the error text, the bytes left in the target and the
// folder's listing.
void writeWhole(const QString& path, const QByteArray& bytes) {
    BinaryWriter writer(path);
    writer.write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    writer.commit();
}

// --- Messages -----------------------------------------------------------------------------

TEST(IoErrorMessage, MapsEachErrnoToItsMessage) {
    // Several errno values share one message. EIO and EPIPE have no text of their own and show
    // their number, 5 and 32 on Linux.
    const struct {
        int errnoValue;
        const char* message;
    } cases[] = {
        {ENOENT, "File not found"},
        {ENOTDIR, "File not found"},
        {EACCES, "File access denied"},
        {EPERM, "File access denied"},
        {EROFS, "File access denied"},
        {EISDIR, "File access denied"},
        {ENOSPC, "Disk full"},
        {EDQUOT, "Disk full"},
        {ENAMETOOLONG, "Invalid filename"},
        {EINVAL, "Invalid filename"},
        {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"},
        {ENODEV, "Invalid drive"},
        {ENXIO, "Invalid drive"},
        {ELOOP, "Too many symbolic links"},
        {EXDEV, "Cannot move a file to another disk"},
        {EEXIST, "File already exists"},
        {EBUSY, "File in use"},
        {ETXTBSY, "File in use"},
        {EFBIG, "File too large"},
        {ESTALE, "Stale file handle"},
        {EIO, "I/O error 5"},
        {EPIPE, "I/O error 32"},
    };
    for (const auto& c : cases) EXPECT_EQ(IoErrorMessage(c.errnoValue), c.message) << c.errnoValue;
}

TEST(IoErrorMessage, BoxTextEndsWithAFullStop) {
    const IoError error(IoErrorMessage(ENOENT));
    EXPECT_EQ(error.message(), QStringLiteral("File not found"));
    EXPECT_EQ(error.boxText(), QStringLiteral("File not found."));
}

// --- Reader -------------------------------------------------------------------------------

TEST(BinaryReader, ReadsExactCountsLittleEndian) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    // Low byte first: 34 12 is 0x1234 and FE FF is 0xFFFE, which is -2 as a signed value. With the
    // single byte 07 that makes 2 + 2 + 1 = 5 bytes read, leaving two.
    putFile(path, QByteArray::fromHex("3412FEFF07AABB"));
    BinaryReader reader(path);
    EXPECT_EQ(reader.size(), 7);
    EXPECT_EQ(reader.readI16(), 0x1234);
    EXPECT_EQ(reader.readI16(), -2);
    EXPECT_EQ(reader.readU8(), 7);
    EXPECT_EQ(reader.position(), 5);
    EXPECT_FALSE(reader.atEnd());
    unsigned char rest[2] = {};
    reader.read(rest, 2);
    EXPECT_EQ(rest[0], 0xAA);
    EXPECT_EQ(rest[1], 0xBB);
    EXPECT_TRUE(reader.atEnd());
    reader.close();
}

TEST(BinaryReader, ShortReadKeepsTheBytesPresentAndReportsTheEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    putFile(path, QByteArray::fromHex("1122"));
    BinaryReader reader(path);
    // Filled with a marker so that bytes the read never reached can be told from those it stored.
    unsigned char buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(ioErrorOf([&] { reader.read(buffer, 4); }), kReadBeyondEnd);
    EXPECT_EQ(buffer[0], 0x11);
    EXPECT_EQ(buffer[1], 0x22);
    EXPECT_EQ(buffer[2], 0xEE);
}

TEST(BinaryReader, ValueCutShortReplacesOnlyItsLowOrderBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    putFile(path, QByteArray::fromHex("112233"));
    BinaryReader reader(path);
    // The three bytes 11 22 33 replace DD CC BB from the low end up and the top byte AA stays,
    // giving 0xAA332211.
    int32_t value = static_cast<int32_t>(0xAABBCCDDu);
    EXPECT_EQ(ioErrorOf([&] { reader.readInto(value); }), kReadBeyondEnd);
    EXPECT_EQ(static_cast<uint32_t>(value), 0xAA332211u);
    // The reader now stands at the end, so not one byte arrives and the value keeps what it had.
    uint16_t untouched = 0x1234;
    EXPECT_EQ(ioErrorOf([&] { reader.readInto(untouched); }), kReadBeyondEnd);
    EXPECT_EQ(untouched, 0x1234);
}

TEST(BinaryReader, OpenFailuresCarryTheirMessages) {
    QTemporaryDir dir;
    putFile(dir.filePath("plain"), "x");
    // A path that runs through a plain file gives ENOTDIR and reads as not found. A name of 300
    // characters is over the 255-byte limit of the usual Linux file systems.
    const struct {
        QString path;
        std::string message;
    } cases[] = {
        {dir.filePath("missing.trx"), "File not found"},
        {dir.filePath("no-such-folder/a.trx"), "File not found"},
        {dir.filePath("plain/a.trx"), "File not found"},  // ENOTDIR
        {dir.path(), dir.path().toStdString() + " is a folder, not a regular file"},
        {QString(), "Invalid filename"},
        {dir.filePath(QString(300, QLatin1Char('n'))), "Invalid filename"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ioErrorOf([&] { BinaryReader reader(c.path); }), c.message)
            << c.path.toStdString();
    }
}

TEST(BinaryReader, InjectedFaultsFailTheChosenOperation) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    putFile(path, QByteArray(8, '\x01'));
    {
        // The file exists and could be opened, so the error can only come from the injected fault.
        FailNthFileOp faults(FileOp::OpenRead, 1, EMFILE);
        ScopedFileFaults installed(faults);
        EXPECT_EQ(ioErrorOf([&] { BinaryReader reader(path); }), "Too many open files");
    }
    {
        // Each readI16 is a Read operation of its own, so two values arrive and the third fails.
        // The log records the two bytes asked for even though none came.
        FailNthFileOp faults(FileOp::Read, 3, EIO);
        ScopedFileFaults installed(faults);
        BinaryReader reader(path);
        reader.readI16();
        reader.readI16();
        int16_t third = 77;
        EXPECT_EQ(ioErrorOf([&] { reader.readInto(third); }), "I/O error 5");
        EXPECT_EQ(third, 77);
        EXPECT_EQ(faults.log().back().bytes, 2u);
    }
    {
        FailNthFileOp faults(FileOp::Close, 1, EIO);
        ScopedFileFaults installed(faults);
        BinaryReader reader(path);
        // An explicit close() reports its failure to the caller like any other operation.
        EXPECT_EQ(ioErrorOf([&] { reader.close(); }), "I/O error 5");
    }
}

// --- Writer -------------------------------------------------------------------------------

TEST(BinaryWriter, CreatesAndReplacesWholeFilesLeavingNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    writeWhole(path, "first, longer contents");
    EXPECT_EQ(fileBytes(path), "first, longer contents");
    // The second text is shorter than the first, so writing over the old file in place without
    // cutting it would leave a tail behind.
    writeWhole(path, "second");
    EXPECT_EQ(fileBytes(path), "second");
    EXPECT_EQ(entries(dir.path()), QStringList{"out.bin"});
}

TEST(BinaryWriter, ReplacedFileKeepsItsPermissionBits) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    putFile(path, "old");
    // The target is replaced by a new file, so its mode survives only if it is copied over. 0640
    // is not what a new file usually gets.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    writeWhole(path, "new");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type, which st_mode holds along with the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(BinaryWriter, WritingThroughASymbolicLinkKeepsTheLink) {
    QTemporaryDir dir;
    const QString real = dir.filePath("real.bin");
    const QString link = dir.filePath("link.bin");
    putFile(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    // Renaming over the link would put a plain file in its place. The writer must first find the
    // file the link names and replace that one.
    writeWhole(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileBytes(real), "new");
}

TEST(BinaryWriter, UncommittedWriterLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    putFile(path, "old");
    {
        // The writer goes out of scope without commit(), which must drop its temporary file and
        // leave the target alone.
        BinaryWriter writer(path);
        writer.write("new!", 4);
    }
    EXPECT_EQ(fileBytes(path), "old");
    EXPECT_EQ(entries(dir.path()), QStringList{"out.bin"});
}

TEST(BinaryWriter, RefusesAMissingFolderAndTargetsThatAreNoPlainFile) {
    QTemporaryDir dir;
    // The refusals in this test come from the constructor, before a byte is written.
    EXPECT_EQ(ioErrorOf([&] { BinaryWriter writer(dir.filePath("none/out.bin")); }),
              "File not found");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    EXPECT_EQ(ioErrorOf([&] { BinaryWriter writer(dir.filePath("folder")); }),
              "File access denied");
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
    // Braces are needed here: with parentheses the line would declare a function instead of making
    // a writer.
    EXPECT_EQ(ioErrorOf([&] { BinaryWriter writer{QString()}; }), "Invalid filename");
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    EXPECT_EQ(ioErrorOf([&] { BinaryWriter writer(fifo); }), "File access denied");
    // No refusal left a temporary file, and the folder and the FIFO are still in place.
    EXPECT_EQ(entries(dir.path()), (QStringList{"fifo", "folder"}));
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

TEST(BinaryWriter, WriteProtectedTargetIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file; the fault seam covers this";
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    putFile(path, "old");
    // Only the file is protected. Its folder stays writable, so a rename over it would succeed,
    // and the refusal has to come from a check of the target itself.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    EXPECT_EQ(ioErrorOf([&] { writeWhole(path, "new"); }), "File access denied");
    EXPECT_EQ(fileBytes(path), "old");
}

TEST(BinaryWriter, TheSeamSeesEveryOperationInOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    // Made without a fault to inject, it only records.
    FailNthFileOp recorder;
    {
        ScopedFileFaults installed(recorder);
        BinaryWriter writer(path);
        writer.writeI16(1);
        writer.writeU8(2);
        writer.commit();
    }
    std::vector<FileOp> ops;
    for (const FileOperation& entry : recorder.log()) {
        ops.push_back(entry.op);
        EXPECT_EQ(entry.path, path);
    }
    // CopyPermissions is absent because the target does not exist yet and there is no mode to
    // keep. The two values written make two Write operations.
    EXPECT_EQ(ops,
              (std::vector<FileOp>{FileOp::CheckWritable, FileOp::CreateTemporary, FileOp::Write,
                                   FileOp::Write, FileOp::Sync, FileOp::Close, FileOp::Rename}));
    // Entry 2 is the first Write, that of the 16-bit value.
    EXPECT_EQ(recorder.log()[2].bytes, 2u);
}

TEST(BinaryWriter, EveryInjectedFailureLeavesTheOldFileByteForByte) {
    // Each row gives the operation, which occurrence of it fails, the errno and the expected
    // message. Together the rows fail before, during and after the writing, up to the final
    // rename.
    const InjectedFailure cases[] = {
        {FileOp::CheckWritable, 1, EACCES, "File access denied"},
        {FileOp::CreateTemporary, 1, EROFS, "File access denied"},
        {FileOp::Write, 1, ENOSPC, "Disk full"},
        {FileOp::Write, 3, EDQUOT, "Disk full"},
        {FileOp::Sync, 1, EIO, "I/O error 5"},
        {FileOp::Close, 1, ENOSPC, "Disk full"},
        {FileOp::CopyPermissions, 1, EPERM, "File access denied"},
        {FileOp::Rename, 1, EXDEV, "Cannot move a file to another disk"},
        {FileOp::Rename, 1, EACCES, "File access denied"},
    };
    const QByteArray old = QByteArray::fromHex("00FF10EF7F8001");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message + std::string(" at ") + std::to_string(static_cast<int>(c.op)));
        // A new folder for each case, so that a file left by one cannot spoil the listing of the
        // next.
        QTemporaryDir dir;
        const QString path = dir.filePath("out.bin");
        putFile(path, old);
        // Four separate writes, so that a third one exists to fail after two have gone through.
        // The target already exists, so CopyPermissions is reached as well.
        const auto writeFourWords = [&] {
            BinaryWriter writer(path);
            for (int i = 0; i < 4; ++i) writer.writeI16(static_cast<int16_t>(i));
            writer.commit();
        };
        EXPECT_EQ(ioErrorWith(c, writeFourWords), c.message);
        EXPECT_EQ(fileBytes(path), old);
        EXPECT_EQ(entries(dir.path()), QStringList{"out.bin"});
    }
}

TEST(ScopedFileFaults, InstallersNestAndEndWithTheirScope) {
    EXPECT_EQ(currentFileFaults(), nullptr);
    FailNthFileOp outer;
    FailNthFileOp inner;
    {
        ScopedFileFaults a(outer);
        EXPECT_EQ(currentFileFaults(), &outer);
        {
            ScopedFileFaults b(inner);
            EXPECT_EQ(currentFileFaults(), &inner);
        }
        // Leaving the inner scope brings back the outer installer and not an empty slot, so a
        // helper may install faults of its own inside a test that already has some.
        EXPECT_EQ(currentFileFaults(), &outer);
    }
    EXPECT_EQ(currentFileFaults(), nullptr);
}

}  // namespace
}  // namespace veltrona
