// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace veltrona {

// Files the program keeps for itself (its settings file, its recovery copies) sit at a fixed
// name that anything may take: a FIFO that would make a reader wait forever, a device, a
// folder, a huge file, a symbolic link. These helpers look at such a name before anything
// reads it, and move what does not belong there out of the way.

/// What CheckSmallRegularFile found at a name.
enum class FileFound {
    Nothing,       ///< No file of that name (or a folder on the way to it is missing).
    SmallRegular,  ///< A regular file no larger than the limit: it may be read.
    TooLarge,      ///< A regular file larger than the limit.
    NotRegular,    ///< A folder, a FIFO, a device or a socket.
    SymbolicLink,  ///< A symbolic link; it is never followed.
    Unreadable,    ///< Something that cannot be looked at or opened (permissions, I/O error).
};

/// The result of CheckSmallRegularFile.
struct FileCheck {
    FileFound found = FileFound::Nothing;
    unsigned mode = 0;  ///< st_mode of what is at the name itself; 0 for Nothing.
    int64_t size = 0;   ///< Its size in bytes as the system gives it.
    /// For TooLarge, NotRegular, SymbolicLink and Unreadable the message the user reads,
    /// without a full stop: "NAME is larger than 1 MiB", "NAME is a FIFO, not a regular file"
    /// (notRegularFileMessage), or the IoErrorMessage of the failed call ("File access
    /// denied"). Empty otherwise.
    QString problem;

    bool fits() const noexcept { return found == FileFound::SmallRegular; }
    /// Throws IoError with `problem` unless the file fits; Nothing is "File not found".
    void require() const;
};

/// Looks at `path` without following a symbolic link at that name and without waiting:
/// a first lstat keeps devices, FIFOs and sockets from being opened at all; a regular file
/// is then opened with O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC and looked at
/// again through the open descriptor, so a name replaced in between is still caught. The
/// file fits when it is a regular file of at most `maxBytes` bytes. With `contents`, the bytes
/// of a fitting file are read from that same descriptor into it (and a file that grew past the
/// limit meanwhile is TooLarge); `contents` is left empty otherwise. Never throws.
FileCheck CheckSmallRegularFile(const QString& path, int64_t maxBytes,
                                QByteArray* contents = nullptr);

/// The limit as the user reads it: "1 MiB", "64 KiB", or "1000 bytes".
QString SizeLimitText(int64_t bytes);

/// Moves whatever is at `path` (a file, a FIFO, a device node, a folder, a symbolic link) to
/// PATH.bad and returns that name. Only the name is renamed: a link is moved as the link, its
/// target is not touched. An older PATH.bad is replaced; when it is of another kind (a folder
/// where a file goes, or the reverse) it is removed first, but a folder only when it is empty.
/// Throws IoError when the rename fails ("File not found", "File access denied", ...).
QString SetFileAside(const QString& path);

}  // namespace veltrona
