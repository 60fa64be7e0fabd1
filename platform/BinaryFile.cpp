// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BinaryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

#include "platform/FileName.h"

namespace veltrona {

namespace {

thread_local FileFaults* installedFaults = nullptr;

/// errno after a failed call, or `fallback` when the call left it at 0.
int lastError(int fallback = EIO) noexcept {
    return errno != 0 ? errno : fallback;
}

/// Whether a renameat2() failure means the file system (or the kernel) lacks the flag asked.
bool renameFlagUnsupported(int error) noexcept {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

[[noreturn]] void fail(int errnoValue) {
    throw IoError(IoErrorMessage(errnoValue));
}

/// The path as the system takes it; an empty name or one holding a NUL is "Invalid filename".
QByteArray systemPath(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(u'\0'))) fail(EINVAL);
    return FileNameBytes(path);
}

/// The folder part of a path in bytes ("." for a bare name, "/" for a name in the root).
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    if (slash == 0) return QByteArrayLiteral("/");
    return path.left(slash);
}

/// The last part of a path in bytes.
QByteArray baseNameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray joined(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// --- Temporaries ---------------------------------------------------------------------------

constexpr int kRandomLength = 12;
constexpr int kPidDigitsMax = 10;  // the widest pid_t value
// "." NAME "." pid "." random ".tmp"
constexpr int kTemporaryOverhead = 1 + 1 + kPidDigitsMax + 1 + kRandomLength + 4;

/// The target's name cut to what a temporary's name can hold, in bytes, never inside a UTF-8
/// sequence. The same for every process, so leftovers of another can be recognised.
QByteArray temporaryStem(const QByteArray& targetName) {
    constexpr qsizetype room = NAME_MAX - kTemporaryOverhead;
    if (targetName.size() <= room) return targetName;
    qsizetype cut = room;
    while (cut > 0 && (static_cast<unsigned char>(targetName[cut]) & 0xC0) == 0x80) --cut;
    return targetName.left(cut);
}

/// kRandomLength letters and digits from the system's random source.
QByteArray randomLetters() {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char raw[kRandomLength] = {};
    if (::getrandom(raw, sizeof raw, 0) != static_cast<ssize_t>(sizeof raw)) {
        std::random_device device;
        for (unsigned char& byte : raw) byte = static_cast<unsigned char>(device());
    }
    QByteArray letters;
    for (const unsigned char byte : raw) letters.append(alphabet[byte % 62]);
    return letters;
}

QByteArray temporaryNameFor(const QByteArray& target) {
    return joined(folderOf(target), '.' + temporaryStem(baseNameOf(target)) + '.' +
                                        QByteArray::number(static_cast<qint64>(::getpid())) +
                                        '.' + randomLetters() + ".tmp");
}

/// The pid in a temporary's name of `stem`, or 0 when `name` is no such temporary.
pid_t pidOfTemporary(const QByteArray& name, const QByteArray& stem) {
    const QByteArray prefix = '.' + stem + '.';
    if (!name.startsWith(prefix) || !name.endsWith(".tmp")) return 0;
    const QByteArray middle = name.mid(prefix.size(), name.size() - prefix.size() - 4);
    const qsizetype dot = middle.indexOf('.');
    if (dot <= 0 || dot > kPidDigitsMax || middle.size() - dot - 1 != kRandomLength) return 0;
    for (qsizetype i = 0; i < middle.size(); ++i) {
        const char c = middle[i];
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (i < dot ? !digit : (i == dot ? c != '.' : !(digit || letter))) return 0;
    }
    bool ok = false;
    const qint64 pid = middle.left(dot).toLongLong(&ok);
    return ok && pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

/// Removes the temporaries of `target` in its folder that belong to this user and were left
/// by processes that no longer exist (a kill, a crash, a power cut during a save).
void removeStaleTemporaries(const QByteArray& target) {
    const QByteArray folder = folderOf(target);
    const QByteArray stem = temporaryStem(baseNameOf(target));
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const pid_t pid = pidOfTemporary(name, stem);
        if (pid == 0 || pid == ::getpid()) continue;
        errno = 0;
        if (!(::kill(pid, 0) == -1 && errno == ESRCH)) continue;  // still running, or unknown
        struct stat info {};
        if (::fstatat(dirFd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        (void)::unlinkat(dirFd, name.constData(), 0);
    }
    ::closedir(dir);
}

// --- Symbolic links -------------------------------------------------------------------------

constexpr int kMaxLinkHops = 40;  // the kernel's own limit

/// The file a write to `path` replaces: `path` itself, or the file its chain of symbolic
/// links names. Each link is followed only where the kernel's protected-symlinks rule would
/// follow it: in a sticky, world-writable folder only a link owned by the folder's owner or by
/// this user. More than 40 links give "Too many symbolic links".
QByteArray resolveTarget(const QString& shownName, QByteArray path) {
    for (int hop = 0;; ++hop) {
        struct stat link {};
        if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
        if (hop >= kMaxLinkHops) fail(ELOOP);
        const QByteArray folder = folderOf(path);
        struct stat dir {};
        if (::stat(folder.constData(), &dir) != 0) fail(lastError());
        const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
        if (shared && link.st_uid != ::geteuid() && link.st_uid != dir.st_uid) {
            throw IoError(FileNameBytes(shownName).toStdString() +
                          " is a symbolic link of another user in a shared folder; it is not "
                          "followed");
        }
        QByteArray named(static_cast<qsizetype>(PATH_MAX), '\0');
        errno = 0;
        const ssize_t length = ::readlink(path.constData(), named.data(), PATH_MAX);
        if (length < 0) fail(lastError());
        if (length >= PATH_MAX) fail(ENAMETOOLONG);
        named.truncate(length);
        path = named.startsWith('/') ? named : joined(folder, named);
    }
}

/// Opens a file for reading without waiting (a FIFO opened for reading waits for a writer
/// unless O_NONBLOCK) and checks that it is a regular file; blocking is restored for the reads.
/// Throws the message naming what the file is otherwise.
int openRegularForReading(const QString& shownName, const QByteArray& name,
                          struct stat& info) {
    // A first look by name, so a device is not even opened.
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        throw IoError(notRegularFileMessage(shownName, info.st_mode));
    }
    errno = 0;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail(lastError());
    if (::fstat(fd, &info) != 0) {
        const int error = lastError();
        ::close(fd);
        fail(error);
    }
    // Checked again on the open file: the name may have been replaced since the first look.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw IoError(notRegularFileMessage(shownName, info.st_mode));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = lastError();
        ::close(fd);
        fail(error);
    }
    return fd;
}

}  // namespace

