// SPDX-License-Identifier: GPL-3.0-or-later
// Saving onto real file systems that refuse: a small tmpfs that fills up, the same mounted
// read-only, and an immutable file. Mounting needs root (CI runs as root); elsewhere the tests
// are skipped with the reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "fuzz/BoardEquality.h"
#include "model/BoardFile.h"
#include "settings/ConfigFile.h"
#include "ui/hardening/HardeningSupport.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using namespace veltrona::testing;

/// A board with every table full: the longest board file there is (12845 bytes).
std::unique_ptr<BoardModel> fullBoard() {
    // Tables are used from entry 1 to the maximum inclusive, so each array needs a slot at its
    // maximum index. Entry 0 is not touched by the loops here.
    auto board = std::make_unique<BoardModel>();
    // This has to run before the loops: they spread whatever it leaves in entry 1 of the texts,
    // components, pads, vias and fills over the rest of each table.
    fillSmallBoard(*board, 0, 1);
    board->textCount = kMaxTexts;
    board->compCount = kMaxComps;
    board->trackCount = kMaxTracks;
    board->padCount = kMaxPads;
    board->viaCount = kMaxVias;
    board->fillCount = kMaxFills;
    for (int i = 1; i <= kMaxTexts; ++i) board->texts[i] = board->texts[1];
    for (int i = 1; i <= kMaxComps; ++i) board->comps[i] = board->comps[1];
    // Tracks are generated instead of copied, so each one is different: track 5 becomes {5, 1, 5,
    // 200, 1}. The casts are needed because brace initialisation refuses to narrow a plain int
    // into a 16-bit field.
    for (int i = 1; i <= kMaxTracks; ++i)
        board->tracks[i] = TrackSegment{int16_t(i), 1, int16_t(i), 200, 1};
    for (int i = 1; i <= kMaxPads; ++i) board->pads[i] = board->pads[1];
    for (int i = 1; i <= kMaxVias; ++i) board->vias[i] = board->vias[1];
    for (int i = 1; i <= kMaxFills; ++i) board->fills[i] = board->fills[1];
    return board;
}

/// A tmpfs of 64 KiB mounted on a fresh folder, which is the working directory of the main
/// window started on it.
class RealDiskTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here stops the test body, but GoogleTest still runs TearDown,
    // so the members must at each step tell how far the setup got.
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
        ASSERT_TRUE(base.isValid());
        mountPoint = base.filePath("disk");
        ASSERT_TRUE(QDir().mkpath(mountPoint));
        const QByteArray where = QFile::encodeName(mountPoint);
        // With 4 KiB pages the disk has 16 pages. A board of 12845 bytes takes 4 of them, so four
        // boards would use up the disk even without the startup files.
        if (::mount("veltrona-test", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,mode=0755") != 0) {
            // Being root is not enough everywhere, for instance in a container without the right
            // to mount, so a refused mount skips the test instead of failing it.
            GTEST_SKIP() << "cannot mount a tmpfs on " << where.constData() << ": "
                         << std::strerror(errno);
        }
        // Set after the mount has succeeded, so TearDown never unmounts something this fixture did
        // not mount.
        mounted = true;
        previousDirectory = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(mountPoint));
        // The startup files are written after the mount. Written earlier they would land in the
        // folder underneath and be hidden by the tmpfs.
        writeStartupFiles(mountPoint);
    }

    // The order matters: the window goes first, then the process leaves the mount, because a
    // working directory on a file system keeps it busy and makes a plain unmount fail.
    void TearDown() override {
        form.reset();
        if (!previousDirectory.isEmpty()) QDir::setCurrent(previousDirectory);
        if (mounted) {
            const QByteArray where = QFile::encodeName(mountPoint);
            if (::umount2(where.constData(), 0) != 0) {
                // If something still holds the mount, a lazy unmount takes it out of the directory
                // tree at once, so the temporary folder can be removed afterwards. The test fails
                // here when this is refused too.
                EXPECT_EQ(::umount2(where.constData(), MNT_DETACH), 0) << std::strerror(errno);
            }
        }
    }

    // Startup has to be silent. The list is then cleared, so a message from the start cannot be
    // mistaken for the answer to a later command.
    MainWindow& start() {
        form = std::make_unique<MainWindow>(&dialogs);
        form->start();
        QApplication::processEvents();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
        dialogs.messages.clear();
        return *form;
    }

    /// Save As through the dialog; returns the messages the command showed.
    QStringList saveAs(const QString& path) {
        dialogs.messages.clear();
        dialogs.saveAnswers = {path};
        windowControls(*form).saveAsAction->trigger();
        return dialogs.messages;
    }

    // The action's handlers run before trigger() returns, so the list holds what this one command
    // showed. An empty list counts as success in the tests, but a disabled action would give one
    // too, hence their extra checks of the files.
    QStringList command(QAction* action) {
        dialogs.messages.clear();
        action->trigger();
        return dialogs.messages;
    }

    // The flags replace the earlier ones: MS_RDONLY makes the disk read-only and 0 makes it
    // writable again. The kernel refuses the read-only change while a file on the disk is open for
    // writing. A failed assertion leaves this helper, not the calling test.
    void remount(unsigned long flags) {
        const QByteArray where = QFile::encodeName(mountPoint);
        ASSERT_EQ(::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | flags, nullptr), 0)
            << std::strerror(errno);
    }

    QString onDisk(const QString& name) const { return mountPoint + "/" + name; }

    QTemporaryDir base;
    QString mountPoint;
    QString previousDirectory;
    bool mounted = false;
    // Declared before the window, which receives its address, so it is destroyed after the window.
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> form;
};

