// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace veltrona {

/// The input/output error of the three file kinds. message() is what the user reads, without
/// the full stop that the error box adds ("File not found", "Disk full", ...).
class IoError final : public std::runtime_error {
public:
    explicit IoError(const std::string& message) : std::runtime_error(message) {}
    QString message() const { return QString::fromStdString(what()); }
    /// The error box's text: the message followed by a full stop.
    QString boxText() const { return message() + QLatin1Char('.'); }
};

/// The message for an errno value: "File not found" (ENOENT, ENOTDIR), "File access denied"
/// (EACCES, EPERM, EROFS, EISDIR), "Disk full" (ENOSPC, EDQUOT), "Invalid filename"
/// (ENAMETOOLONG, EINVAL), "Too many open files" (EMFILE, ENFILE), "Invalid drive" (ENODEV,
/// ENXIO), "Too many symbolic links" (ELOOP), "Cannot move a file to another disk" (EXDEV),
/// "File already exists" (EEXIST), "File in use" (EBUSY, ETXTBSY), "File too large" (EFBIG,
/// EOVERFLOW), "Stale file handle" (ESTALE), "Not enough memory" (ENOMEM), or "I/O error %d"
/// with the number for any other value.
std::string IoErrorMessage(int errnoValue);

/// The message for a file that is not a regular file, naming what it is: "NAME is a FIFO, not
/// a regular file" (likewise "a folder", "a character device", "a block device", "a socket",
/// "a symbolic link"). `mode` is the st_mode of its stat.
std::string notRegularFileMessage(const QString& path, unsigned mode);

inline const char* const kReadBeyondEnd = "Read beyond end of file";
inline const char* const kDiskFull = "Disk full";

// ---------------------------------------------------------------------------------------------
// Fault seam. Every operation of BinaryReader and BinaryWriter that can fail first asks the
// FileFaults object installed on the current thread (none in production) whether it should
// fail, and with which errno. A test installs one for a scope with ScopedFileFaults.

/// The operations that can fail, in the order in which a reader or a writer performs them.
enum class FileOp {
    OpenRead,         ///< BinaryReader: opening the file for reading only.
    CheckWritable,    ///< BinaryWriter: checking that an existing target may be written.
    CreateTemporary,  ///< BinaryWriter: creating the new file beside the target.
    Read,             ///< BinaryReader: one read of `bytes` bytes.
    Write,            ///< BinaryWriter: one write of `bytes` bytes.
    Sync,             ///< BinaryWriter::commit: flushing the new file to the disk.
    Close,            ///< Closing the file (BinaryReader::close, BinaryWriter::commit).
    Rename,           ///< BinaryWriter::commit: renaming the new file over the target.
    CopyPermissions,  ///< BinaryWriter: giving the new file the replaced file's permission bits.
    OpenInPlace,      ///< BinaryWriter: opening the target itself when no new file may be made
                      ///< beside it (the folder is not writable).
    Reserve,          ///< BinaryWriter in place: reserving on the disk the room of the new bytes.
};

/// One operation about to run. `path` is the file the caller named (the target of a writer,
/// not its temporary); `bytes` is the transfer size of a Read or Write, else 0.
struct FileOperation {
    FileOp op;
    QString path;
    std::size_t bytes = 0;
};

/// Decides which file operations fail. Called before each operation; a failed operation does
/// nothing (a Close still releases the file) and is reported as if the system had given the
/// errno value.
class FileFaults {
public:
    virtual ~FileFaults() = default;
    /// Returns 0 to let the operation run, or the errno value with which it fails.
    virtual int errorFor(const FileOperation& operation) = 0;
};

/// Installs `faults` for the current thread while it lives; restores the one before on
/// destruction, so installers nest and nothing outlives its scope. Readers and writers take
/// the faults installed when they are constructed.
class ScopedFileFaults final {
public:
    explicit ScopedFileFaults(FileFaults& faults) noexcept;
    ~ScopedFileFaults();
    ScopedFileFaults(const ScopedFileFaults&) = delete;
    ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;

private:
    FileFaults* previous_;
};

/// The faults installed on the current thread, or nullptr.
FileFaults* currentFileFaults() noexcept;

/// A FileFaults that records every operation and fails the `nth` (1-based) operation of kind
/// `op` with `errnoValue`; with nth 0 it fails none and only records.
class FailNthFileOp final : public FileFaults {
public:
    FailNthFileOp(FileOp op = FileOp::OpenRead, int nth = 0, int errnoValue = 0) noexcept
        : op_(op), nth_(nth), errno_(errnoValue) {}
    int errorFor(const FileOperation& operation) override;

