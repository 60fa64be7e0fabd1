// SPDX-License-Identifier: GPL-3.0-or-later
// Saving into folders other users may write to, with names of any bytes and any length: the
// temporary's name, the protected-symlinks rule, the permission bits, leftovers of dead
// processes and the in-place fallback of a folder that refuses new files.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <climits>
#include <random>
#include <set>
#include <string>

#include "core/support/OtherUser.h"
#include "core/support/TempFiles.h"
#include "model/BoardFile.h"
#include "platform/BinaryFile.h"
#include "platform/FileName.h"

namespace veltrona {
namespace {

using namespace testing;

QByteArray bytesOf(const QString& path) {
    return FileNameBytes(path);
}

/// The names in a folder as bytes, "." and ".." left out.
std::set<QByteArray> rawEntries(const QByteArray& folder) {
    // Names are kept as raw bytes because Qt's decoding would lose those that are not UTF-8. The
    // set also makes comparisons independent of the order readdir gives. A folder that cannot be
    // opened yields an empty set.
    std::set<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") names.insert(name);
        }
        ::closedir(dir);
    }
    return names;
}

// Reads without the code under test. Any failure to open gives "<missing>", not just an absent
// file, and a read error ends the loop just as the end of the file does.
QByteArray rawRead(const QByteArray& path) {
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "<missing>";
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

// The mode counts only when the file is created, and the umask is taken out of it, so tests that
// need exact bits call chmod afterwards. A failed ASSERT here leaves this helper but not the
// calling test.
void rawWrite(const QByteArray& path, const QByteArray& bytes, mode_t mode = 0644) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
    ::close(fd);
}

// The shortest full save: open, write, commit. An IoError from any of the three steps passes
// through to ioErrorOf in the caller, and the writer is then destroyed without a finished commit.
void writeWhole(const QString& path, const QByteArray& bytes) {
    BinaryWriter writer(path);
    writer.write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    writer.commit();
}

// Uses lstat, so a symbolic link would report its own bits and not its target's. The failure value
// 0xFFFF has bits outside 07777 and so can never equal a real result.
mode_t modeOf(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 ? info.st_mode & 07777 : 0xFFFF;
}

/// A pid that belonged to a process which has ended (a child made and reaped here).
pid_t deadPid() {
    // The child leaves through _exit, so it runs no exit handlers and flushes no buffers copied
    // from the test process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // Once reaped, the number names no process until the kernel hands it out again, so callers
    // should use it soon.
    return child;
}

// --- Names --------------------------------------------------------------------------------

TEST(FileNameBytes, EveryByteStringSurvivesTheRoundTrip) {
    // The fixed seed gives the same byte strings on every run, so a failure can be repeated.
    std::mt19937 random(19);
    // Six of these eight are not valid UTF-8, the kind of name an ordinary decoder would change
    // beyond recovery.
    const QByteArray fixed[] = {"plain.trx", "bad\xFF\xFE.trx", "caf\xC3\xA9", "\xE2\x82",
                                "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF", "\x80"};
    for (const QByteArray& bytes : fixed) {
        EXPECT_EQ(FileNameBytes(FileNameFromBytes(bytes)), bytes) << bytes.toHex().constData();
    }
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes;
        const int length = static_cast<int>(random() % 24);
        // 1 + random() % 255 gives 1 to 255, leaving out the zero byte, which no file name can
        // hold. Lengths run from 0 to 23, so the empty string is tried too.
        for (int k = 0; k < length; ++k) bytes.append(static_cast<char>(1 + random() % 255));
        ASSERT_EQ(FileNameBytes(FileNameFromBytes(bytes)), bytes) << bytes.toHex().constData();
    }
    // Valid UTF-8 decodes as Qt does; a name typed by a person comes out as UTF-8.
    EXPECT_EQ(FileNameFromBytes("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(FileNameBytes(QString::fromUtf8("\xE2\x82\xAC \xF0\x9F\x98\x80")),
              QByteArray("\xE2\x82\xAC \xF0\x9F\x98\x80"));
}

