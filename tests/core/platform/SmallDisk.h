// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small tmpfs of its own for the tests that fill a disk: mounted on a fresh folder while the
// object lives, filled up to a chosen number of free bytes. Mounting needs root (CI runs the
// tests as root); reason() says why there is no disk otherwise.

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace veltrona::testing {

class SmallDisk final {
public:
    /// The page of tmpfs: its unit of room.
    static constexpr int64_t kPage = 4096;

    explicit SmallDisk(int64_t bytes) {
        if (::geteuid() != 0) {
            reason_ = "mounting a small file system needs root";
            return;
        }
        if (!base_.isValid()) {
            reason_ = "no temporary folder";
            return;
        }
        path_ = base_.filePath(QStringLiteral("disk"));
        QDir().mkpath(path_);
        const QByteArray where = QFile::encodeName(path_);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("veltrona-test", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.c_str()) != 0) {
            reason_ =
                "cannot mount a tmpfs on " + where.toStdString() + ": " + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (!mounted_) return;
        const QByteArray where = QFile::encodeName(path_);
        if (::umount2(where.constData(), 0) != 0) (void)::umount2(where.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const noexcept { return mounted_; }
    const std::string& reason() const noexcept { return reason_; }
    const QString& path() const noexcept { return path_; }
    QString file(const QString& name) const { return path_ + QLatin1Char('/') + name; }

    /// Bytes a new file may still take.
    int64_t freeBytes() const {
        struct statvfs info {};
        if (::statvfs(QFile::encodeName(path_).constData(), &info) != 0) return -1;
        return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
    }

    /// Writes the file "filler" so that `bytes` (whole pages) stay free; false when the disk
    /// has less room than that already.
    bool leaveFree(int64_t bytes) {
        const int64_t fill = freeBytes() - bytes;
        if (fill < 0 || fill % kPage != 0 || bytes % kPage != 0) return false;
        QFile filler(file(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
        const QByteArray block(static_cast<qsizetype>(kPage), 'f');
        for (int64_t done = 0; done < fill; done += kPage) {
            if (filler.write(block) != block.size()) return false;
        }
        filler.close();
        return freeBytes() == bytes;
    }

private:
    QTemporaryDir base_;
    QString path_;
    std::string reason_;
    bool mounted_ = false;
};

}  // namespace veltrona::testing