std::string IoErrorMessage(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
        case ENOTDIR:
            return "File not found";
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return "File access denied";
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return kDiskFull;
        case ENAMETOOLONG:
        case EINVAL:
            return "Invalid filename";
        case EMFILE:
        case ENFILE:
            return "Too many open files";
        case ENODEV:
        case ENXIO:
            return "Invalid drive";
        case ELOOP:
            return "Too many symbolic links";
        case EXDEV:
            return "Cannot move a file to another disk";
        case EEXIST:
            return "File already exists";
        case EBUSY:
        case ETXTBSY:
            return "File in use";
        case EFBIG:
        case EOVERFLOW:
            return "File too large";
        case ESTALE:
            return "Stale file handle";
        case ENOMEM:
            return "Not enough memory";
        default:
            return "I/O error " + std::to_string(errnoValue);
    }
}

std::string notRegularFileMessage(const QString& path, unsigned mode) {
    const char* what = "not a regular file";
    if (S_ISDIR(mode)) what = "a folder";
    else if (S_ISFIFO(mode)) what = "a FIFO";
    else if (S_ISCHR(mode)) what = "a character device";
    else if (S_ISBLK(mode)) what = "a block device";
    else if (S_ISSOCK(mode)) what = "a socket";
    else if (S_ISLNK(mode)) what = "a symbolic link";
    const std::string name = FileNameBytes(path).toStdString();
    if (!S_ISREG(mode) && what[0] == 'n') return name + " is not a regular file";
    return name + " is " + what + ", not a regular file";
}

// ---------------------------------------------------------------------------------------------

ScopedFileFaults::ScopedFileFaults(FileFaults& faults) noexcept : previous_(installedFaults) {
    installedFaults = &faults;
}

ScopedFileFaults::~ScopedFileFaults() {
    installedFaults = previous_;
}

