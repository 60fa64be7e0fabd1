// SPDX-License-Identifier: GPL-3.0-or-later
// The main window starts and says what is wrong when its own settings file, veltrona.ini, is
// a FIFO, a huge file or a symbolic link: a FIFO or a huge file is set aside as
// veltrona.ini.bad, a link is left alone and nothing is saved through it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/platform/FifoWatchdog.h"
#include "core/support/TempFiles.h"
#include "model/BoardFile.h"
#include "settings/ProgramSettings.h"
#include "ui/hardening/HardeningSupport.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using namespace veltrona::testing;

unsigned lstatMode(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return 0;
    return static_cast<unsigned>(info.st_mode);
}

/// The user's configuration folder of each case is a folder of its own.
class ProgramSettingsAtStartup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        folder = config.filePath("veltrona");
        path = folder + "/veltrona.ini";
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override {
        h.form.reset();
        oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    QTemporaryDir config;
    QByteArray oldConfig;
    QString folder;
    QString path;
    MainWindowHarness h;
};

TEST_F(ProgramSettingsAtStartup, AFifoIsReportedAndSetAsideAndTheWindowRuns) {
    ASSERT_TRUE(makeFifo(path));
    {
        FifoWatchdog watchdog(path);
        h.start();
        EXPECT_FALSE(watchdog.fired()) << "the start-up waited on the FIFO";
    }
    EXPECT_EQ(h.dialogs.messages,
              QStringList{"The settings file " + path +
                          " is a FIFO, not a regular file; it was set aside as " + path +
                          ".bad and the settings are at their defaults."});
    EXPECT_TRUE(h.form->isVisible());
    EXPECT_TRUE(S_ISFIFO(lstatMode(path + ".bad")));
    EXPECT_EQ(lstatMode(path), 0u);
    EXPECT_EQ(h.state().settings.artwork, ArtworkOptions{});
    // The board.cfg and board.lib of the working folder were read all the same.
    EXPECT_EQ(h.state().components.library.componentCount, 2);

    // Saving a board writes a fresh settings file with it as the recent file.
    h.dialogs.saveAnswers = {h.dir.file("saved.trx")};
    windowControls(*h.form).saveAsAction->trigger();
    EXPECT_EQ(ProgramSettings::recentFiles(), QStringList{h.dir.file("saved.trx")});
    EXPECT_TRUE(S_ISREG(lstatMode(path)));
    EXPECT_EQ(h.dialogs.messages.size(), 1) << h.dialogs.messages.join("|").toStdString();
}

TEST_F(ProgramSettingsAtStartup, ASparseFileOfEightGigabytesIsSetAsideUnread) {
    putSparseFile(path, qint64{8} << 30);  // no disk used
    rusage before{};
    ASSERT_EQ(::getrusage(RUSAGE_SELF, &before), 0);
    h.start();
    rusage after{};
    ASSERT_EQ(::getrusage(RUSAGE_SELF, &after), 0);
    EXPECT_TRUE(h.form->isVisible());
    EXPECT_EQ(h.dialogs.messages, QStringList{"The settings file " + path +
                                              " is larger than 1 MiB; it was set aside as " + path +
                                              ".bad and the settings are at their defaults."});
    EXPECT_EQ(QFileInfo(path + ".bad").size(), int64_t{8} << 30);
    EXPECT_FALSE(QFileInfo::exists(path));
    // The peak memory of the process (KiB) grew by what a window takes, not by the file.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024);
}

TEST_F(ProgramSettingsAtStartup, ASymbolicLinkIsReportedAndNothingIsSavedThroughIt) {
    const QString other = folder + "/other.ini";
    const QByteArray saved = "[export]\npadDrillMm=1.5\n\n[files]\nrecent=/boards/a.trx\n";
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(saved), saved.size());
    }
    ASSERT_EQ(::symlink("other.ini", QFile::encodeName(path).constData()), 0);
    const QStringList entriesBefore = folderEntries(folder);

    h.start();
    EXPECT_TRUE(h.form->isVisible());
    EXPECT_EQ(h.dialogs.messages,
              QStringList{"The settings file " + path +
                          " is a symbolic link; it is neither read nor written through, so the "
                          "settings are at their defaults and are not saved."});

    // Opening and saving a board would remember it; the Gerber export would keep its drill.
    BoardModel board;
    fillSmallBoard(board, 1);
    SaveBoardFile(board, h.dir.file("first.trx"));
    h.dialogs.openAnswers = {h.dir.file("first.trx")};
    windowControls(*h.form).openAction->trigger();
    h.dialogs.saveAnswers = {h.dir.file("second.trx")};
    windowControls(*h.form).saveAsAction->trigger();
    ASSERT_TRUE(QFileInfo::exists(h.dir.file("second.trx")));
    ProgramSettings::setPadDrillMm(2.0);

    EXPECT_EQ(readBytes(other), saved);
    EXPECT_TRUE(S_ISLNK(lstatMode(path)));
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), other);
    EXPECT_EQ(folderEntries(folder), entriesBefore);
    EXPECT_EQ(h.dialogs.messages.size(), 1) << h.dialogs.messages.join("|").toStdString();
}

}  // namespace
}  // namespace veltrona
