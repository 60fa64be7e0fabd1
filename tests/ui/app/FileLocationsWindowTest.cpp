// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "model/BoardFile.h"
#include "settings/ConfigFile.h"
#include "ui/settings/ModalDialogTestSupport.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/StartupFiles.h"
#include "app/AboutDialog.h"
#include "app/MainWindow.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using testing::ScriptedDialogs;

/// The main window searching folders of the test's own: a working folder, the user's data
/// and configuration folders and one installed folder, all empty at first.
class FileLocationsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test goes on
        // without its folders.
        ASSERT_TRUE(root.isValid());
        folders.working = make("work");
        folders.userData = make("data/veltrona");
        folders.userConfig = root.filePath("config/veltrona");  // not made: saving makes it
        // The installed folders are a list; the tests here use one entry and reach it with at(0).
        folders.installed = {make("usr/share/veltrona")};
    }

    // Creates the folder with its parents and returns the full path. The check is an EXPECT
    // because ASSERT macros cannot be used in a function that returns a value.
    QString make(const QString& relative) {
        EXPECT_TRUE(QDir().mkpath(root.filePath(relative)));
        return root.filePath(relative);
    }

    static QString in(const QString& folder, const char* name) { return QDir(folder).filePath(name); }

    static QByteArray bytesOf(const QString& path) {
        // A file that cannot be opened gives a text of its own, so a missing file and an empty one
        // do not compare as equal.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    /// board.cfg with the built-in settings and Board colour `board`.
    static void writeConfiguration(const QString& path, uint32_t board) {
        // The user's configuration folder is not made by SetUp(), so it is created here before the
        // write. A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ColorSet colors;
        colors.boardColor = board;
        DisplaySwitches display;
        PrintSettings print;
        WriteConfiguration(path, colors, display, print);
    }

    // The folders are set between construction and start(), because start() is what searches them.
    // The reference returned holds until `form` is reset or replaced.
    MainWindow& startForm() {
        form = std::make_unique<MainWindow>(&dialogs);
        form->setSearchFolders(folders);
        form->start();
        QApplication::processEvents();
        return *form;
    }

    QTemporaryDir root;
    SearchFolders folders;
    ScriptedDialogs dialogs;
    // Members are destroyed in reverse order, so the window goes before the dialogs it points to
    // and before the temporary folders it has files in.
    std::unique_ptr<MainWindow> form;
};

// The two files lie in different folders, which shows that each is searched for by itself and not
// taken from one common folder.
TEST_F(FileLocationsWindowTest, StartsWithTheInstalledLibraryAndTheUsersConfiguration) {
    testing::writeFile(in(folders.installed.at(0), "board.lib"), testing::smallLibrary());
    writeConfiguration(in(folders.userConfig, "board.cfg"), 0x00102030);
    MainWindow& f = startForm();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    EXPECT_EQ(f.state().settings.colors.boardColor, 0x00102030u);
    EXPECT_EQ(f.state().components.library.componentCount, 2);
    EXPECT_EQ(f.state().components.library.shape(f.state().components.current.name.view()).pads.count, 2);  // DIP 8 loaded from it
    EXPECT_EQ(f.libraryInUse(), in(folders.installed.at(0), "board.lib"));
    EXPECT_EQ(f.configurationInUse(), in(folders.userConfig, "board.cfg"));
}

// Puts good files in the working folder and broken ones behind them. An empty message list then
// proves that the search stopped at the first match.
TEST_F(FileLocationsWindowTest, TheWorkingFolderWinsAndTheFilesBehindItAreNotRead) {
    // Unreadable files further down the search order would be reported if they were read.
    testing::writeFile(in(folders.working, "board.lib"), testing::smallLibrary());
    testing::writeFile(in(folders.userData, "board.lib"), QByteArray(3, '\x07'));
    testing::writeFile(in(folders.installed.at(0), "board.lib"), QByteArray(3, '\x07'));
    writeConfiguration(in(folders.working, "board.cfg"), 0x00000111);
    ASSERT_TRUE(QDir().mkpath(folders.userConfig));
    testing::writeFile(in(folders.userConfig, "board.cfg"), QByteArray(5, '\x01'));
    MainWindow& f = startForm();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    EXPECT_EQ(f.state().settings.colors.boardColor, 0x00000111u);
    EXPECT_EQ(f.libraryInUse(), in(folders.working, "board.lib"));
    EXPECT_EQ(f.configurationInUse(), in(folders.working, "board.cfg"));

    // Saving writes back to the working folder's file; the user's stays as it was.
    f.state().settings.colors.boardColor = 0x00000222;
    windowControls(f).saveConfigurationAction->trigger();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // A new state receives the values read, so the check sees what is in the file and not what the
    // window still has in memory.
    EditorState read;
    ReadConfiguration(in(folders.working, "board.cfg"), {read.settings.colors, read.settings.display, read.settings.print});
    EXPECT_EQ(read.settings.colors.boardColor, 0x00000222u);
    // The broken five bytes are still there, so saving did not touch the user's file.
    EXPECT_EQ(bytesOf(in(folders.userConfig, "board.cfg")), QByteArray(5, '\x01'));
}