FileFaults* currentFileFaults() noexcept {
    return installedFaults;
}

int FailNthFileOp::errorFor(const FileOperation& operation) {
    log_.push_back(operation);
    if (operation.op != op_ || nth_ <= 0) return 0;
    if (++seen_ != nth_) return 0;
    fired_ = true;
    return errno_;
}

int FailNthFileOp::countOf(FileOp op) const noexcept {
    int n = 0;
    for (const FileOperation& entry : log_) n += entry.op == op ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------------------------

BinaryReader::BinaryReader(const QString& path) : path_(path), faults_(currentFileFaults()) {
    const QByteArray name = systemPath(path);
    if (const int injected = faultFor(FileOp::OpenRead)) fail(injected);
    struct stat info {};
    const int fd = openRegularForReading(path, name, info);
    errno = 0;
    file_ = ::fdopen(fd, "rb");
    if (file_ == nullptr) {
        const int error = lastError();
        ::close(fd);
        fail(error);
    }
    size_ = static_cast<int64_t>(info.st_size);
}

BinaryReader::~BinaryReader() {
    if (file_ != nullptr) std::fclose(file_);
}

int BinaryReader::faultFor(FileOp op, std::size_t bytes) const {
    return faults_ != nullptr ? faults_->errorFor(FileOperation{op, path_, bytes}) : 0;
}

std::size_t BinaryReader::readSome(void* dst, std::size_t n) {
    if (file_ == nullptr) fail(EBADF);
    if (const int injected = faultFor(FileOp::Read, n)) fail(injected);
    errno = 0;
    const std::size_t got = std::fread(dst, 1, n, file_);
    position_ += static_cast<int64_t>(got);
    if (got < n && std::ferror(file_)) fail(lastError());
    return got;
}

void BinaryReader::read(void* dst, std::size_t n) {
    if (readSome(dst, n) < n) throw IoError(kReadBeyondEnd);
}

uint8_t BinaryReader::readU8() {
    uint8_t value = 0;
    readInto(value);
    return value;
}

int16_t BinaryReader::readI16() {
    int16_t value = 0;
    readInto(value);
    return value;
}

void BinaryReader::close() {
    if (file_ == nullptr) return;
    const int injected = faultFor(FileOp::Close);
    errno = 0;
    const int result = std::fclose(file_);
    file_ = nullptr;
    if (injected != 0) fail(injected);
    if (result != 0) fail(lastError());
}

// ---------------------------------------------------------------------------------------------

BinaryWriter::BinaryWriter(const QString& path) : path_(path), faults_(currentFileFaults()) {
    // Writing through a symbolic link replaces the file it names and keeps the link.
    target_ = resolveTarget(path, systemPath(path));
    const char* targetName = target_.constData();

    if (const int injected = faultFor(FileOp::CheckWritable)) fail(injected);
    struct stat old {};
    errno = 0;
    const bool exists = ::stat(targetName, &old) == 0;
    if (!exists && errno != ENOENT) fail(lastError());
    if (exists) {
        if (S_ISDIR(old.st_mode)) fail(EISDIR);
        // A device, pipe or socket is never replaced by a plain file.
        if (!S_ISREG(old.st_mode)) fail(EACCES);
        errno = 0;
        if (::access(targetName, W_OK) != 0) fail(lastError(EACCES));
    }

    removeStaleTemporaries(target_);

    // Created narrower than the old file's bits (or the defaults of a new file) until
    // fchmod sets them exactly: the new file never shows more than the old one did.
    const mode_t createMode = exists ? (old.st_mode & 0600) : 0666;
    int fd = -1;
    int createError = faultFor(FileOp::CreateTemporary);
    for (int attempt = 0; createError == 0 && fd < 0 && attempt < 100; ++attempt) {
        const QByteArray candidate = temporaryNameFor(target_);
        errno = 0;
        fd = ::open(candidate.constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (fd >= 0) {
            temporary_ = candidate;
        } else if (errno != EEXIST) {
            createError = lastError();
        }
    }
    if (fd < 0 && createError == 0) createError = EEXIST;

    if (createError != 0) {
        // The folder refuses a new file but the file itself may be written: write it in place.
        if (!(exists && (createError == EACCES || createError == EPERM))) fail(createError);
        inPlace_ = true;
        refusedError_ = createError;
        if (const int injected = faultFor(FileOp::OpenInPlace)) fail(injected);
        errno = 0;
        inPlaceFd_ = ::open(targetName, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (inPlaceFd_ < 0) fail(lastError());
        struct stat now {};
        if (::fstat(inPlaceFd_, &now) != 0 || !S_ISREG(now.st_mode) || now.st_ino != old.st_ino ||
            now.st_dev != old.st_dev) {
            ::close(inPlaceFd_);
            inPlaceFd_ = -1;
            fail(EACCES);  // replaced by something else since the check
        }
        return;
    }

    if (exists) {
        // The owner and group where the system allows it (only root may give a file away);
        // the permission bits always, or the save fails.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
        int error = faultFor(FileOp::CopyPermissions);
        errno = 0;
        if (error == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) error = lastError();
        if (error != 0) {
            ::close(fd);
            ::unlink(temporary_.constData());  // no destructor runs after a throwing constructor
            fail(error);
        }
    }
    errno = 0;
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        const int error = lastError();
        ::close(fd);
        ::unlink(temporary_.constData());
        fail(error);
    }
}

BinaryWriter::~BinaryWriter() {
    // A set's commit that was neither finished nor taken back is taken back.
    if (stage_ == Stage::Swapped) (void)swapBack();
    if (file_ != nullptr) std::fclose(file_);
    if (inPlaceFd_ >= 0) ::close(inPlaceFd_);
    if (stage_ != Stage::Committed && !temporary_.isEmpty()) ::unlink(temporary_.constData());
}

int BinaryWriter::faultFor(FileOp op, std::size_t bytes) const {
    return faults_ != nullptr ? faults_->errorFor(FileOperation{op, path_, bytes}) : 0;
}

void BinaryWriter::write(const void* src, std::size_t n) {
    if (stage_ != Stage::Writing) fail(EBADF);
    if (inPlace_) {
        if (const int injected = faultFor(FileOp::Write, n)) fail(injected);
        inPlaceBytes_.append(static_cast<const char*>(src), static_cast<qsizetype>(n));
        return;
    }
    if (file_ == nullptr) fail(EBADF);
    if (const int injected = faultFor(FileOp::Write, n)) fail(injected);
    errno = 0;
    if (std::fwrite(src, 1, n, file_) < n) fail(lastError(ENOSPC));
}

void BinaryWriter::prepare() {
    if (stage_ != Stage::Writing) return;
    if (inPlace_) {
        prepareInPlace();
        stage_ = Stage::Prepared;
        return;
    }
    if (file_ == nullptr) fail(EBADF);

    if (const int injected = faultFor(FileOp::Sync)) fail(injected);
    errno = 0;
    if (std::fflush(file_) != 0) fail(lastError(ENOSPC));
    errno = 0;
    // EINVAL and ENOTSUP: the file system keeps no separate disk state to wait for.
    if (::fsync(::fileno(file_)) != 0 && errno != EINVAL && errno != ENOTSUP) fail(lastError());

    const int injectedClose = faultFor(FileOp::Close);
    errno = 0;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (injectedClose != 0) fail(injectedClose);
    if (closed != 0) fail(lastError(ENOSPC));
    stage_ = Stage::Prepared;
}

void BinaryWriter::prepareInPlace() {
    if (inPlaceFd_ < 0) fail(EBADF);
    const auto length = static_cast<off_t>(inPlaceBytes_.size());
    // The blocks for the whole new length, without changing the file's bytes or its length;
    // blocks the file already has are kept.
    int error = faultFor(FileOp::Reserve);
    if (error == 0) {
        if (length == 0) return;
        int result = 0;
        do {
            errno = 0;
            result = ::fallocate(inPlaceFd_, FALLOC_FL_KEEP_SIZE, 0, length);
        } while (result != 0 && errno == EINTR);
        if (result == 0) return;
        error = lastError();
    }
    if (error != EOPNOTSUPP && error != ENOSYS) fail(error);
    // This file system reserves nothing: only bytes that fit the old length are written in
    // place, which needs no new block. A longer file is refused as the folder refused it.
    struct stat now {};
    errno = 0;
    if (::fstat(inPlaceFd_, &now) != 0) fail(lastError());
    if (length > now.st_size) fail(refusedError_);
}

void BinaryWriter::writeInPlace() {
    // Overwrite first and cut to length after, into the room prepareInPlace() reserved.
    if (const int injected = faultFor(FileOp::Sync)) fail(injected);
    qsizetype done = 0;
    while (done < inPlaceBytes_.size()) {
        errno = 0;
        const ssize_t n = ::pwrite(inPlaceFd_, inPlaceBytes_.constData() + done,
                                   static_cast<std::size_t>(inPlaceBytes_.size() - done), done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(lastError(ENOSPC));
        done += n;
    }
    errno = 0;
    if (::ftruncate(inPlaceFd_, done) != 0) fail(lastError());
    errno = 0;
    if (::fsync(inPlaceFd_) != 0 && errno != EINVAL && errno != ENOTSUP) fail(lastError());
    const int injectedClose = faultFor(FileOp::Close);
    errno = 0;
    const int closed = ::close(inPlaceFd_);
    inPlaceFd_ = -1;
    if (injectedClose != 0) fail(injectedClose);
    if (closed != 0) fail(lastError(ENOSPC));
}

void BinaryWriter::commit() {
    if (stage_ != Stage::Writing && stage_ != Stage::Prepared) fail(EBADF);
    prepare();
    if (inPlace_) {
        writeInPlace();
        stage_ = Stage::Committed;
        return;
    }
    if (const int injected = faultFor(FileOp::Rename)) fail(injected);
    errno = 0;
    if (std::rename(temporary_.constData(), target_.constData()) != 0) fail(lastError());
    stage_ = Stage::Committed;
    syncFolder();
}

void BinaryWriter::swapIn() {
    if (stage_ != Stage::Prepared) fail(EBADF);
    if (inPlace_) {
        writeInPlace();
        swap_ = Swap::Irreversible;
        stage_ = Stage::Swapped;
        return;
    }
    if (const int injected = faultFor(FileOp::Rename)) fail(injected);
    const char* from = temporary_.constData();
    const char* to = target_.constData();
    for (int attempt = 0;; ++attempt) {
        errno = 0;
        if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) == 0) {
            swap_ = Swap::Exchanged;
            break;
        }
        int error = lastError();
        if (error == ENOENT) {
            // No old file: take the name, unless another file took it meanwhile.
            errno = 0;
            if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
                swap_ = Swap::Created;
                break;
            }
            error = lastError();
            if (error == EEXIST && attempt < 3) continue;
        }
        if (!renameFlagUnsupported(error)) fail(error);
        // Names cannot be exchanged here: a plain rename, which cannot be taken back when it
        // replaces a file.
        struct stat old {};
        const bool replacing = ::lstat(to, &old) == 0;
        errno = 0;
        if (std::rename(from, to) != 0) fail(lastError());
        swap_ = replacing ? Swap::Irreversible : Swap::Created;
        break;
    }
    stage_ = Stage::Swapped;
}

