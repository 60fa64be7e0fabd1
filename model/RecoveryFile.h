// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "model/BoardModel.h"

namespace veltrona {

/// A board read back from a recovery copy, with the name of the file it was edited as and
/// the moment the copy was written.
struct RecoveredBoard {
    std::unique_ptr<BoardModel> board;
    QString originalName;  ///< As given to write(); empty for a board never saved.
    QDateTime writtenAt;   ///< In UTC, to the millisecond.
};

/// The largest recovery copy there can be: a board file with every table full, and a trailer
/// with the longest file name the system takes. Anything larger is not a recovery copy and is
/// never read.
int64_t MaxRecoveryCopyBytes() noexcept;

/// One recovery copy: a file at a path the caller chooses (in the user's configuration folder,
/// never beside the board, which may be read-only or shared).
///
/// The file is a board file followed by a trailer: the original name's bytes, the time as
/// milliseconds since 1970 UTC (8 bytes, little-endian), the name's length (4 bytes) and the
/// 8 bytes "VLTRECV1". The board part opens like any board file. It is written the way Save
/// writes (a temporary renamed over the old copy), so a crash while it is written leaves the
/// previous copy whole. A symbolic link at the copy's name is never written through nor read.
class RecoveryFile final {
public:
    /// The copy at `path`; nothing is touched until write(), read() or remove().
    explicit RecoveryFile(QString path);

    /// The copy's full name.
    const QString& path() const noexcept { return path_; }
    /// Whether a copy exists (a regular file of that name).
    bool exists() const;

    /// Writes the copy of `board`, made while it was edited as `originalName`, at `when`,
    /// replacing an older copy only when complete. Makes the folder when it is missing.
    /// Throws IoError (the older copy then stays); a symbolic link at the name is refused
    /// and left as it is.
    void write(const BoardModel& board, const QString& originalName,
               const QDateTime& when = QDateTime::currentDateTimeUtc()) const;

    /// The copy, or nullopt when there is none. A copy that is not a regular file (a link, a
    /// FIFO, a folder), is larger than MaxRecoveryCopyBytes(), is damaged (no trailer, a
    /// trailer that does not fit the board before it) or cannot be read throws IoError; the
    /// oversized and the non-regular ones are refused before any byte is read
    /// (CheckSmallRegularFile).
    std::optional<RecoveredBoard> read() const;

    /// Removes the copy; none is no error. Throws IoError when it exists and stays.
    void remove() const;

private:
    QString path_;
};

/// An exclusive lock on a file beside a recovery copy (the copy's name with ".lock" added),
/// held while the object lives. The lock is the system's (flock), so it goes with the process
/// that holds it, also when that process is killed: a copy whose lock can be taken belongs to
/// no running editor. Two holders in one process exclude each other too.
class RecoveryLock final {
public:
    /// Takes the lock of `copyPath` without waiting; check held().
    explicit RecoveryLock(const QString& copyPath);
    ~RecoveryLock();
    RecoveryLock(const RecoveryLock&) = delete;
    RecoveryLock& operator=(const RecoveryLock&) = delete;

    bool held() const noexcept { return fd_ >= 0; }
    /// Removes the lock file and lets the lock go.
    void removeAndRelease();

    static QString lockPathOf(const QString& copyPath);

private:
    QString lockPath_;
    int fd_ = -1;
};

/// A recovery copy left by an editor that no longer runs, read whole, and locked for the
/// caller while the object lives, so no other editor offers it at the same time.
struct AbandonedCopy {
    RecoveryFile file;
    RecoveredBoard content;
    std::unique_ptr<RecoveryLock> lock;
};

/// What TakeAbandonedCopies found.
struct AbandonedCopies {
    std::vector<AbandonedCopy> copies;  ///< Newest first.
    /// One sentence for each copy that could not be offered: set aside as NAME.bad (damaged,
    /// too large, not a regular file), or a symbolic link left alone.
    QStringList problems;
};

/// The recovery copies in `folder` ("recovery.trx" and "recovery-*.trx") whose editor is
/// gone, each read and locked. Copies of running editors are left alone; a copy that cannot
/// be read is renamed NAME.bad (never read again), a symbolic link is left as it is.
AbandonedCopies TakeAbandonedCopies(const QString& folder);

/// This editor's own recovery copy, "recovery-<pid>-<n>.trx" in its folder with n the first
/// number no copy or lock of the folder has. The name is chosen and locked at the first
/// write, and the lock held until remove() or the end of the object, which leaves the copy
/// for the next start (as a crash would). Other editors, in this process or another, never
/// write, offer or remove it while it is held.
class OwnRecoveryCopy final {
public:
    explicit OwnRecoveryCopy(QString folder);
    ~OwnRecoveryCopy();
    OwnRecoveryCopy(const OwnRecoveryCopy&) = delete;
    OwnRecoveryCopy& operator=(const OwnRecoveryCopy&) = delete;

    const QString& folder() const noexcept { return folder_; }
    /// The copy's full name; empty before the first write.
    QString path() const;
    /// Whether this editor's copy exists.
    bool exists() const;
    /// Writes the copy (see RecoveryFile::write), naming and locking it first when needed.
    void write(const BoardModel& board, const QString& originalName,
               const QDateTime& when = QDateTime::currentDateTimeUtc());
    /// This editor's copy, or nullopt when there is none.
    std::optional<RecoveredBoard> read() const;
    /// Removes this editor's copy and its lock; none is no error. Throws IoError when the
    /// copy exists and stays (the lock is then kept).
    void remove();
    /// Makes an abandoned copy this editor's own (its lock is kept), after removing the copy
    /// this editor had. Throws IoError when that one cannot be removed.
    void adopt(AbandonedCopy&& copy);

private:
    void claimName();

    QString folder_;
    std::optional<RecoveryFile> file_;
    std::unique_ptr<RecoveryLock> lock_;
};

}  // namespace veltrona