// The configuration is read before the library. When it is missing, start-up reports that and
// leaves the library unread although the file exists; saving then creates what the next start
// needs.
TEST_F(FileLocationsWindowTest, WithoutAnyConfigurationSavingMakesTheUsersOneThatTheNextStartReads) {
    testing::writeFile(in(folders.installed.at(0), "board.lib"), testing::smallLibrary());
    MainWindow& f = startForm();
    EXPECT_EQ(dialogs.messages, QStringList{"File not found."});
    EXPECT_EQ(f.state().components.library.componentCount, 0) << "start-up stops at the configuration";
    EXPECT_TRUE(f.configurationInUse().isEmpty());
    EXPECT_TRUE(f.libraryInUse().isEmpty());

    dialogs.messages.clear();
    f.state().settings.colors.boardColor = 0x00445566;
    windowControls(f).saveConfigurationAction->trigger();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    const QString saved = in(folders.userConfig, "board.cfg");
    EXPECT_EQ(QFileInfo(saved).size(), kConfigFileSize);
    // After the first save the new file counts as the one in use, so a later save goes to the same
    // place.
    EXPECT_EQ(f.configurationInUse(), saved);
    EXPECT_FALSE(QFile::exists(in(folders.working, "board.cfg"))) << "the working folder stays as it was";

    // The old window has to go first: assigning a new one in startForm() would build the second
    // while the first still existed.
    form.reset();
    MainWindow& again = startForm();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    EXPECT_EQ(again.state().settings.colors.boardColor, 0x00445566u);
    // With a configuration found, start-up gets as far as the library this time.
    EXPECT_EQ(again.state().components.library.componentCount, 2);
}

TEST_F(FileLocationsWindowTest, AFreshUserStartsWithTheInstalledFilesAndSavesTheirOwn) {
    const QString installedLibrary = in(folders.installed.at(0), "board.lib");
    const QString installedConfiguration = in(folders.installed.at(0), "board.cfg");
    testing::writeFile(installedLibrary, testing::smallLibrary());
    writeConfiguration(installedConfiguration, 0x00000333);
    // The bytes are taken before the window starts, to prove later that saving left the installed
    // file as it was.
    const QByteArray installedBytes = bytesOf(installedConfiguration);
    MainWindow& f = startForm();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    EXPECT_EQ(f.state().settings.colors.boardColor, 0x00000333u);
    EXPECT_EQ(f.state().components.library.componentCount, 2);
    EXPECT_EQ(f.libraryInUse(), installedLibrary);
    EXPECT_EQ(f.configurationInUse(), installedConfiguration);

    // The installed file is the system's: the user's own is written and used from then on.
    f.state().settings.colors.boardColor = 0x00000444;
    f.saveConfiguration();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(bytesOf(installedConfiguration), installedBytes);
    EXPECT_EQ(f.configurationInUse(), in(folders.userConfig, "board.cfg"));
    form.reset();
    // The installed file still holds 0x333, so reading 0x444 shows that the user's folder is
    // searched before the installed one.
    EXPECT_EQ(startForm().state().settings.colors.boardColor, 0x00000444u);
}