    /// Every operation asked about, in order, including the failed one.
    const std::vector<FileOperation>& log() const noexcept { return log_; }
    int countOf(FileOp op) const noexcept;
    bool fired() const noexcept { return fired_; }

private:
    FileOp op_;
    int nth_;
    int errno_;
    int seen_ = 0;
    bool fired_ = false;
    std::vector<FileOperation> log_;
};

// ---------------------------------------------------------------------------------------------

/// Reads a file as a stream of bytes. Every failure throws IoError; the file is closed by
/// the destructor, also after a failure.
class BinaryReader final {
public:
    /// Opens the file for reading only. Only a regular file is read: a FIFO, a device, a socket
    /// or a folder is refused at once (the open never waits for a writer) with a message naming
    /// what it is (notRegularFileMessage). The name is taken as bytes (FileNameBytes).
    explicit BinaryReader(const QString& path);
    ~BinaryReader();
    BinaryReader(const BinaryReader&) = delete;
    BinaryReader& operator=(const BinaryReader&) = delete;

    /// Reads exactly n bytes into dst. When fewer are left, the bytes present are stored at
    /// the start of dst and "Read beyond end of file" is thrown.
    void read(void* dst, std::size_t n);
    /// Reads a little-endian integer of sizeof(T) bytes into `field`. Of a value cut short by
    /// the end of the file, the bytes present replace the low-order bytes of `field` before
    /// "Read beyond end of file" is thrown.
    template <typename T>
    void readInto(T& field) {
        static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
        using U = std::make_unsigned_t<T>;
        unsigned char bytes[sizeof(T)] = {};
        const std::size_t got = readSome(bytes, sizeof(T));
        auto value = static_cast<U>(field);
        for (std::size_t i = 0; i < got; ++i) {
            value = static_cast<U>(value & ~(static_cast<U>(0xFF) << (8 * i)));
            value = static_cast<U>(value | (static_cast<U>(bytes[i]) << (8 * i)));
        }
        field = static_cast<T>(value);
        if (got < sizeof(T)) throw IoError(kReadBeyondEnd);
    }
    uint8_t readU8();
    int16_t readI16();

    /// Size of the file in bytes when it was opened.
    int64_t size() const noexcept { return size_; }
    /// Offset of the next byte to be read.
    int64_t position() const noexcept { return position_; }
    bool atEnd() const noexcept { return position_ >= size_; }
    /// Closes the file, reporting a failure to close. Later calls do nothing.
    void close();

private:
    /// Reads up to n bytes; returns how many were read (fewer only at the end of the file).
    std::size_t readSome(void* dst, std::size_t n);
    int faultFor(FileOp op, std::size_t bytes = 0) const;

    QString path_;
    FileFaults* faults_;
    std::FILE* file_ = nullptr;
    int64_t size_ = 0;
    int64_t position_ = 0;
};

/// Writes a file that replaces another only when complete: the bytes go to a new file beside
/// the target, which commit() flushes to the disk and renames over it. Until then, and after
/// any failure, the old file is untouched; the destructor removes an uncommitted new file.
///
/// The new file, a "temporary", is created exclusively (O_EXCL | O_NOFOLLOW, mode 0600 or
/// narrower until its bits are set) under an unpredictable name in the target's folder,
/// ".NAME.<pid>.<random>.tmp", with NAME cut in bytes so that the whole name fits NAME_MAX.
/// Temporaries of the same target left by processes that no longer run are removed when the
/// next writer of that target starts. A replaced file's permission bits are copied to the new
/// file before the rename; when that fails the save fails (the bits are never widened). Its
/// owner and group are kept where the system allows.
///
/// A symbolic link as target is kept and the file it names replaced, but a link is followed
/// only where the kernel's protected-symlinks rule would follow it: in a sticky folder that
/// anyone may write to, only a link owned by the folder's owner or by the current user.
///
/// When the target exists and may be written but its folder refuses a new file (EACCES or
/// EPERM), the bytes are kept in memory and commit() writes them into the target itself
/// (overwrite, then cut to length), as QSaveFile's direct-write fallback does, but only after
/// the room for them is reserved on the disk (fallocate with FALLOC_FL_KEEP_SIZE, which
/// changes neither the bytes nor the length): a full disk or an exhausted quota fails that
/// reservation with "Disk full" and the old file keeps its bytes and its length. Where the file
/// system cannot reserve (EOPNOTSUPP), a file that does not grow is written in place (it needs
/// no new block), and a file that would grow is refused with the folder's "File access denied"
/// rather than risk running out of room half-way; nothing is reserved by writing zeros, which
/// would change the old file. What remains is not atomic: a power cut or a crash while the
/// bytes are written in place (and, on a copy-on-write file system, where even an overwrite
/// needs new blocks, an out-of-room failure during that write) can leave the file partly
/// written.
///
/// A set of files that must change together (FileSet.h) takes the commit in steps: prepare()
/// for every file first, then swapIn(), which keeps the replaced file until discardReplaced()
/// or brings it back with swapBack().
class BinaryWriter final {
public:
    /// Creates the new file. A target that exists but may not be written, or is not a plain
    /// file (a folder, a device), is refused with "File access denied"; a missing folder gives
    /// "File not found"; a link the protected-symlinks rule would not follow is refused with a
    /// message saying so. The name is taken as bytes (FileNameBytes).
    explicit BinaryWriter(const QString& path);
    ~BinaryWriter();
    BinaryWriter(const BinaryWriter&) = delete;
    BinaryWriter& operator=(const BinaryWriter&) = delete;