TEST(FileNameBytes, ANameThatIsNotUtf8OpensAndSavesToTheSameFile) {
    QTemporaryDir dir;
    const QByteArray folder = bytesOf(dir.path());
    const QByteArray raw = folder + "/bad\xFF\xFE.trx";
    auto board = std::make_unique<BoardModel>();
    board->trackCount = 1;
    board->tracks[1] = TrackSegment{1, 2, 3, 4, 5};
    SaveBoardFile(*board, FileNameFromBytes(raw));
    EXPECT_EQ(rawEntries(folder), std::set<QByteArray>{"bad\xFF\xFE.trx"});

    // The file dialog hands over Qt's lossy decoding of the name: it leads to the same file.
    const QString fromDialog = QFile::decodeName(raw);
    // Makes sure the case is a real one: Qt's decoding has replaced the bad bytes, so encoding its
    // result gives a different name. Without that, the lookup below would prove nothing.
    ASSERT_NE(FileNameBytes(fromDialog), raw);
    // The replaced characters no longer tell which bytes they stood for, so the real name has to
    // be found by matching against what exists in the folder.
    const QString resolved = FileSystemName(fromDialog);
    EXPECT_EQ(FileNameBytes(resolved), raw);
    auto loaded = std::make_unique<BoardModel>();
    LoadBoardFile(*loaded, resolved);
    EXPECT_EQ(loaded->trackCount, 1);
    loaded->tracks[1].width = 9;
    SaveBoardFile(*loaded, resolved);
    // Still a single entry: the second save replaced the file and did not create a sibling under
    // the lossy name.
    EXPECT_EQ(rawEntries(folder), std::set<QByteArray>{"bad\xFF\xFE.trx"});
    // The width changed from 5 to 9 appears 8 bytes past the header, so the second save really
    // reached this file.
    EXPECT_EQ(static_cast<uint8_t>(rawRead(raw).at(kBoardHeaderSize + 8)), 9);
    // A name without U+FFFD, and one that matches nothing, stay as given.
    EXPECT_EQ(FileSystemName(dir.filePath("new.trx")), dir.filePath("new.trx"));
    // This name holds U+FFFD, so it does call for a lookup, but no file fits it.
    const QString unknown = dir.filePath(QString::fromUtf8("x\xEF\xBF\xBD.trx"));
    EXPECT_EQ(FileSystemName(unknown), unknown);
}

TEST(TemporaryName, UnpredictableInTheTargetsFolderAndWithinNameMax) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    // The expected form is a dot, the target's name, the pid, twelve letters or digits and ".tmp".
    // The pid lets a later save tell whether the owner is still running; the twelve characters
    // make the name hard to guess.
    const QRegularExpression shape(QStringLiteral("^\\.out\\.bin\\.%1\\.[A-Za-z0-9]{12}\\.tmp$")
                                       .arg(::getpid()));
    std::set<QByteArray> seen;
    for (int i = 0; i < 20; ++i) {
        // Each writer is destroyed, uncommitted, before the next one is made. The names therefore
        // differ because of their random part, not because an earlier file was in the way.
        BinaryWriter writer(path);
        const QByteArray name = writer.temporaryName();
        ASSERT_TRUE(name.startsWith(bytesOf(dir.path()) + '/')) << name.constData();
        const QByteArray base = name.mid(name.lastIndexOf('/') + 1);
        EXPECT_TRUE(shape.match(QString::fromUtf8(base)).hasMatch()) << base.constData();
        seen.insert(base);
    }
    EXPECT_EQ(seen.size(), 20u) << "no two writers draw the same name";
}

