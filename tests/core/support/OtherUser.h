// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers of the tests that need a second user: a user account made for the test and removed
// after it, and running a piece of code in a child process as that user.

#include <gtest/gtest.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace veltrona::testing {

/// A user account that exists while the object lives (useradd, then userdel). Needs root;
/// `reason()` says why there is none otherwise.
class TemporaryUser final {
public:
    TemporaryUser() {
        if (::geteuid() != 0) {
            reason_ = "acting as another user needs root";
            return;
        }
        name_ = "vtest" + std::to_string(::getpid());
        const std::string add =
            "useradd --no-create-home --shell /usr/sbin/nologin " + name_ + " >/dev/null 2>&1";
        // The account files are locked while another useradd runs: try a few times.
        for (int attempt = 0; attempt < 20 && !made_; ++attempt) {
            made_ = std::system(add.c_str()) == 0;
            if (!made_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!made_) {
            reason_ = "useradd could not make a test user";
            return;
        }
        const passwd* entry = ::getpwnam(name_.c_str());
        if (entry == nullptr) {
            reason_ = "the test user made by useradd is not found";
            return;
        }
        uid_ = entry->pw_uid;
        gid_ = entry->pw_gid;
    }
    ~TemporaryUser() {
        if (!made_) return;
        const std::string remove = "userdel " + name_ + " >/dev/null 2>&1";
        for (int attempt = 0; attempt < 20 && std::system(remove.c_str()) != 0; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    TemporaryUser(const TemporaryUser&) = delete;
    TemporaryUser& operator=(const TemporaryUser&) = delete;

    bool exists() const noexcept { return reason_.empty(); }
    const std::string& reason() const noexcept { return reason_; }
    uid_t uid() const noexcept { return uid_; }
    gid_t gid() const noexcept { return gid_; }

private:
    std::string name_;
    std::string reason_;
    bool made_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

/// Runs `body` in a child process with the user and group ids `uid`, `gid` and no
/// supplementary groups, and returns what it returned; "<child failed>" when the child could not
/// take the ids, crashed or took longer than 20 s (it is then killed).
inline std::string runAsUser(uid_t uid, gid_t gid, const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return "<child failed>";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string answer = "<child failed>";
        if (::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0) {
            answer = body();
        }
        (void)!::write(channel[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        pollfd wait{channel[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            ::kill(child, SIGKILL);
            answer = "<child failed>";
            break;
        }
        char buffer[512];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "<child failed>";
    return answer;
}

}  // namespace veltrona::testing
