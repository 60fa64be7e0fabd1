// SPDX-License-Identifier: GPL-3.0-or-later
// Sets of files written all or none: every file whole under its name, or, after a failure at
// any step, every name as it was (the old files the same files, with the same bytes) and no
// temporary left.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>

#include "core/support/TempFiles.h"
#include "platform/BinaryFile.h"
#include "platform/FileSet.h"

namespace veltrona {
namespace {

using namespace testing;

ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

/// Passes to `inner` only the operations on the file whose name ends in `suffix`.
class FaultsForOneFile final : public FileFaults {
public:
    FaultsForOneFile(FileFaults& inner, QString suffix)
        : inner_(inner), suffix_(std::move(suffix)) {}
    int errorFor(const FileOperation& operation) override {
        return operation.path.endsWith(suffix_) ? inner_.errorFor(operation) : 0;
    }

private:
    FileFaults& inner_;
    QString suffix_;
};

/// Fails an operation when either of two seams fails it.
class EitherFaults final : public FileFaults {
public:
    EitherFaults(FileFaults& first, FileFaults& second) : first_(first), second_(second) {}
    int errorFor(const FileOperation& operation) override {
        const int error = first_.errorFor(operation);
        return error != 0 ? error : second_.errorFor(operation);
    }

private:
    FileFaults& first_;
    FileFaults& second_;
};

/// Four files in a folder: two replace old files (one of them through a symbolic link), two
/// are new.
class FileSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        putFile(dir.filePath("a.gbr"), "old a");
        putFile(dir.filePath("real-c.drl"), "old c");
        ASSERT_TRUE(QFile::link("real-c.drl", dir.filePath("c.drl")));
        ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("a.gbr")).constData(), 0640), 0);
        before = entries(dir.path());
        inodeA = inodeOf(dir.filePath("a.gbr"));
        inodeC = inodeOf(dir.filePath("real-c.drl"));
        for (const char* name : {"a.gbr", "b.gbr", "c.drl", "d.gbr"}) {
            set.push_back({dir.filePath(name), QByteArray("new ") + name});
        }
    }

    /// Every name as it was: the old files are the same files with their bytes, and nothing
    /// else is in the folder.
    void expectUnchanged() {
        EXPECT_EQ(entries(dir.path()), before);
        EXPECT_EQ(fileBytes(dir.filePath("a.gbr")), "old a");
        EXPECT_EQ(fileBytes(dir.filePath("real-c.drl")), "old c");
        EXPECT_EQ(inodeOf(dir.filePath("a.gbr")), inodeA) << "the old file itself is back";
        EXPECT_EQ(inodeOf(dir.filePath("real-c.drl")), inodeC);
        EXPECT_TRUE(QFileInfo(dir.filePath("c.drl")).isSymLink());
    }

    void expectWritten() {
        for (const FileInSet& file : set) EXPECT_EQ(fileBytes(file.path), file.bytes);
        EXPECT_EQ(entries(dir.path()),
                  (QStringList{"a.gbr", "b.gbr", "c.drl", "d.gbr", "real-c.drl"}));
        EXPECT_TRUE(QFileInfo(dir.filePath("c.drl")).isSymLink()) << "the link stays a link";
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("a.gbr")).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << "the replaced file's permission bits";
    }

    QTemporaryDir dir;
    QStringList before;
    ino_t inodeA = 0;
    ino_t inodeC = 0;
    std::vector<FileInSet> set;
};

TEST_F(FileSetTest, WritesEveryFileWholeAndLeavesNoTemporary) {
    WriteFileSet(set);
    expectWritten();
}