TEST_F(RealDiskTest, AFullDiskSaysDiskFullKeepsThePreviousFilesAndTheProgramGoesOn) {
    MainWindow& f = start();
    f.state().document.board = *fullBoard();
    const int64_t length = BoardFileLength(f.state().document.board);
    ASSERT_EQ(length, 12845);

    // Save boards until the disk is full.
    QStringList saved;
    QStringList refused;
    // The limit of 20 turns a disk that never fills into a failed assertion below instead of an
    // endless loop. The refused name is not added to the saved ones.
    for (int i = 0; i < 20 && refused.isEmpty(); ++i) {
        const QString name = onDisk(QStringLiteral("board%1.trx").arg(i));
        refused = saveAs(name);
        if (refused.isEmpty()) saved.append(name);
    }
    ASSERT_EQ(refused, QStringList{"Disk full."});
    ASSERT_GE(saved.size(), 1) << "a 64 KiB disk holds at least one board";
    const QByteArray boardBytes = readBytes(saved.first());
    ASSERT_EQ(boardBytes.size(), length);
    for (const QString& name : saved) EXPECT_EQ(readBytes(name), boardBytes) << name.toStdString();

    // Replacing a saved board on the full disk fails too and keeps it whole.
    f.state().document.board.padCount = 3;
    f.state().document.fileName = saved.first();
    EXPECT_EQ(command(windowControls(f).saveAction), QStringList{"Disk full."});
    EXPECT_EQ(readBytes(saved.first()), boardBytes);

    // Take the last pages, then board.cfg cannot be replaced either.
    const QByteArray cfgBytes = readBytes(onDisk("board.cfg"));
    {
        QFile filler(onDisk("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(512, 'x');
        // QFile buffers writes, so a full disk may show up in flush() and not in write(); both are
        // checked. Blocks of 512 bytes go on until no further page can be had, which leaves no
        // room for even a small temporary file.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    f.state().settings.colors.boardColor = 0x00123456;
    EXPECT_EQ(command(windowControls(f).saveConfigurationAction), QStringList{"Disk full."});
    EXPECT_EQ(readBytes(onDisk("board.cfg")), cfgBytes);
    EXPECT_EQ(f.state().settings.colors.boardColor, 0x00123456) << "the settings stay as they are";

    // No temporary file is left on the disk.
    QStringList expected = {"board.cfg", "board.lib", "filler"};
    for (const QString& name : saved) expected.append(QFileInfo(name).fileName());
    expected.sort();
    EXPECT_EQ(folderEntries(mountPoint), expected);

    // The program goes on working: saving to a roomy place succeeds, and after space is
    // freed the configuration saves on the same disk.
    const QString roomy = base.filePath("roomy.trx");
    EXPECT_TRUE(saveAs(roomy).isEmpty());
    EXPECT_EQ(QFileInfo(roomy).size(), BoardFileLength(f.state().document.board));
    ASSERT_TRUE(QFile::remove(onDisk("filler")));
    EXPECT_TRUE(command(windowControls(f).saveConfigurationAction).isEmpty());
    EditorState read;
    // Reading into a fresh state proves that the colour comes from the file and not from the
    // window's memory.
    ReadConfiguration(onDisk("board.cfg"), {read.settings.colors, read.settings.display, read.settings.print});
    EXPECT_EQ(read.settings.colors.boardColor, 0x00123456);
}

TEST_F(RealDiskTest, ASaveInPlaceOnAFullDiskSaysDiskFullAndKeepsTheBoardFile) {
    // The board's folder refuses a new file but the file may be written (as root no folder
    // refuses: the seam refuses the temporary), so Save writes into the file itself; the
    // disk has no room for the longer board.
    MainWindow& f = start();
    fillSmallBoard(f.state().document.board, 1);
    const QString boardFile = onDisk("kept.trx");
    // The small board is saved before the disk is filled, so its file already owns its pages but
    // cannot grow to the 12845 bytes of the full board.
    ASSERT_TRUE(saveAs(boardFile).isEmpty());
    const QByteArray boardBytes = readBytes(boardFile);
    {
        QFile filler(onDisk("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    f.state().document.board = *fullBoard();
    f.state().document.fileName = boardFile;
    // The first attempt to create a temporary file is answered with EACCES, as a folder without
    // write permission would do, and the wrapper narrows this to the board's file.
    FailNthFileOp refuseTemporary(FileOp::CreateTemporary, 1, EACCES);
    FaultsForFile onBoard(refuseTemporary, "kept.trx");
    {
        ScopedFileFaults installed(onBoard);
        EXPECT_EQ(command(windowControls(f).saveAction), QStringList{"Disk full."});
    }
    // Without this check the same message could come from the usual way through a temporary file,
    // and the in-place path would go untested.
    EXPECT_TRUE(refuseTemporary.fired());
    const QByteArray now = readBytes(boardFile);
    EXPECT_EQ(now.size(), boardBytes.size()) << "the old length";
    EXPECT_TRUE(now == boardBytes) << "the old board, byte for byte";
    EXPECT_EQ(folderEntries(mountPoint),
              (QStringList{"board.cfg", "board.lib", "filler", "kept.trx"}));

    // With room again the same save goes through, in place.
    ASSERT_TRUE(QFile::remove(onDisk("filler")));
    // The earlier fault was set for the first attempt and has fired, so the second save gets a new
    // one.
    FailNthFileOp again(FileOp::CreateTemporary, 1, EACCES);
    FaultsForFile againOnBoard(again, "kept.trx");
    {
        ScopedFileFaults installed(againOnBoard);
        EXPECT_TRUE(command(windowControls(f).saveAction).isEmpty());
    }
    EXPECT_EQ(QFileInfo(boardFile).size(), BoardFileLength(*fullBoard()));
    auto read = std::make_unique<BoardModel>();
    LoadBoardFile(*read, boardFile);
    EXPECT_TRUE(fuzz::sameBoard(*read, f.state().document.board));
}

TEST_F(RealDiskTest, AReadOnlyDiskRefusesEverySaveAndStillReads) {
    MainWindow& f = start();
    fillSmallBoard(f.state().document.board, 1);
    const QString boardFile = onDisk("kept.trx");
    ASSERT_TRUE(saveAs(boardFile).isEmpty());
    const QByteArray boardBytes = readBytes(boardFile);
    const QByteArray cfgBytes = readBytes(onDisk("board.cfg"));
    remount(MS_RDONLY);

    fillSmallBoard(f.state().document.board, 2, 2);
    // Copied before the refused saves, so that the comparison below shows they left the board in
    // memory as it was.
    const auto changed = std::make_unique<BoardModel>(f.state().document.board);
    EXPECT_EQ(command(windowControls(f).saveAction), QStringList{"File access denied."})
        << "replacing a file";
    EXPECT_EQ(saveAs(onDisk("new.trx")), QStringList{"File access denied."}) << "a new file";
    f.state().settings.colors.gridColor = 0x00ABCDEF;
    EXPECT_EQ(command(windowControls(f).saveConfigurationAction),
              QStringList{"File access denied."});
    EXPECT_EQ(readBytes(boardFile), boardBytes);
    EXPECT_EQ(readBytes(onDisk("board.cfg")), cfgBytes);
    EXPECT_TRUE(fuzz::sameBoard(f.state().document.board, *changed));

    // Reading needs no write access: the saved board and the configuration load.
    dialogs.openAnswers = {boardFile};
    EXPECT_TRUE(command(windowControls(f).openAction).isEmpty());
    EXPECT_EQ(f.state().document.board.trackCount, 1);
    EXPECT_TRUE(command(windowControls(f).openConfigurationAction).isEmpty());
    // The grid colour was changed above, so finding the defaults shows that loading replaced the
    // settings in memory.
    EXPECT_EQ(f.state().settings.colors, ColorSet{}) << "the saved board.cfg holds the defaults";

    remount(0);
    EXPECT_TRUE(command(windowControls(f).saveAction).isEmpty())
        << "writable again, the save goes through";
}

TEST_F(RealDiskTest, AnImmutableFileIsNotReplaced) {
    MainWindow& f = start();
    fillSmallBoard(f.state().document.board, 1);
    const QString boardFile = onDisk("locked.trx");
    ASSERT_TRUE(saveAs(boardFile).isEmpty());
    const QByteArray boardBytes = readBytes(boardFile);
    const QString cfg = onDisk("board.cfg");
    const QByteArray cfgBytes = readBytes(cfg);

    // Setting the flags replaces the whole set, so the current ones are read first and a single
    // bit is changed. If reading fails, nothing is written, since that would clear the others. A
    // read-only descriptor is enough for both calls.
    auto setImmutable = [](const QString& path, bool on) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    };
    if (!setImmutable(boardFile, true) || !setImmutable(cfg, true)) {
        GTEST_SKIP() << "this file system keeps no immutable flag: " << std::strerror(errno);
    }

    // The board changes first, so a file replaced in spite of the flag would differ from the bytes
    // kept above.
    fillSmallBoard(f.state().document.board, 2);
    EXPECT_EQ(command(windowControls(f).saveAction), QStringList{"File access denied."});
    EXPECT_EQ(command(windowControls(f).saveConfigurationAction),
              QStringList{"File access denied."});
    EXPECT_EQ(readBytes(boardFile), boardBytes);
    EXPECT_EQ(readBytes(cfg), cfgBytes);
    EXPECT_EQ(folderEntries(mountPoint), (QStringList{"board.cfg", "board.lib", "locked.trx"}));
    // An immutable file can still be read.
    dialogs.openAnswers = {boardFile};
    EXPECT_TRUE(command(windowControls(f).openAction).isEmpty());

    // Even root cannot write or delete an immutable file, so both flags are taken off again before
    // the fixture cleans up.
    EXPECT_TRUE(setImmutable(boardFile, false));
    EXPECT_TRUE(setImmutable(cfg, false));
}

}  // namespace
}  // namespace veltrona
