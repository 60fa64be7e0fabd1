// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace veltrona::fuzz {

namespace {

std::string makeScratchFolder() {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/veltrona-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

/// Starts a process that removes `folder` once this one has ended in any way: a finding ends
/// the fuzzer with abort() or _Exit(), a timeout with a signal, and neither runs exit
/// handlers. The watcher waits for the end of a pipe whose writing end only this process
/// holds; the system closes it however the process ends.
void removeWhenThisProcessEnds(const std::string& folder) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return;
    const pid_t watcher = ::fork();
    if (watcher == 0) {
        ::close(channel[1]);
        char byte;
        while (::read(channel[0], &byte, 1) != 0) {
        }
        ::execl("/bin/rm", "rm", "-rf", "--", folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(1);
    }
    ::close(channel[0]);
    // channel[1] stays open for the life of this process.
}

const std::string& scratchPath() {
    // Never destroyed: the exit handler that removes the folder runs after the statics' own
    // destructors.
    static const std::string& path = *new std::string([] {
        std::string made = makeScratchFolder();
        removeWhenThisProcessEnds(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchPath(), ignored);
        });
        return made;
    }());
    return path;
}

}  // namespace

const QString& scratchFolder() {
    static const QString folder = QFile::decodeName(QByteArray::fromStdString(scratchPath()));
    return folder;
}

QString writeInput(const char* name, const uint8_t* data, std::size_t size) {
    const std::string path = scratchPath() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) ||
        std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    return QFile::decodeName(QByteArray::fromStdString(path));
}

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "Property broken: %s\n", what);
    std::abort();
}

}  // namespace veltrona::fuzz