TEST(TemporaryName, LongNamesInBytesSave) {
    // 85 three-byte characters are 255 bytes: the longest name; the temporary keeps a whole
    // number of characters of it and stays within NAME_MAX.
    const QString euro = QString::fromUtf8("\xE2\x82\xAC");
    // Each name is exactly 255 bytes in a different mix: 85 × 3, 84 × 3 + 3, 255 × 1 and 127 × 2 +
    // 1. The cut for the temporary thus falls at different places within a character.
    const QString names[] = {euro.repeated(85), euro.repeated(84) + "abc", QString(255, 'n'),
                             QString::fromUtf8("\xC3\xA9").repeated(127) + "x"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.size());
        QTemporaryDir dir;
        ASSERT_EQ(FileNameBytes(name).size(), 255);
        const QString path = dir.filePath(name);
        {
            BinaryWriter writer(path);
            const QByteArray temporary = writer.temporaryName();
            const QByteArray base = temporary.mid(temporary.lastIndexOf('/') + 1);
            // The additions around the target's name take 19 bytes plus the pid's digits. With a
            // five-digit pid that is 24, which leaves 231 bytes, or 77 characters of three bytes.
            EXPECT_LE(base.size(), NAME_MAX);
            EXPECT_EQ(FileNameBytes(FileNameFromBytes(base)), base);
            // A byte that does not decode comes out as 0xDC00 plus its value. 0xE2 is the first
            // byte of the euro sign, so finding 0xDCE2 would mean that only part of one was kept.
            EXPECT_FALSE(FileNameFromBytes(base).contains(QChar(0xDC00 + 0xE2)))
                << "cut inside a character";
            writer.write("new", 3);
            writer.commit();
        }
        EXPECT_EQ(rawRead(bytesOf(path)), "new");
        EXPECT_EQ(rawEntries(bytesOf(dir.path())), std::set<QByteArray>{FileNameBytes(name)});
    }
    QTemporaryDir dir;
    // One byte over the limit: the target's own name is refused with an error, not shortened as
    // the temporary's is.
    EXPECT_EQ(ioErrorOf([&] { writeWhole(dir.filePath(QString(256, 'n')), "x"); }),
              "Invalid filename");
}

TEST(TemporaryName, PlantedNamesDoNotStopTheSave) {
    // Another user who plants the names a writer might pick, old style and new style with
    // this process's pid, fills no name the writer draws.
    QTemporaryDir dir;
    const QByteArray folder = bytesOf(dir.path());
    for (int i = 0; i < 100; ++i) {
        // These carry the pid of a running process and a dash where the writer's names have a dot,
        // so they match neither what a writer draws nor what the clean-up looks for.
        rawWrite(folder + "/.out.bin." + QByteArray::number(::getpid()) + "-" +
                     QByteArray::number(i) + "-0.tmp",
                 "planted");
    }
    writeWhole(dir.filePath("out.bin"), "saved");
    EXPECT_EQ(rawRead(folder + "/out.bin"), "saved");
    // The 100 planted files plus out.bin.
    EXPECT_EQ(rawEntries(folder).size(), 101u) << "the planted files are not ours to remove";
}

// --- Leftovers ----------------------------------------------------------------------------

TEST(StaleTemporaries, TheNextSaveRemovesOnlyThoseOfDeadProcessesOfThatTargetOfThisUser) {
    QTemporaryDir dir;
    const QByteArray folder = bytesOf(dir.path());
    const QByteArray dead = QByteArray::number(deadPid());
    // The only name that meets every condition for removal: this target, a dead process, the full
    // twelve characters, a regular file and the user's own. Each of the others fails exactly one
    // of them.
    const QByteArray staleOfTarget = ".out.bin." + dead + ".AbCdEfGh1234.tmp";
    const QByteArray ofLiveProcess = ".out.bin.1.AbCdEfGh1234.tmp";  // pid 1 runs
    const QByteArray ofOtherTarget = ".other.bin." + dead + ".AbCdEfGh1234.tmp";
    // "short" has five characters where a temporary has twelve, so the file may be someone's own
    // and must stay.
    const QByteArray notATemporary = ".out.bin." + dead + ".short.tmp";
    // The name fits in full, twelve characters included; only its being a folder spares it.
    const QByteArray aFolder = ".out.bin." + dead + ".Folder000000.tmp";
    for (const QByteArray& name : {staleOfTarget, ofLiveProcess, ofOtherTarget, notATemporary}) {
        rawWrite(folder + '/' + name, "left over");
    }
    ASSERT_EQ(::mkdir((folder + '/' + aFolder).constData(), 0755), 0);
    std::set<QByteArray> expected = {"out.bin", ofLiveProcess, ofOtherTarget, notATemporary,
                                     aFolder};
    QByteArray ofOtherUser;
    // Only root can give a file away. Root could also delete this one, so its survival shows that
    // the owner is checked and not merely that the system refused.
    if (::geteuid() == 0) {
        ofOtherUser = ".out.bin." + dead + ".OtherUser000.tmp";
        rawWrite(folder + '/' + ofOtherUser, "theirs");
        ASSERT_EQ(::chown((folder + '/' + ofOtherUser).constData(), 54321, 54321), 0);
        expected.insert(ofOtherUser);
    }
    writeWhole(dir.filePath("out.bin"), "saved");
    // Everything but the stale temporary is still there, and the save has left no temporary of its
    // own.
    EXPECT_EQ(rawEntries(folder), expected);
}

