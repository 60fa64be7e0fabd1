// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/RecoveryFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>

#include "model/BoardFile.h"
#include "platform/BinaryFile.h"
#include "platform/FileName.h"
#include "platform/ProgramFile.h"

namespace veltrona {

namespace {

// Stores a board together with its original file name and a time in a recovery copy, and reads it
// back after checking that the stored lengths add up to the file size. Ownership of a copy rests
// on a flock held on a sibling ".lock" file. An editor claims a free name and its lock on the
// first write and gives both up when the copy is removed. A folder scan tries the lock of each
// copy it finds, skips those in use, and passes readable ones on with their locks held, so that
// one can be adopted as the editor's own.
constexpr char kMagic[] = "VLTRECV1";
constexpr int kMagicSize = 8;
// The trailer is 20 bytes plus the name, which comes before these fields so that they sit at fixed
// distances from the end of the file.
constexpr int kTrailerFixedSize = 8 + 4 + kMagicSize;  // time, name length, magic

// Starts at the highest byte: 2C 01 00 00 gives 300. A 4-byte value cannot come out negative,
// while an 8-byte one can. The caller must make sure that the bytes lie inside the array.
int64_t littleEndian(const QByteArray& bytes, qsizetype at, int size) {
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    }
    return static_cast<int64_t>(value);
}

[[noreturn]] void damaged() {
    throw IoError("The recovery copy is damaged");
}

/// Whether `name` is the name of a recovery copy: "recovery.trx" (the single copy kept before
/// each editor had its own) or "recovery-<anything>.trx".
bool isCopyName(const QString& name) {
    return name == QLatin1String("recovery.trx") ||
           (name.startsWith(QLatin1String("recovery-")) && name.endsWith(QLatin1String(".trx")));
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

int64_t MaxRecoveryCopyBytes() noexcept {
    // With every table full, the header and records take 12845 bytes; PATH_MAX adds the room for
    // the name.
    return int64_t{kBoardHeaderSize} + int64_t{kTextRecordSize} * kMaxTexts +
           int64_t{kCompRecordSize} * kMaxComps + int64_t{kTrackRecordSize} * kMaxTracks +
           int64_t{kPadRecordSize} * kMaxPads + int64_t{kViaRecordSize} * kMaxVias +
           int64_t{kFillRecordSize} * kMaxFills + PATH_MAX + kTrailerFixedSize;
}

// ---------------------------------------------------------------------------------------------

RecoveryFile::RecoveryFile(QString path) : path_(std::move(path)) {}

bool RecoveryFile::exists() const {
    // lstat does not follow links, so a symbolic link at this path counts as no copy.
    struct stat info {};
    return ::lstat(FileNameBytes(path_).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

void RecoveryFile::write(const BoardModel& board, const QString& originalName,
                         const QDateTime& when) const {
    const QString folder = QFileInfo(path_).absolutePath();
    // mkpath reports just success or failure, so any failure is shown as EACCES.
    if (!QDir().mkpath(folder)) throw IoError(IoErrorMessage(EACCES));
    struct stat info {};
    if (::lstat(FileNameBytes(path_).constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        throw IoError(notRegularFileMessage(path_, info.st_mode));
    }
    const QByteArray name = FileNameBytes(originalName);
    BinaryWriter writer(path_);
    // The records must come first, since LoadBoardFile reads from the start of the file and
    // ignores the trailer behind them.
    WriteBoardRecords(board, writer);
    writer.write(name.constData(), static_cast<std::size_t>(name.size()));
    writer.writeLE<int64_t>(when.toMSecsSinceEpoch());
    writer.writeLE<uint32_t>(static_cast<uint32_t>(name.size()));
    writer.write(kMagic, kMagicSize);
    writer.commit();
}

std::optional<RecoveredBoard> RecoveryFile::read() const {
    // Looked at by name before it is opened, so neither a link nor an endless file is read.
    QByteArray bytes;
    const FileCheck check = CheckSmallRegularFile(path_, MaxRecoveryCopyBytes(), &bytes);
    if (check.found == FileFound::Nothing) return std::nullopt;
    check.require();
    RecoveredBoard recovered{std::make_unique<BoardModel>(), QString(), QDateTime()};
    LoadBoardFile(*recovered.board, path_);

    const int64_t size = bytes.size();
    // The length follows from the counts just loaded and marks where the name begins.
    const int64_t boardLength = BoardFileLength(*recovered.board);
    // Keeps the offsets counted back from the end in range. A board with one pad needs at least 20
    // + 5 + 20 = 45 bytes, the name being empty.
    if (size < boardLength + kTrailerFixedSize) damaged();
    if (bytes.right(kMagicSize) != QByteArray(kMagic, kMagicSize)) damaged();
    const int64_t nameLength = littleEndian(bytes, size - kMagicSize - 4, 4);
    // The sizes must match exactly: with one pad and a 10-byte name the file has 55 bytes. This
    // also bounds the name length, so the name and time read below lie inside the bytes.
    if (boardLength + nameLength + kTrailerFixedSize != size) damaged();
    recovered.originalName =
        FileNameFromBytes(bytes.mid(static_cast<qsizetype>(boardLength),
                                    static_cast<qsizetype>(nameLength)));
    recovered.writtenAt = QDateTime::fromMSecsSinceEpoch(
        littleEndian(bytes, static_cast<qsizetype>(boardLength + nameLength), 8), Qt::UTC);
    return recovered;
}

void RecoveryFile::remove() const {
    errno = 0;
    // A copy that is already gone counts as removed, so calling this twice does no harm.
    if (::unlink(FileNameBytes(path_).constData()) != 0 && errno != ENOENT) {
        throw IoError(IoErrorMessage(errno));
    }
}

// ---------------------------------------------------------------------------------------------

QString RecoveryLock::lockPathOf(const QString& copyPath) {
    return copyPath + QStringLiteral(".lock");
}

RecoveryLock::RecoveryLock(const QString& copyPath) : lockPath_(lockPathOf(copyPath)) {
    const int fd = ::open(FileNameBytes(lockPath_).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat info {};
    // LOCK_NB makes flock fail at once instead of waiting when another open descriptor holds the
    // lock. No failure here throws; callers ask held() afterwards.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

RecoveryLock::~RecoveryLock() {
    // Closing drops the flock but leaves the lock file on disk, so a later scan can take the lock
    // and the copy beside it.
    if (fd_ >= 0) ::close(fd_);
}

void RecoveryLock::removeAndRelease() {
    if (fd_ < 0) return;
    // Removed while still held, so no other editor takes a lock on a file about to go.
    (void)::unlink(FileNameBytes(lockPath_).constData());
    ::close(fd_);
    // Turns a second call, and the destructor, into no-ops.
    fd_ = -1;
}

// ---------------------------------------------------------------------------------------------

AbandonedCopies TakeAbandonedCopies(const QString& folder) {
    AbandonedCopies found;
    const QDir dir(folder);
    if (!dir.exists()) return found;
    // System lists broken links and special files too, so that they get looked at below. The list
    // is taken once, and the test for a lock without its copy relies on it.
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                      QDir::Name);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (name.startsWith(QLatin1String("recovery")) && name.endsWith(QLatin1String(".trx.lock")) &&
            !names.contains(name.chopped(5))) {
            // A lock left without its copy by an editor that is gone.
            RecoveryLock stale(path.chopped(5));
            // Does nothing if the lock could not be taken, so an editor that has claimed a name
            // but not yet written its copy keeps its lock file.
            stale.removeAndRelease();
            continue;
        }
        if (!isCopyName(name)) continue;
        // Creates the lock file if there was none, which is why the paths below that give the copy
        // up also remove it.
        auto lock = std::make_unique<RecoveryLock>(path);
        if (!lock->held()) continue;  // its editor runs
        RecoveryFile file(path);
        struct stat info {};
        if (::lstat(FileNameBytes(path).constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
            found.problems << QStringLiteral("The recovery copy %1 is a symbolic link; it is left as "
                                             "it is and not read.")
                                  .arg(shown(path));
            lock->removeAndRelease();
            continue;
        }
        try {
            std::optional<RecoveredBoard> content = file.read();
            if (!content) {
                // The copy vanished after the folder was listed, so just its lock is left to clear
                // away.
                lock->removeAndRelease();
                continue;
            }
            // The lock travels with the copy, so no other editor can take it while the result is
            // alive.
            found.copies.push_back(AbandonedCopy{file, std::move(*content), std::move(lock)});
        } catch (const IoError& error) {
            // Setting the file aside can fail as well; caught here, it becomes a message and the
            // scan goes on to the next copy.
            try {
                const QString aside = SetFileAside(path);
                found.problems << QStringLiteral("The recovery copy %1 cannot be read: %2 It was set "
                                                 "aside as %3.")
                                      .arg(shown(path), error.boxText(), shown(aside));
            } catch (const IoError& moveError) {
                found.problems << QStringLiteral("The recovery copy %1 cannot be read: %2 It could "
                                                 "not be set aside: %3")
                                      .arg(shown(path), error.boxText(), moveError.boxText());
            }
            lock->removeAndRelease();
        }
    }
    // Newest first; copies with equal times stay in name order.
    std::stable_sort(found.copies.begin(), found.copies.end(),
                     [](const AbandonedCopy& a, const AbandonedCopy& b) {
                         return a.content.writtenAt > b.content.writtenAt;
                     });
    return found;
}

// ---------------------------------------------------------------------------------------------

OwnRecoveryCopy::OwnRecoveryCopy(QString folder) : folder_(std::move(folder)) {}

OwnRecoveryCopy::~OwnRecoveryCopy() = default;

QString OwnRecoveryCopy::path() const { return file_ ? file_->path() : QString(); }

bool OwnRecoveryCopy::exists() const { return file_ && lock_ && file_->exists(); }

void OwnRecoveryCopy::claimName() {
    if (!QDir().mkpath(folder_)) throw IoError(IoErrorMessage(EACCES));
    const QString stem = QStringLiteral("recovery-%1-").arg(::getpid());
    for (int n = 1; n <= 10000; ++n) {
        const QString candidate = QDir(folder_).filePath(stem + QString::number(n) +
                                                         QStringLiteral(".trx"));
        struct stat info {};
        // A name is passed over if its copy or its lock file exists, even a leftover one: with
        // recovery-4711-1.trx present, process 4711 tries number 2.
        if (::lstat(FileNameBytes(candidate).constData(), &info) == 0) continue;
        if (::lstat(FileNameBytes(RecoveryLock::lockPathOf(candidate)).constData(), &info) == 0) {
            continue;
        }
        auto lock = std::make_unique<RecoveryLock>(candidate);
        // Another process may have taken the name since the two checks, so holding the lock is
        // what decides.
        if (!lock->held()) continue;
        file_.emplace(candidate);
        lock_ = std::move(lock);
        return;
    }
    throw IoError(IoErrorMessage(EEXIST));
}

void OwnRecoveryCopy::write(const BoardModel& board, const QString& originalName,
                            const QDateTime& when) {
    // The name is claimed on the first write, and later writes go to the same file until it is
    // removed.
    if (!file_ || !lock_) claimName();
    file_->write(board, originalName, when);
}

std::optional<RecoveredBoard> OwnRecoveryCopy::read() const {
    if (!file_ || !lock_) return std::nullopt;
    return file_->read();
}

void OwnRecoveryCopy::remove() {
    if (!file_ || !lock_) return;
    // The copy goes before its lock, so it is never left unlocked. If removal throws, both members
    // stay set and the copy still belongs to this editor.
    file_->remove();
    lock_->removeAndRelease();
    lock_.reset();
    file_.reset();
}

void OwnRecoveryCopy::adopt(AbandonedCopy&& copy) {
    // Runs first because it needs the old file and lock; if it throws, nothing has been taken from
    // the given copy. Afterwards the next write replaces the adopted file, without claiming a new
    // name.
    remove();
    file_.emplace(copy.file);
    lock_ = std::move(copy.lock);
}

}  // namespace veltrona