TEST_F(FileLocationsWindowTest, ABrokenConfigurationIsRepairedWhereItIs) {
    // A short board.cfg in the user's folder: reported, and "Save configuration" replaces
    // that file instead of writing a second one.
    ASSERT_TRUE(QDir().mkpath(folders.userConfig));
    testing::writeFile(in(folders.userConfig, "board.cfg"), QByteArray(10, '\0'));
    MainWindow& f = startForm();
    EXPECT_EQ(dialogs.messages, QStringList{"Read beyond end of file."});
    // The file counts as in use even though reading it failed; this is what directs the save below
    // to the same path.
    EXPECT_EQ(f.configurationInUse(), in(folders.userConfig, "board.cfg"));
    dialogs.messages.clear();
    f.saveConfiguration();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(QFileInfo(in(folders.userConfig, "board.cfg")).size(), kConfigFileSize);
    EXPECT_FALSE(QFile::exists(in(folders.working, "board.cfg")));
}

// The message is the same as for a missing configuration. What tells the cases apart is that the
// configuration is in use here and the library is not.
TEST_F(FileLocationsWindowTest, AMissingLibraryIsReportedAsBefore) {
    writeConfiguration(in(folders.working, "board.cfg"), 0);
    MainWindow& f = startForm();
    EXPECT_EQ(dialogs.messages, QStringList{"File not found."});
    EXPECT_EQ(f.state().components.library.componentCount, 0);
    EXPECT_TRUE(f.libraryInUse().isEmpty());
    EXPECT_EQ(f.configurationInUse(), in(folders.working, "board.cfg"));
}

TEST_F(FileLocationsWindowTest, OpenConfigurationSearchesAgain) {
    testing::writeFile(in(folders.working, "board.lib"), testing::smallLibrary());
    writeConfiguration(in(folders.userConfig, "board.cfg"), 0x00000001);
    MainWindow& f = startForm();
    ASSERT_EQ(f.state().settings.colors.boardColor, 0x00000001u);
    // A board.cfg put in the working folder meanwhile comes first.
    writeConfiguration(in(folders.working, "board.cfg"), 0x00000002);
    // Opening the configuration does not go back to the path in use but repeats the search, so the
    // file added since start-up is found.
    windowControls(f).openConfigurationAction->trigger();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(f.state().settings.colors.boardColor, 0x00000002u);
    EXPECT_EQ(f.configurationInUse(), in(folders.working, "board.cfg"));
}

TEST_F(FileLocationsWindowTest, TheProgramsOwnFoldersAreTheUsersXdgFolders) {
    // Without setSearchFolders() the window searches the program's folders: the test run's
    // XDG_CONFIG_HOME (set by the test's main) and the working folder.
    testing::ScopedWorkingDirectory dir;
    testing::writeFile(dir.file("board.lib"), testing::smallLibrary());
    const QString userConfig = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("veltrona/board.cfg");
    // With the variable empty the path above would be relative to the working folder, so this is
    // checked before anything is written there.
    ASSERT_FALSE(qEnvironmentVariable("XDG_CONFIG_HOME").isEmpty());
    writeConfiguration(userConfig, 0x00ABCDEF);
    // Built by hand because startForm() would set the test's own folders, and the program's own
    // are what is under test.
    form = std::make_unique<MainWindow>(&dialogs);
    form->start();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    EXPECT_EQ(form->state().settings.colors.boardColor, 0x00ABCDEFu);
    EXPECT_EQ(form->configurationInUse(), userConfig);
    // Both sides are made canonical, since the path in use may be relative or lead through a
    // symbolic link and still name the same file.
    EXPECT_EQ(QFileInfo(form->libraryInUse()).canonicalFilePath(), QFileInfo(dir.file("board.lib")).canonicalFilePath());
    form.reset();
    // This folder serves the whole test run, so a file left here could be found by a later test
    // that does not set its own folders.
    QFile::remove(userConfig);
}