// --- Permission bits and owner -------------------------------------------------------------

TEST(PermissionBits, CopiedExactlyWhateverTheUmask) {
    // The list includes modes without any write bit and one with the set-group-ID bit, which a
    // copy limited to 0777 would lose.
    const mode_t modes[] = {0600, 0640, 0644, 0664, 0400, 0000, 0755, 02750};
    // The umask belongs to the whole process, so the old value is kept and put back after the
    // loops.
    const mode_t oldMask = ::umask(0);
    for (const mode_t umaskValue : {mode_t(0), mode_t(022), mode_t(077)}) {
        ::umask(umaskValue);
        // A mode given only at creation would lose bits to the umask: 0664 under 077 would become
        // 0600. The bits therefore have to be set explicitly to come out equal.
        for (const mode_t mode : modes) {
            // The trace prints the numbers in decimal, so mode 0640 appears as 416.
            SCOPED_TRACE(std::to_string(mode) + " under umask " + std::to_string(umaskValue));
            if (::geteuid() != 0 && (mode & 0200) == 0) continue;  // not writable to a user
            QTemporaryDir dir;
            const QByteArray path = bytesOf(dir.filePath("out.bin"));
            rawWrite(path, "old");
            ASSERT_EQ(::chmod(path.constData(), mode), 0);
            {
                // The inner scope ends the writer before the final checks. While it lives and has
                // not committed, the temporary can be examined under its own name.
                BinaryWriter writer(FileNameFromBytes(path));
                // The new file never shows more than the old one, from its creation on.
                EXPECT_EQ(modeOf(writer.temporaryName()), mode);
                writer.write("new", 3);
                writer.commit();
            }
            EXPECT_EQ(rawRead(path), "new");
            EXPECT_EQ(modeOf(path), mode);
        }
    }
    ::umask(oldMask);
}

TEST(PermissionBits, AFailedCopyFailsTheSaveAndLeavesTheOldFile) {
    QTemporaryDir dir;
    const QByteArray path = bytesOf(dir.filePath("out.bin"));
    rawWrite(path, "old");
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    // Makes the first copying of permissions fail with EPERM. The save must then give up, since
    // carrying on would put a file with other bits in the old one's place.
    EXPECT_EQ(ioErrorWith({FileOp::CopyPermissions, 1, EPERM, "File access denied"},
                          [&] { writeWhole(FileNameFromBytes(path), "new"); }),
              "File access denied");
    EXPECT_EQ(rawRead(path), "old");
    EXPECT_EQ(modeOf(path), 0640u);
    // The temporary is gone too, although the failure came after its creation.
    EXPECT_EQ(rawEntries(bytesOf(dir.path())), std::set<QByteArray>{"out.bin"});
}

TEST(PermissionBits, OwnerAndGroupAreKeptWhereTheSystemAllows) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
    QTemporaryDir dir;
    const QByteArray path = bytesOf(dir.filePath("out.bin"));
    rawWrite(path, "old");
    // Owner and group differ from each other and from root's, so swapped ids, or a file left with
    // the writer's own, would show.
    ASSERT_EQ(::chown(path.constData(), 54321, 54322), 0);
    ASSERT_EQ(::chmod(path.constData(), 0604), 0);
    writeWhole(FileNameFromBytes(path), "new");
    struct stat info {};
    ASSERT_EQ(::stat(path.constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 54321u);
    EXPECT_EQ(info.st_gid, 54322u);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
}

// --- Symbolic links in shared folders --------------------------------------------------------

struct LinkCase {
    const char* what;
    uid_t folderOwner;  ///< Owner of the sticky 1777 folder holding the link.
    uid_t linkOwner;
    bool followed;
};

