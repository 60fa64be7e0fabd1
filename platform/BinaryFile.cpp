#include "platform/BinaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdio>

namespace veltrona {

namespace {

thread_local FileFaults* installedFaults = nullptr;

/// errno after a failed call, or `fallback` when the call left it at 0.
int lastError(int fallback = EIO) noexcept {
    return errno != 0 ? errno : fallback;
}

[[noreturn]] void fail(int errnoValue) {
    throw IoError(IoErrorMessage(errnoValue));
}

/// The path as the system takes it; an empty name or one holding a NUL is "Invalid filename".
QByteArray systemPath(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(u'\0'))) fail(EINVAL);
    return QFile::encodeName(path);
}

/// A name for the new file beside `target`, unique within this process; the attempt number
/// makes it unique against leftovers of other processes.
QString temporaryNameFor(const QString& target, int attempt) {
    static std::atomic<unsigned> counter{0};
    const QFileInfo info(target);
    // Kept well under the usual 255-byte limit of one name, whatever the target's length.
    const QString base = info.fileName().left(120);
    const QString name = QStringLiteral(".%1.%2-%3-%4.tmp")
                             .arg(base)
                             .arg(static_cast<qint64>(::getpid()))
                             .arg(counter.fetch_add(1))
                             .arg(attempt);
    return info.dir().filePath(name);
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
        default:
            return "I/O error " + std::to_string(errnoValue);
    }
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
    errno = 0;
    file_ = std::fopen(name.constData(), "rb");
    if (file_ == nullptr) fail(lastError());
    struct stat info {};
    int error = 0;
    if (::fstat(::fileno(file_), &info) != 0) {
        error = lastError();
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
    }
    if (error != 0) {
        std::fclose(file_);
        file_ = nullptr;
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

BinaryWriter::BinaryWriter(const QString& path)
    : path_(path), target_(path), faults_(currentFileFaults()) {
    systemPath(path);
    // Writing through a symbolic link replaces the file it names and keeps the link.
    const QFileInfo link(path);
    if (link.isSymLink()) {
        const QString resolved = link.canonicalFilePath();
        target_ = resolved.isEmpty() ? link.symLinkTarget() : resolved;
    }
    const QByteArray targetName = systemPath(target_);

    if (const int injected = faultFor(FileOp::CheckWritable)) fail(injected);
    struct stat old {};
    errno = 0;
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (!exists && errno != ENOENT) fail(lastError());
    if (exists) {
        if (S_ISDIR(old.st_mode)) fail(EISDIR);
        // A device, pipe or socket is never replaced by a plain file.
        if (!S_ISREG(old.st_mode)) fail(EACCES);
        errno = 0;
        if (::access(targetName.constData(), W_OK) != 0) fail(lastError(EACCES));
    }

    if (const int injected = faultFor(FileOp::CreateTemporary)) fail(injected);
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        const QString candidate = temporaryNameFor(target_, attempt);
        errno = 0;
        fd = ::open(QFile::encodeName(candidate).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary_ = candidate;
        } else if (errno != EEXIST) {
            fail(lastError());
        }
    }
    if (fd < 0) fail(EEXIST);
    // The replaced file keeps its owner and permission bits where the system allows it;
    // failing to copy them is not worth a failed save (the new file then has the defaults).
    if (exists) {
        (void)::fchown(fd, old.st_uid, old.st_gid);
        (void)::fchmod(fd, old.st_mode & 07777);
    }
    errno = 0;
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        const int error = lastError();
        ::close(fd);
        fail(error);  // the destructor removes the new file
    }
}

BinaryWriter::~BinaryWriter() {
    if (file_ != nullptr) std::fclose(file_);
    if (!committed_ && !temporary_.isEmpty()) {
        ::unlink(QFile::encodeName(temporary_).constData());
    }
}

int BinaryWriter::faultFor(FileOp op, std::size_t bytes) const {
    return faults_ != nullptr ? faults_->errorFor(FileOperation{op, path_, bytes}) : 0;
}

void BinaryWriter::write(const void* src, std::size_t n) {
    if (file_ == nullptr) fail(EBADF);
    if (const int injected = faultFor(FileOp::Write, n)) fail(injected);
    errno = 0;
    if (std::fwrite(src, 1, n, file_) < n) fail(lastError(ENOSPC));
}

void BinaryWriter::commit() {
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

    if (const int injected = faultFor(FileOp::Rename)) fail(injected);
    errno = 0;
    if (std::rename(QFile::encodeName(temporary_).constData(),
                    QFile::encodeName(target_).constData()) != 0) {
        fail(lastError());
    }
    committed_ = true;

    // Make the rename itself durable; the file is complete either way, so a failure here
    // is not reported.
    const int dir = ::open(QFile::encodeName(QFileInfo(target_).path()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

}  // namespace veltrona