    /// Writes exactly n bytes; a short write is "Disk full".
    void write(const void* src, std::size_t n);
    template <typename T>
    void writeLE(T value) {
        static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
        unsigned char bytes[sizeof(T)];
        auto u = static_cast<std::make_unsigned_t<T>>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bytes[i] = static_cast<unsigned char>((u >> (8 * i)) & 0xFF);
        }
        write(bytes, sizeof(T));
    }
    void writeU8(uint8_t v) { writeLE(v); }
    void writeI16(int16_t v) { writeLE(v); }

    /// Makes the new bytes ready to replace the target, so that only the last step of the
    /// commit is left: flushes the new file to the disk and closes it or, writing in place,
    /// reserves the room of the bytes. After a failure the old file is untouched. No write()
    /// may follow; commit() calls it when it was not called.
    void prepare();

    /// prepare(), then renames the new file over the target (in place: writes the bytes into
    /// the target). After a failure the old file is untouched (in place: see the class
    /// comment) and the new one is removed by the destructor.
    void commit();

    /// The last step of the commit in a form that can be taken back; prepare() first. The new
    /// file is exchanged with the target (renameat2 RENAME_EXCHANGE), so the replaced file
    /// lives on under the temporary's name, or, with no target yet, renamed to the target's
    /// name. Where the file system cannot exchange two names, it is renamed over the target
    /// and the old file is gone; in place, the bytes are written. After a failure nothing has
    /// changed (in place: see the class comment).
    void swapIn();
    /// Takes swapIn() back: the replaced file under its name again, or the new name removed;
    /// the new file is then removed by the destructor. Returns false, keeping the new file
    /// in place, when that cannot be done (written in place, renamed over the old file) or
    /// fails. The destructor calls it when neither this nor discardReplaced() was called.
    bool swapBack() noexcept;
    /// Ends swapIn(): removes the replaced file kept under the temporary's name and makes the
    /// names durable. The writer is then committed.
    void discardReplaced() noexcept;

    /// Whether the bytes go into the target itself (its folder refused a new file).
    bool writesInPlace() const noexcept { return inPlace_; }
    /// The new file's name as bytes; empty when writing in place or before it exists.
    const QByteArray& temporaryName() const noexcept { return temporary_; }
    /// The file replaced, as bytes: the name given, or the file a symbolic link names.
    const QByteArray& targetName() const noexcept { return target_; }

private:
    /// How far the commit has come.
    enum class Stage {
        Writing,    ///< write() adds bytes.
        Prepared,   ///< The new file is closed on the disk, or the room in place reserved.
        Swapped,    ///< swapIn() done: the new file under the target's name.
        Committed,  ///< Done; nothing of this writer is left to remove.
    };
    /// What swapIn() did with the target's name.
    enum class Swap {
        Exchanged,     ///< The old file now has the temporary's name.
        Created,       ///< There was no old file: the new name can be removed again.
        Irreversible,  ///< Renamed over the old file, or written in place.
    };

    int faultFor(FileOp op, std::size_t bytes = 0) const;
    void prepareInPlace();
    void writeInPlace();
    void syncFolder() const noexcept;

    QString path_;          ///< The name the caller gave (reported to the fault seam).
    QByteArray target_;     ///< The file replaced: path_, or the file a symbolic link names.
    QByteArray temporary_;  ///< The new file; empty until created.
    FileFaults* faults_;
    std::FILE* file_ = nullptr;
    int inPlaceFd_ = -1;       ///< The target, open for writing, in the in-place case only.
    bool inPlace_ = false;     ///< Writing in place (also once inPlaceFd_ is closed).
    int refusedError_ = 0;     ///< In place: the errno with which the folder refused a new file.
    QByteArray inPlaceBytes_;  ///< What commit() writes into the target in that case.
    Stage stage_ = Stage::Writing;
    Swap swap_ = Swap::Irreversible;  ///< Meaningful in Stage::Swapped only.
};

}  // namespace veltrona