TEST_F(FileSetTest, AFailureAtAnyStepOfAnyFileChangesNoName) {
    // The steps of a writer that can fail, and how many of each the set takes (one per file,
    // the permission bits only for the two files replaced).
    const struct {
        FileOp op;
        int count;
        int errnoValue;
        const char* message;
    } steps[] = {
        {FileOp::CheckWritable, 4, EACCES, "File access denied"},
        {FileOp::CreateTemporary, 4, ENOSPC, "Disk full"},
        {FileOp::CopyPermissions, 2, EPERM, "File access denied"},
        {FileOp::Write, 4, ENOSPC, "Disk full"},
        {FileOp::Sync, 4, EIO, "I/O error 5"},
        {FileOp::Close, 4, EDQUOT, "Disk full"},
        {FileOp::Rename, 4, EIO, "I/O error 5"},
    };
    for (const auto& step : steps) {
        for (int nth = 1; nth <= step.count; ++nth) {
            SCOPED_TRACE(std::to_string(static_cast<int>(step.op)) + " #" + std::to_string(nth));
            EXPECT_EQ(ioErrorWith({step.op, nth, step.errnoValue, step.message},
                                  [&] { WriteFileSet(set); }),
                      step.message);
            expectUnchanged();
        }
    }
    // The seam saw each step as counted: none more for a set than the table says.
    FailNthFileOp recorder;
    {
        ScopedFileFaults installed(recorder);
        WriteFileSet(set);
    }
    for (const auto& step : steps) EXPECT_EQ(recorder.countOf(step.op), step.count);
    // Every file is ready on the disk before the first name changes.
    std::vector<FileOp> ops;
    for (const FileOperation& entry : recorder.log()) ops.push_back(entry.op);
    const auto firstRename = std::find(ops.begin(), ops.end(), FileOp::Rename);
    EXPECT_EQ(std::count(ops.begin(), firstRename, FileOp::Close), 4);
    expectWritten();
}

TEST_F(FileSetTest, AFileWhoseFolderRefusesNewFilesIsWrittenInPlaceAfterTheRenames) {
    // b.gbr exists and may be written, but its temporary is refused.
    putFile(dir.filePath("b.gbr"), "old b, longer than the new");
    before = entries(dir.path());
    const ino_t inodeB = inodeOf(dir.filePath("b.gbr"));
    {
        FailNthFileOp refuse(FileOp::CreateTemporary, 1, EACCES);
        FaultsForOneFile onB(refuse, "b.gbr");
        ScopedFileFaults installed(onB);
        WriteFileSet(set);
        EXPECT_TRUE(refuse.fired());
    }
    expectWritten();
    EXPECT_EQ(inodeOf(dir.filePath("b.gbr")), inodeB) << "written in place";

    // A rename failing after the in-place file is ready: the in-place write has not happened.
    putFile(dir.filePath("a.gbr"), "old a");
    putFile(dir.filePath("real-c.drl"), "old c");
    putFile(dir.filePath("b.gbr"), "old b, longer than the new");
    ASSERT_TRUE(QFile::remove(dir.filePath("d.gbr")));
    inodeA = inodeOf(dir.filePath("a.gbr"));
    inodeC = inodeOf(dir.filePath("real-c.drl"));
    const struct {
        const char* what;
        FileOp op;
        const char* file;
        int errnoValue;
        const char* message;
    } cases[] = {
        {"the last rename fails", FileOp::Rename, "d.gbr", EIO, "I/O error 5"},
        {"no room for the in-place file", FileOp::Reserve, "b.gbr", ENOSPC, "Disk full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FailNthFileOp refuse(FileOp::CreateTemporary, 1, EACCES);
        FaultsForOneFile onB(refuse, "b.gbr");
        FailNthFileOp failing(c.op, 1, c.errnoValue);
        FaultsForOneFile onFile(failing, c.file);
        EitherFaults both(onB, onFile);
        {
            ScopedFileFaults installed(both);
            EXPECT_EQ(ioErrorOf([&] { WriteFileSet(set); }), c.message);
        }
        EXPECT_TRUE(failing.fired());
        expectUnchanged();
        EXPECT_EQ(fileBytes(dir.filePath("b.gbr")), "old b, longer than the new");
    }
}

TEST_F(FileSetTest, TwoNamesOfOneFileAreRefusedBeforeAnythingIsWritten) {
    set.push_back({dir.filePath("real-c.drl"), "again"});  // what c.drl's link names
    EXPECT_THROW(WriteFileSet(set), std::logic_error);
    expectUnchanged();
}

}  // namespace
}  // namespace veltrona