TEST(SharedFolderLinks, FollowedOnlyWhereTheProtectedSymlinksRuleWould) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving links other owners needs root";
    // As root (uid 0): links of other owners stand for a link another user planted.
    const LinkCase cases[] = {
        {"my own link", 0, 0, true},
        {"the folder owner's link", 54321, 54321, true},
        {"another user's link", 0, 54321, false},
        {"another user's link in a third user's folder", 54322, 54321, false},
    };
    // A link is followed when its owner is the user following it, here root, or the owner of the
    // folder. Case three has owner 54321 in a folder of 0, and case four 54321 in a folder of
    // 54322; neither matches, so both are refused.
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QByteArray base = bytesOf(dir.path());
        const QByteArray shared = base + "/shared";
        ASSERT_EQ(::mkdir(shared.constData(), 0777), 0);
        ASSERT_EQ(::chown(shared.constData(), c.folderOwner, c.folderOwner), 0);
        // The mode is set again because the umask applies to mkdir: 0777 under 022 would give
        // 0755, and the folder would not be shared.
        ASSERT_EQ(::chmod(shared.constData(), 01777), 0);
        const QByteArray secret = base + "/secret.txt";
        rawWrite(secret, "secret", 0600);
        const QByteArray link = shared + "/board.trx";
        ASSERT_EQ(::symlink(secret.constData(), link.constData()), 0);
        // lchown changes the link itself. Plain chown would follow it and give away the secret
        // file instead.
        ASSERT_EQ(::lchown(link.constData(), c.linkOwner, c.linkOwner), 0);

        const std::string message = ioErrorOf([&] { writeWhole(FileNameFromBytes(link), "board"); });
        if (c.followed) {
            EXPECT_EQ(message, "<no error>");
            // The board went through the link into the file it names, so following a planted link
            // would have overwritten the secret in just this way.
            EXPECT_EQ(rawRead(secret), "board");
        } else {
            EXPECT_EQ(message, std::string(link.constData()) +
                                   " is a symbolic link of another user in a shared folder; "
                                   "it is not followed");
            EXPECT_EQ(rawRead(secret), "secret");
            EXPECT_EQ(modeOf(secret), 0600u);
        }
        struct stat info {};
        EXPECT_EQ(::lstat(link.constData(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
        // Whether followed or refused, the save leaves nothing beside the link in the shared
        // folder.
        EXPECT_EQ(rawEntries(shared), std::set<QByteArray>{"board.trx"});
    }
}

TEST(SharedFolderLinks, OutsideSharedFoldersAndChainsOfLinks) {
    QTemporaryDir dir;
    const QByteArray base = bytesOf(dir.path());
    rawWrite(base + "/real", "old");
    // A relative target counts from the link's own folder and not from the working directory. The
    // next link is absolute, so one chain covers both forms.
    ASSERT_EQ(::symlink("real", (base + "/hop1").constData()), 0);
    ASSERT_EQ(::symlink((base + "/hop1").constData(), (base + "/hop2").constData()), 0);
    writeWhole(FileNameFromBytes(base + "/hop2"), "new");
    EXPECT_EQ(rawRead(base + "/real"), "new");
    // A loop of links.
    ASSERT_EQ(::symlink("loopB", (base + "/loopA").constData()), 0);
    // The two links name each other, so resolving never reaches a file and has to stop with an
    // error rather than run on.
    ASSERT_EQ(::symlink("loopA", (base + "/loopB").constData()), 0);
    EXPECT_EQ(ioErrorOf([&] { writeWhole(FileNameFromBytes(base + "/loopA"), "x"); }),
              "Too many symbolic links");
    // A dangling link makes the file it names.
    ASSERT_EQ(::symlink("made", (base + "/dangling").constData()), 0);
    writeWhole(FileNameFromBytes(base + "/dangling"), "made");
    EXPECT_EQ(rawRead(base + "/made"), "made");
}

TEST(SharedFolderLinks, AsAnOrdinaryUser) {
    TemporaryUser user;
    if (!user.exists()) GTEST_SKIP() << user.reason();
    QTemporaryDir dir;
    const QByteArray base = bytesOf(dir.path());
    // QTemporaryDir makes its folder for its owner alone. Without this the other user could not
    // even pass through it to the shared one.
    ASSERT_EQ(::chmod(base.constData(), 0755), 0);
    const QByteArray shared = base + "/shared";
    ASSERT_EQ(::mkdir(shared.constData(), 0777), 0);
    ASSERT_EQ(::chmod(shared.constData(), 01777), 0);  // root's, like /tmp
    // The user's own file, reached through the user's own link and through root's link
    // (the folder owner's) in the shared folder, and through a third user's link (refused).
    const QByteArray mine = shared + "/mine.trx";
    rawWrite(mine, "old");
    ASSERT_EQ(::chown(mine.constData(), user.uid(), user.gid()), 0);
    const struct {
        const char* name;
        uid_t owner;
        const char* answer;
    } links[] = {
        {"own.trx", user.uid(), "ok"},
        {"roots.trx", 0, "ok"},
        {"planted.trx", 54321, "is a symbolic link of another user in a shared folder; it is not followed"},
    };
    for (const auto& l : links) {
        SCOPED_TRACE(l.name);
        // All three links lead to the same file, and each save writes its link's name, so the
        // final contents tell which save came last.
        const QByteArray link = shared + '/' + l.name;
        ASSERT_EQ(::symlink(mine.constData(), link.constData()), 0);
        ASSERT_EQ(::lchown(link.constData(), l.owner, l.owner), 0);
        // Only a string comes back from the other user's run, so the outcome is reduced to "ok" or
        // the message inside and checked out here.
        const std::string answer = runAsUser(user.uid(), user.gid(), [&] {
            const std::string message =
                ioErrorOf([&] { writeWhole(FileNameFromBytes(link), QByteArray(l.name)); });
            return message == "<no error>" ? std::string("ok") : message;
        });
        // The actual message begins with the link's path, hence a search for the fixed part and
        // not an equality.
        EXPECT_NE(answer.find(l.answer), std::string::npos) << answer;
    }
    // own.trx wrote first and roots.trx second; the refused planted.trx would have left its own
    // name here.
    EXPECT_EQ(rawRead(mine), "roots.trx") << "the last followed link wrote it";
}

// --- A folder that refuses new files ---------------------------------------------------------

TEST(InPlaceFallback, AWritableFileInAFolderThatRefusesNewFilesIsWrittenInPlace) {
    QTemporaryDir dir;
    const QByteArray path = bytesOf(dir.filePath("out.bin"));
    rawWrite(path, "old and longer contents");
    struct stat before {};
    ASSERT_EQ(::stat(path.constData(), &before), 0);
    {
        // Refuses the first temporary with EACCES, as a folder without write permission would, so
        // the case also works for root. It is declared before `installed`, which refers to it and
        // must go first.
        FailNthFileOp faults(FileOp::CreateTemporary, 1, EACCES);
        ScopedFileFaults installed(faults);
        BinaryWriter writer(FileNameFromBytes(path));
        EXPECT_TRUE(writer.writesInPlace());
        writer.write("new", 3);
        EXPECT_EQ(rawRead(path), "old and longer contents") << "nothing is written before commit";
        writer.commit();
        // The file was opened for writing in place once, which confirms that the commit took this
        // path.
        EXPECT_EQ(faults.countOf(FileOp::OpenInPlace), 1);
    }
    // Three bytes replace 23, so equality also shows that the old tail was cut off.
    EXPECT_EQ(rawRead(path), "new");
    struct stat after {};
    ASSERT_EQ(::stat(path.constData(), &after), 0);
    // Putting a new file in the old one's place would have changed the inode number.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written in place";
    EXPECT_EQ(rawEntries(bytesOf(dir.path())), std::set<QByteArray>{"out.bin"});

    // An uncommitted in-place writer leaves the file as it was.
    {
        // EPERM leads to the fallback just as EACCES does above.
        FailNthFileOp faults(FileOp::CreateTemporary, 1, EPERM);
        ScopedFileFaults installed(faults);
        BinaryWriter writer(FileNameFromBytes(path));
        writer.write("abandoned", 9);
    }
    EXPECT_EQ(rawRead(path), "new");
}

TEST(InPlaceFallback, OnlyForLackOfPermissionAndOnlyForAnExistingFile) {
    const struct {
        int errnoValue;
        bool exists;
        const char* message;
    } cases[] = {
        {ENOSPC, true, "Disk full"},
        {EROFS, true, "File access denied"},
        {EDQUOT, true, "Disk full"},
        {EACCES, false, "File access denied"},
        {EPERM, false, "File access denied"},
    };
    // Full disks and read-only systems would defeat writing in place as well, and a missing file
    // has nothing to write over. Each error must therefore reach the caller without a fallback,
    // even EROFS, whose message is the same as for lacking permission.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message + std::string(c.exists ? " replacing" : " creating"));
        QTemporaryDir dir;
        const QByteArray path = bytesOf(dir.filePath("out.bin"));
        if (c.exists) rawWrite(path, "old");
        EXPECT_EQ(ioErrorWith({FileOp::CreateTemporary, 1, c.errnoValue, c.message},
                              [&] { writeWhole(FileNameFromBytes(path), "new"); }),
                  c.message);
        // With no old file, the failed save must not leave a new one behind, not even an empty
        // one.
        EXPECT_EQ(rawRead(path), c.exists ? QByteArray("old") : QByteArray("<missing>"));
    }
    // A failing in-place open is reported as it is.
    QTemporaryDir dir;
    const QByteArray path = bytesOf(dir.filePath("out.bin"));
    rawWrite(path, "old");
    FailNthFileOp create(FileOp::CreateTemporary, 1, EACCES);
    FailNthFileOp open(FileOp::OpenInPlace, 1, EACCES);
    // Only one fault object is installed at a time, and this case needs two: the temporary
    // refused, which starts the fallback, and then the in-place open refused as well.
    struct Both final : FileFaults {
        FileFaults* a;
        FileFaults* b;
        int errorFor(const FileOperation& op) override {
            // The first object that reports an error decides. The second is asked only about
            // operations the first lets through, so its count does not include those already
            // failed.
            const int e = a->errorFor(op);
            return e != 0 ? e : b->errorFor(op);
        }
    } both;
    both.a = &create;
    both.b = &open;
    ScopedFileFaults installed(both);
    EXPECT_EQ(ioErrorOf([&] { writeWhole(FileNameFromBytes(path), "new"); }), "File access denied");
    // The failed open came before any truncation, so the old contents are whole.
    EXPECT_EQ(rawRead(path), "old");
}

