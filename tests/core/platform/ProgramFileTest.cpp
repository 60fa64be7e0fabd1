// SPDX-License-Identifier: GPL-3.0-or-later
// The look at a file of the program's own before it is read, and the move of what does not
// belong at its name.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "core/platform/FifoWatchdog.h"
#include "core/support/TempFiles.h"
#include "platform/BinaryFile.h"
#include "platform/ProgramFile.h"

namespace veltrona {
namespace {

using testing::FifoWatchdog;
using testing::fileBytes;
using testing::putFile;

// The byte limit most checks here use. It is inclusive: a file of 16 bytes fits and one of 17 is
// too large, and both sides of that edge are tested.
constexpr int64_t kLimit = 16;

/// Binds a Unix socket at `path`; the descriptor stays open for the test's run.
bool makeSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a small fixed array, and the zeroed address supplies the terminating NUL only
    // while the name is strictly shorter than it. A longer temporary path returns false, which the
    // caller's ASSERT_TRUE reports as a failed setup.
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    return fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

// symlink stores the target as text without looking it up, so a link to a name that does not exist
// is made just as well; the dangling case depends on this.
bool makeLink(const QString& target, const QString& link) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// The mode of the name itself, with a link not followed. 0 stands for a failed lstat, and it
// cannot be mistaken for an entry because every file type sets bits in st_mode.
unsigned lstatMode(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return 0;
    return static_cast<unsigned>(info.st_mode);
}

TEST(CheckSmallRegularFile, TellsWhatIsAtTheNameWithoutOpeningOrFollowingIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray sixteen("0123456789abcdef");
    struct Case {
        const char* name;
        // Puts the entry at the given path and returns whether that worked, so a setup that fails
        // is not taken for a verdict of the check.
        std::function<bool(const QString&)> make;
        FileFound found;
        const char* problemAfterName;  ///< what follows "PATH" in the message; "" for none
        QByteArray contents;
    };
    const Case cases[] = {
        {"missing.ini", [](const QString&) { return true; }, FileFound::Nothing, "", {}},
        {"empty.ini", [](const QString& p) { putFile(p, {}); return true; },
         FileFound::SmallRegular, "", {}},
        {"limit.ini", [&](const QString& p) { putFile(p, sixteen); return true; },
         FileFound::SmallRegular, "", sixteen},
        {"over.ini", [&](const QString& p) { putFile(p, sixteen + "!"); return true; },
         FileFound::TooLarge, " is larger than 16 bytes", {}},
        {"fifo.ini", [](const QString& p) { return testing::makeFifo(p); }, FileFound::NotRegular,
         " is a FIFO, not a regular file", {}},
        {"folder.ini", [](const QString& p) { return QDir().mkpath(p); }, FileFound::NotRegular,
         " is a folder, not a regular file", {}},
        {"socket.ini", makeSocket, FileFound::NotRegular, " is a socket, not a regular file", {}},
        {"link.ini",
         [&](const QString& p) {
             // The target has 8 bytes, under the limit of 16, so a check that followed the link
             // would answer SmallRegular and fail the case.
             putFile(dir.filePath("target.ini"), "[a]\nb=1\n");
             return makeLink(dir.filePath("target.ini"), p);
         },
         FileFound::SymbolicLink, " is a symbolic link, not a regular file", {}},
        {"dangling.ini", [&](const QString& p) { return makeLink(dir.filePath("none.ini"), p); },
         FileFound::SymbolicLink, " is a symbolic link, not a regular file", {}},
        {"link-to-fifo.ini",
         [&](const QString& p) {
             // Following this link would reach a FIFO, so the expected SymbolicLink shows that the
             // link itself was judged.
             return testing::makeFifo(dir.filePath("pipe")) && makeLink(dir.filePath("pipe"), p);
         },
         FileFound::SymbolicLink, " is a symbolic link, not a regular file", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(c.make(path));
        FileCheck check;
        // Starts non-empty so that the comparison below also proves the check clears the buffer
        // when it has nothing to return, as for a missing or too large file.
        QByteArray contents("left over");
        {
            // Opening a FIFO to read normally blocks until a writer comes, so a check that opened
            // first could hang the test. The watchdog covers just this call, and fired() is asked
            // while it is still in scope.
            FifoWatchdog watchdog(path);
            check = CheckSmallRegularFile(path, kLimit, &contents);
            EXPECT_FALSE(watchdog.fired()) << "the look waited on a FIFO";
        }
        EXPECT_EQ(check.found, c.found);
        EXPECT_EQ(check.fits(), c.found == FileFound::SmallRegular);
        // The message starts with the full path, as in "<path> is larger than 16 bytes"; a missing
        // or fitting file has an empty one.
        const QString expected =
            std::strlen(c.problemAfterName) == 0 ? QString() : path + c.problemAfterName;
        EXPECT_EQ(check.problem, expected);
        EXPECT_EQ(contents, c.contents);
        // Compared with lstat, so a link must report its own mode and not its target's, and a
        // missing file must report 0.
        EXPECT_EQ(check.mode, lstatMode(path));
        // Without `contents` the verdict is the same.
        EXPECT_EQ(CheckSmallRegularFile(path, kLimit).found, c.found);
    }
    // A link's target is only named, never changed.
    EXPECT_EQ(fileBytes(dir.filePath("target.ini")), "[a]\nb=1\n");
}

TEST(CheckSmallRegularFile, ADeviceAndAMissingFolderOnTheWay) {
    // A character device shows a size of 0 and /dev/zero never reaches an end, so the size alone
    // would let it through; the file type has to decide.
    const FileCheck device = CheckSmallRegularFile("/dev/zero", kLimit);
    EXPECT_EQ(device.found, FileFound::NotRegular);
    EXPECT_EQ(device.problem, "/dev/zero is a character device, not a regular file");

    QTemporaryDir dir;
    putFile(dir.filePath("plain"), "x");
    // "plain" is a file, so the system answers ENOTDIR and not ENOENT. Both mean that no file is
    // there, and the verdict is Nothing.
    EXPECT_EQ(CheckSmallRegularFile(dir.filePath("plain/inside.ini"), kLimit).found,
              FileFound::Nothing);
    EXPECT_EQ(CheckSmallRegularFile(QString(), kLimit).problem, "Invalid filename");
    // A name the system refuses cannot be looked at (also for root, who may read anything).
    const FileCheck tooLong = CheckSmallRegularFile(dir.filePath(QString(300, 'n')), kLimit);
    // A single name of 300 characters is over the usual 255-byte limit, so the lookup itself
    // fails. That must not be reported as Nothing, since it does not show that the name is free.
    EXPECT_EQ(tooLong.found, FileFound::Unreadable);
    EXPECT_EQ(tooLong.problem, "Invalid filename");
}

TEST(CheckSmallRegularFile, AFileThatCannotBeOpenedIsUnreadable) {
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.ini");
    putFile(path, "[a]\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    QFile probe(path);
    // Permission bits do not stop root, so the test first tries a plain open and skips where that
    // succeeds.
    if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "this user reads any file";
    // lstat needs no read permission on the file, so its result alone looks like a small regular
    // file. The verdict must be Unreadable even though no contents are asked for.
    const FileCheck check = CheckSmallRegularFile(path, kLimit);
    EXPECT_EQ(check.found, FileFound::Unreadable);
    EXPECT_EQ(check.problem, "File access denied");
}

TEST(CheckSmallRegularFile, ASparseFileOfGigabytesIsTooLargeWithoutBeingRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.ini");
    // 8 GiB is 2^33, whose low 32 bits are all zero: a size cut to 32 bits would read as 0 and
    // pass as small. The shift is done in qint64 because it would overflow an int.
    testing::putSparseFile(path, qint64{8} << 30);  // no disk used
    QByteArray contents;
    const FileCheck check = CheckSmallRegularFile(path, 1024 * 1024, &contents);
    EXPECT_EQ(check.found, FileFound::TooLarge);
    EXPECT_EQ(check.size, int64_t{8} << 30);
    EXPECT_EQ(check.problem, path + " is larger than 1 MiB");
    EXPECT_TRUE(contents.isEmpty());
}

TEST(CheckSmallRegularFile, RequireThrowsTheProblem) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.ini");
    // A missing file has an empty problem in the table above, yet require() still throws for it,
    // with a message of its own.
    EXPECT_EQ(testing::ioErrorOf([&] { CheckSmallRegularFile(path, kLimit).require(); }),
              "File not found");
    putFile(path, QByteArray(kLimit + 1, 'x'));
    EXPECT_EQ(testing::ioErrorOf([&] { CheckSmallRegularFile(path, kLimit).require(); }),
              (path + " is larger than 16 bytes").toStdString());
    putFile(path, QByteArray(kLimit, 'x'));
    EXPECT_EQ(testing::ioErrorOf([&] { CheckSmallRegularFile(path, kLimit).require(); }),
              "<no error>");
}

TEST(SizeLimitText, NamesTheLargestUnitThatDividesTheLimit) {
    // 3 MiB is also 3072 KiB, but the larger unit wins; 1536 is one and a half KiB, so it stays in
    // bytes. Zero is divisible by every unit and is still written in bytes.
    const std::pair<int64_t, const char*> cases[] = {
        {1024 * 1024, "1 MiB"},  {3 * 1024 * 1024, "3 MiB"}, {64 * 1024, "64 KiB"},
        {1536, "1536 bytes"},    {1000, "1000 bytes"},       {0, "0 bytes"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeLimitText(bytes), text) << bytes;
}

TEST(SetFileAside, MovesWhateverIsAtTheNameToDotBad) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        std::function<bool(const QString&)> make;
        // Tests the mode found at the ".bad" name, to show that the entry was moved as what it was
        // and not copied or followed.
        std::function<bool(unsigned)> isKind;
    };
    const Case cases[] = {
        {"file.ini", [](const QString& p) { putFile(p, "text"); return true; },
         [](unsigned m) { return S_ISREG(m); }},
        {"fifo.ini", [](const QString& p) { return testing::makeFifo(p); },
         [](unsigned m) { return S_ISFIFO(m); }},
        {"socket.ini", makeSocket, [](unsigned m) { return S_ISSOCK(m); }},
        {"folder.ini",
         [](const QString& p) {
             if (!QDir().mkpath(p)) return false;
             // An entry inside shows that the folder moves with its contents.
             putFile(p + "/kept", "inside");
             return true;
         },
         [](unsigned m) { return S_ISDIR(m); }},
        {"link.ini",
         [&](const QString& p) {
             putFile(dir.filePath("target"), "target bytes");
             return makeLink(dir.filePath("target"), p);
         },
         [](unsigned m) { return S_ISLNK(m); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(c.make(path));
        QString aside;
        {
            FifoWatchdog watchdog(path);
            aside = SetFileAside(path);
            EXPECT_FALSE(watchdog.fired());
        }
        EXPECT_EQ(aside, path + ".bad");
        EXPECT_EQ(lstatMode(path), 0u) << "the name is free";
        EXPECT_TRUE(c.isKind(lstatMode(path + ".bad")));
    }
    EXPECT_EQ(fileBytes(dir.filePath("file.ini.bad")), "text");
    EXPECT_EQ(fileBytes(dir.filePath("folder.ini.bad/kept")), "inside");
    // The link was moved as a link: it still names the same target, which is unchanged.
    EXPECT_EQ(QFileInfo(dir.filePath("link.ini.bad")).symLinkTarget(), dir.filePath("target"));
    EXPECT_EQ(fileBytes(dir.filePath("target")), "target bytes");

    EXPECT_EQ(testing::ioErrorOf([&] { SetFileAside(dir.filePath("missing.ini")); }),
              "File not found");
}

TEST(SetFileAside, ReplacesAnOlderSetAsideNameButNeverAFolderWithEntries) {
    QTemporaryDir dir;
    const QString path = dir.filePath("s.ini");
    const QString bad = path + ".bad";
    // Makes a folder holding one small file, or an empty folder when entry is null. The steps
    // below build on each other: each one starts from what the previous one left at both names.
    auto folderWith = [](const QString& p, const char* entry) {
        QDir().mkpath(p);
        if (entry != nullptr) putFile(p + "/" + entry, "entry");
    };

    // A file over an older file.
    putFile(bad, "older");
    putFile(path, "newer");
    EXPECT_EQ(SetFileAside(path), bad);
    EXPECT_EQ(fileBytes(bad), "newer");
    // A folder over an older file.
    folderWith(path, "a");
    // rename(2) refuses to put a folder over a file, so the older file has to give way first.
    EXPECT_EQ(SetFileAside(path), bad);
    EXPECT_EQ(fileBytes(bad + "/a"), "entry");
    // A file over an older folder with entries: refused, both kept.
    putFile(path, "third");
    // The error must be ENOTEMPTY, the one that names the real obstacle; rename(2) by itself
    // reports EISDIR for a file over a folder.
    EXPECT_EQ(testing::ioErrorOf([&] { SetFileAside(path); }), IoErrorMessage(ENOTEMPTY));
    EXPECT_EQ(fileBytes(path), "third");
    EXPECT_EQ(fileBytes(bad + "/a"), "entry");
    // A file over an older empty folder.
    ASSERT_TRUE(QFile::remove(bad + "/a"));
    // path still holds "third" from the refused move, so the same call now succeeds once the
    // folder is empty.
    EXPECT_EQ(SetFileAside(path), bad);
    EXPECT_EQ(fileBytes(bad), "third");
    // A folder over an older empty folder, and over one with entries (refused).
    ASSERT_TRUE(QFile::remove(bad));
    folderWith(bad, nullptr);
    folderWith(path, "b");
    EXPECT_EQ(SetFileAside(path), bad);
    EXPECT_EQ(fileBytes(bad + "/b"), "entry");
    folderWith(path, "c");
    // Only the presence of an error is checked here, since POSIX lets rename report either
    // ENOTEMPTY or EEXIST for a folder with entries.
    EXPECT_FALSE(testing::ioErrorOf([&] { SetFileAside(path); }) == "<no error>");
    EXPECT_EQ(fileBytes(path + "/c"), "entry");
    EXPECT_EQ(fileBytes(bad + "/b"), "entry");
}

}  // namespace
}  // namespace veltrona
