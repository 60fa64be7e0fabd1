// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A guard for tests that put a FIFO where the program expects a file: should the code under
// test open it and wait for a writer, the guard releases it after 5 seconds, so the fault
// fails the case instead of hanging the suite.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace veltrona::testing {

/// While it lives, a thread that, once 5 seconds have passed, keeps opening `fifo` for writing
/// and closing it again, which releases a reader waiting on it (it then reads an empty file);
/// `fired()` tells whether it had to.
class FifoWatchdog final {
public:
    explicit FifoWatchdog(const QString& fifo)
        : fifo_(QFile::encodeName(fifo)), thread_([this] { watch(); }) {}
    ~FifoWatchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    bool fired() const { return fired_; }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) return;
        fired_ = true;
        // A faulty reader may open the FIFO again and again: keep releasing it until the
        // guard ends. It may have been set aside meanwhile; try that name too.
        do {
            for (const QByteArray& name : {fifo_, fifo_ + ".bad"}) {
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
        } while (!wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; }));
    }

    QByteArray fifo_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

/// Makes a FIFO at `path`, replacing a file there; returns whether it could.
inline bool makeFifo(const QString& path) {
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0;
}

}  // namespace veltrona::testing
