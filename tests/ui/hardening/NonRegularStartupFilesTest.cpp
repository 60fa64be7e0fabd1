// SPDX-License-Identifier: GPL-3.0-or-later
// The main window starts, says what is wrong and runs when board.cfg or board.lib is a FIFO, a
// device or a folder; Open and Open configuration refuse such files the same way. A watchdog
// (FifoWatchdog) releases a reader that waits on a FIFO after 5 seconds, so a fault fails the
// case instead of hanging the suite.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/platform/FifoWatchdog.h"
#include "fuzz/BoardEquality.h"
#include "ui/hardening/HardeningSupport.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using namespace veltrona::testing;

void makeFifo(const QString& path) {
    QFile::remove(path);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
}

TEST(NonRegularStartupFiles, AFifoConfigurationOrLibraryIsReportedAndTheWindowRuns) {
    for (const char* name : {"board.cfg", "board.lib"}) {
        SCOPED_TRACE(name);
        MainWindowHarness h;
        makeFifo(h.dir.file(name));
        {
            FifoWatchdog watchdog(h.dir.file(name));
            h.start();
            EXPECT_FALSE(watchdog.fired()) << "the start-up waited on the FIFO";
        }
        // The message names the file where it was found.
        EXPECT_EQ(h.dialogs.messages,
                  QStringList{h.dir.file(name) + " is a FIFO, not a regular file."});
        EXPECT_TRUE(h.form->isVisible());
        if (QString(name) == "board.lib") {
            EXPECT_EQ(h.state().components.library.componentCount, 0);
        }
    }
}

TEST(NonRegularStartupFiles, AFolderConfigurationIsReported) {
    MainWindowHarness h;
    QFile::remove(h.dir.file("board.cfg"));
    ASSERT_EQ(::mkdir(QFile::encodeName(h.dir.file("board.cfg")).constData(), 0755), 0);
    h.start();
    EXPECT_EQ(h.dialogs.messages, QStringList{h.dir.file("board.cfg") + " is a folder, not a regular file."});
    EXPECT_TRUE(h.form->isVisible());
}

TEST(NonRegularStartupFiles, OpenAndOpenConfigurationRefuseAFifoAndADevice) {
    MainWindowHarness h;
    MainWindow& f = h.start();
    ASSERT_TRUE(h.dialogs.messages.isEmpty());
    fillSmallBoard(f.state().document.board, 1);
    const auto board = std::make_unique<BoardModel>(f.state().document.board);
    const QString fifo = h.dir.file("pipe.trx");
    makeFifo(fifo);
    for (const QString& chosen : {fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(chosen.toStdString());
        h.dialogs.messages.clear();
        h.dialogs.openAnswers = {chosen};
        {
            FifoWatchdog watchdog(fifo);
            windowControls(f).openAction->trigger();
            EXPECT_FALSE(watchdog.fired());
        }
        const QString what = chosen == fifo ? "a FIFO" : "a character device";
        EXPECT_EQ(h.dialogs.messages, QStringList{chosen + " is " + what + ", not a regular file."});
        EXPECT_TRUE(fuzz::sameBoard(f.state().document.board, *board));
    }

    const ConfigValues before = configValues(f.state());
    makeFifo(h.dir.file("board.cfg"));
    h.dialogs.messages.clear();
    {
        FifoWatchdog watchdog(h.dir.file("board.cfg"));
        windowControls(f).openConfigurationAction->trigger();
        EXPECT_FALSE(watchdog.fired());
    }
    EXPECT_EQ(h.dialogs.messages, QStringList{h.dir.file("board.cfg") + " is a FIFO, not a regular file."});
    EXPECT_EQ(configValues(f.state()), before);
}

}  // namespace
}  // namespace veltrona
