// The main window starts, says what is wrong and runs when board.cfg or board.lib is a FIFO, a
// device or a folder; Open and Open configuration refuse such files the same way. A watchdog
// thread releases a reader that waits on a FIFO after 5 seconds, so a fault fails the case
// instead of hanging the suite.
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

#include "fuzz/BoardEquality.h"
#include "ui/hardening/HardeningSupport.h"

namespace veltrona {
namespace {

using namespace veltrona::testing;

/// While it lives, a thread that opens `fifo` for writing once 5 seconds have passed, which
/// releases a reader waiting on it; `fired()` tells whether it had to.
class FifoWatchdog final {
public:
    explicit FifoWatchdog(QString fifo)
        : fifo_(QFile::encodeName(fifo)), thread_([this] { watch(); }) {}
    ~FifoWatchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    bool fired() const { return fired_; }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) return;
        fired_ = true;
        const int fd = ::open(fifo_.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }

    QByteArray fifo_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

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
            f.openAction->trigger();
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
        f.openConfigurationAction->trigger();
        EXPECT_FALSE(watchdog.fired());
    }
    EXPECT_EQ(h.dialogs.messages, QStringList{h.dir.file("board.cfg") + " is a FIFO, not a regular file."});
    EXPECT_EQ(configValues(f.state()), before);
}

}  // namespace
}  // namespace veltrona
