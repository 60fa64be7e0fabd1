// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/BinaryFile.h"
#include "platform/FileName.h"

namespace veltrona {

namespace {

int lastError() noexcept {
    return errno != 0 ? errno : EIO;
}

QString errorText(int errnoValue) {
    return QString::fromStdString(IoErrorMessage(errnoValue));
}

/// Fills in what a stat found; true when it is a regular file that may be opened.
bool classify(FileCheck& check, const QString& path, const struct stat& info, int64_t maxBytes) {
    check.mode = static_cast<unsigned>(info.st_mode);
    check.size = static_cast<int64_t>(info.st_size);
    if (S_ISLNK(info.st_mode)) {
        check.found = FileFound::SymbolicLink;
    } else if (!S_ISREG(info.st_mode)) {
        check.found = FileFound::NotRegular;
    } else if (check.size > maxBytes) {
        check.found = FileFound::TooLarge;
        check.problem = QStringLiteral("%1 is larger than %2").arg(path, SizeLimitText(maxBytes));
        return false;
    } else {
        check.found = FileFound::SmallRegular;
        return true;
    }
    check.problem = QString::fromStdString(notRegularFileMessage(path, check.mode));
    return false;
}

FileCheck failed(int errnoValue) {
    FileCheck check;
    if (errnoValue == ENOENT || errnoValue == ENOTDIR) return check;
    check.found = FileFound::Unreadable;
    check.problem = errorText(errnoValue);
    return check;
}

/// Reads the open file to its end, but never more than `maxBytes` + 1 bytes.
bool readAtMost(int fd, int64_t maxBytes, QByteArray& bytes, int& error) {
    constexpr qsizetype kChunk = 64 * 1024;
    bytes.clear();
    while (bytes.size() <= maxBytes) {
        const qsizetype before = bytes.size();
        const qsizetype want =
            std::min<qsizetype>(kChunk, static_cast<qsizetype>(maxBytes) + 1 - before);
        bytes.resize(before + want);
        errno = 0;
        const ssize_t got = ::read(fd, bytes.data() + before, static_cast<size_t>(want));
        if (got < 0) {
            if (errno == EINTR) {
                bytes.resize(before);
                continue;
            }
            error = lastError();
            bytes.clear();
            return false;
        }
        bytes.resize(before + got);
        if (got == 0) break;
    }
    return true;
}

}  // namespace

void FileCheck::require() const {
    if (fits()) return;
    if (found == FileFound::Nothing) throw IoError(IoErrorMessage(ENOENT));
    throw IoError(problem.toStdString());
}

QString SizeLimitText(int64_t bytes) {
    constexpr int64_t kKiB = 1024;
    constexpr int64_t kMiB = 1024 * kKiB;
    if (bytes > 0 && bytes % kMiB == 0) return QStringLiteral("%1 MiB").arg(bytes / kMiB);
    if (bytes > 0 && bytes % kKiB == 0) return QStringLiteral("%1 KiB").arg(bytes / kKiB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

FileCheck CheckSmallRegularFile(const QString& path, int64_t maxBytes, QByteArray* contents) {
    if (contents != nullptr) contents->clear();
    if (path.isEmpty() || path.contains(QChar(u'\0'))) return failed(EINVAL);
    const QByteArray name = FileNameBytes(path);

    // A look by name first: a device, a FIFO or a socket is never opened.
    struct stat info {};
    errno = 0;
    if (::lstat(name.constData(), &info) != 0) return failed(lastError());
    FileCheck check;
    if (!classify(check, path, info, maxBytes)) return check;

    errno = 0;
    const int fd =
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = lastError();
        // The name was replaced since the look: by a link (ELOOP), or by nothing.
        if (error == ELOOP && ::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
            check = FileCheck{};
            classify(check, path, info, maxBytes);
            return check;
        }
        return failed(error);
    }
    // The open file is what counts: the name may have been replaced since the first look.
    if (::fstat(fd, &info) != 0) {
        const int error = lastError();
        ::close(fd);
        return failed(error);
    }
    check = FileCheck{};
    if (classify(check, path, info, maxBytes) && contents != nullptr) {
        int error = 0;
        if (!readAtMost(fd, maxBytes, *contents, error)) {
            check.found = FileFound::Unreadable;
            check.problem = errorText(error);
        } else if (contents->size() > maxBytes) {
            contents->clear();
            check.found = FileFound::TooLarge;
            check.size = maxBytes + 1;
            check.problem =
                QStringLiteral("%1 is larger than %2").arg(path, SizeLimitText(maxBytes));
        }
    }
    ::close(fd);
    return check;
}

QString SetFileAside(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(u'\0'))) throw IoError(IoErrorMessage(EINVAL));
    const QString aside = path + QStringLiteral(".bad");
    const QByteArray from = FileNameBytes(path);
    const QByteArray to = FileNameBytes(aside);
    errno = 0;
    if (::rename(from.constData(), to.constData()) == 0) return aside;
    int error = lastError();
    // An older PATH.bad of another kind blocks the rename: a folder over a file or a file
    // over a folder (EISDIR, ENOTDIR), or a folder over a folder with entries (ENOTEMPTY,
    // EEXIST). It goes if it can go without losing more than a set-aside name: a file, a
    // link, or an empty folder.
    if (error == EISDIR || error == ENOTDIR || error == ENOTEMPTY || error == EEXIST) {
        struct stat old {};
        struct stat current {};
        if (::lstat(from.constData(), &current) == 0 && ::lstat(to.constData(), &old) == 0) {
            errno = 0;
            const int removed =
                S_ISDIR(old.st_mode) ? ::rmdir(to.constData()) : ::unlink(to.constData());
            if (removed == 0) {
                errno = 0;
                if (::rename(from.constData(), to.constData()) == 0) return aside;
            }
            error = lastError();
        }
    }
    throw IoError(IoErrorMessage(error));
}

}  // namespace veltrona