TEST_F(FileLocationsWindowTest, TheAboutBoxNamesTheFilesInUse) {
    testing::writeFile(in(folders.installed.at(0), "board.lib"), testing::smallLibrary());
    writeConfiguration(in(folders.working, "board.cfg"), 0);
    startForm();
    QString libraryText, configurationText, libraryTip;
    // Starts as false, so the test also fails if the box never opens and the function below never
    // runs.
    bool fits = false;
    // This has to be set up before the action is triggered, because the trigger does not return
    // while the modal box is open. The texts are copied out and checked afterwards.
    testing::answerNextModal([&](QDialog& dialog) {
        auto* box = qobject_cast<AboutDialog*>(&dialog);
        // A failed ASSERT leaves this function only. The texts then stay empty and the checks
        // after the trigger fail as well.
        ASSERT_NE(box, nullptr);
        libraryText = box->libraryLabel->text();
        libraryTip = box->libraryLabel->toolTip();
        configurationText = box->configurationLabel->text();
        // The label must be at least as wide as its text wants, and the second label and the
        // button must lie wholly inside the box. A long path therefore must not push anything out.
        fits = box->libraryLabel->sizeHint().width() <= box->libraryLabel->width() &&
               box->rect().contains(box->configurationLabel->geometry()) &&
               box->rect().contains(box->okButton->geometry());
    });
    windowControls(*form).aboutAction->trigger();
    EXPECT_TRUE(libraryText.startsWith("Library: ")) << libraryText.toStdString();
    EXPECT_TRUE(libraryText.endsWith("board.lib")) << libraryText.toStdString();
    // The label may show a shortened path that still ends in the file name; the tool tip holds the
    // whole of it.
    EXPECT_EQ(libraryTip, in(folders.installed.at(0), "board.lib"));
    EXPECT_TRUE(configurationText.startsWith("Configuration: ")) << configurationText.toStdString();
    EXPECT_TRUE(fits);

    // Without files the box says so.
    AboutDialog empty(form.get(), FilesInUse{});
    EXPECT_EQ(empty.libraryLabel->text(), "Library: none");
    EXPECT_EQ(empty.configurationLabel->text(), "Configuration: none");
    // A short path is shown whole.
    AboutDialog shortPaths(form.get(), FilesInUse{"/a/board.lib", "/b/board.cfg"});
    EXPECT_EQ(shortPaths.libraryLabel->text(), "Library: /a/board.lib");
    EXPECT_EQ(shortPaths.configurationLabel->text(), "Configuration: /b/board.cfg");
}

// openBoard() with a path reports success by its return value. The failed second call must leave
// the first board and its name in place, which is why the good file is opened first.
TEST_F(FileLocationsWindowTest, OpenBoardFileOpensAGivenBoardOrReportsWhyNot) {
    testing::writeFile(in(folders.working, "board.lib"), testing::smallLibrary());
    writeConfiguration(in(folders.working, "board.cfg"), 0);
    MainWindow& f = startForm();
    auto board = std::make_unique<BoardModel>();
    board->trackCount = 1;
    // Tracks are numbered from 1. The third value is the end's x, 90, which is checked after
    // loading.
    board->tracks[1] = TrackSegment{10, 10, 90, 10, 4};
    const QString path = in(folders.working, "given.trx");
    SaveBoardFile(*board, path);

    EXPECT_TRUE(f.openBoard(path));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(f.state().document.fileName, path);
    EXPECT_EQ(f.state().document.board.trackCount, 1);
    EXPECT_EQ(f.state().document.board.tracks[1].x2, 90);

    EXPECT_FALSE(f.openBoard(in(folders.working, "missing.trx")));
    EXPECT_EQ(dialogs.messages, QStringList{"File not found."});
    EXPECT_EQ(f.state().document.fileName, path) << "the open board stays";
    EXPECT_EQ(f.state().document.board.trackCount, 1);
}

TEST_F(FileLocationsWindowTest, TheWindowShowsTheProgramsIconAtEverySize) {
    MainWindow& f = startForm();
    const QIcon icon = f.windowIcon();
    // The checks on sizes and pixels below mean nothing for an empty icon.
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    }
    // The picture is the board's: green in the corner region, the copper pad's gold at the
    // centre of the large pad, its white drill hole in the middle.
    const QImage big = icon.pixmap(256).toImage().convertToFormat(QImage::Format_RGB32);
    // pixmap() may give a picture smaller than the one asked for, and the fixed pixel positions
    // below hold for 256 by 256 only.
    ASSERT_EQ(big.size(), QSize(256, 256));
    const QColor board = big.pixelColor(40, 30);
    // The margin of 40 asks for a clear green without tying the test to one exact shade.
    EXPECT_GT(board.green(), board.red() + 40) << "board green";
    // Eighteen pixels to the right of the hole's centre at (64, 192), which is on the copper
    // beside the hole.
    const QColor pad = big.pixelColor(64 + 18, 192);
    EXPECT_GT(pad.red(), 200);
    EXPECT_GT(pad.green(), 140);
    EXPECT_LT(pad.blue(), 120);
    EXPECT_EQ(big.pixelColor(64, 192), QColor(Qt::white));
}

}  // namespace
}  // namespace veltrona