TEST(InPlaceFallback, AsAUserWhoMayWriteTheFileButNotItsFolder) {
    TemporaryUser user;
    if (!user.exists()) GTEST_SKIP() << user.reason();
    QTemporaryDir dir;
    const QByteArray folder = bytesOf(dir.path()) + "/locked";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);  // root's: the user may not add files
    // Lets the user pass through the outer folder, so that the refusal comes from the locked one
    // alone.
    ASSERT_EQ(::chmod(bytesOf(dir.path()).constData(), 0755), 0);
    const QByteArray path = folder + "/board.trx";
    rawWrite(path, "old board, longer");
    // The user owns the file and may write it under 0640, while the folder, root's with 0755,
    // refuses new entries. That is the state the fallback exists for, reached here without
    // injected faults.
    ASSERT_EQ(::chown(path.constData(), user.uid(), user.gid()), 0);
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    const QByteArray fresh = folder + "/new.trx";
    const std::string answer = runAsUser(user.uid(), user.gid(), [&] {
        const std::string replaced =
            ioErrorOf([&] { writeWhole(FileNameFromBytes(path), "new board"); });
        const std::string created =
            ioErrorOf([&] { writeWhole(FileNameFromBytes(fresh), "new"); });
        // One string carries both outcomes back from the other user's run, split by a bar.
        return replaced + "|" + created;
    });
    // Replacing succeeds in place; creating has no existing file to fall back on and is refused.
    EXPECT_EQ(answer, "<no error>|File access denied");
    EXPECT_EQ(rawRead(path), "new board");
    // Writing in place keeps the inode, and with it the permission bits.
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(rawEntries(folder), std::set<QByteArray>{"board.trx"});
}

}  // namespace
}  // namespace veltrona