bool BinaryWriter::swapBack() noexcept {
    if (stage_ != Stage::Swapped) return false;
    const char* kept = temporary_.constData();
    const char* target = target_.constData();
    bool back = false;
    if (swap_ == Swap::Exchanged) {
        back = ::renameat2(AT_FDCWD, kept, AT_FDCWD, target, RENAME_EXCHANGE) == 0;
    } else if (swap_ == Swap::Created) {
        errno = 0;
        back = ::renameat2(AT_FDCWD, target, AT_FDCWD, kept, RENAME_NOREPLACE) == 0 ||
               (renameFlagUnsupported(errno) && std::rename(target, kept) == 0);
    }
    if (!back) {
        discardReplaced();
        return false;
    }
    // The new file is under the temporary's name again, for the destructor to remove.
    stage_ = Stage::Prepared;
    syncFolder();
    return true;
}

void BinaryWriter::discardReplaced() noexcept {
    if (stage_ != Stage::Swapped) return;
    if (swap_ == Swap::Exchanged) (void)::unlink(temporary_.constData());
    stage_ = Stage::Committed;
    if (!inPlace_) syncFolder();
}

void BinaryWriter::syncFolder() const noexcept {
    // Makes the renames themselves durable; the files are complete either way, so a failure
    // here is not reported.
    const int dir = ::open(folderOf(target_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

}  // namespace veltrona
