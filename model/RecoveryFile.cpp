/*
 * Stores a board with a trailer behind it and takes the two apart again. The board's length is not
 * stored, so read() first loads the board, asks BoardFileLength() where it ends, and then works
 * through the trailer from the end of the file. The parts must add up to the exact file size, or
 * the copy is refused as damaged.
 */
#include "model/RecoveryFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <cerrno>

#include "model/BoardFile.h"
#include "platform/BinaryFile.h"
#include "platform/FileName.h"

namespace veltrona {

namespace {

constexpr char kMagic[] = "VLTRECV1";
constexpr int kMagicSize = 8;
constexpr int kTrailerFixedSize = 8 + 4 + kMagicSize;  // time, name length, magic

// Goes from the highest byte down; the cast to uint8_t keeps bytes above 127 from sign-extending.
// Four bytes therefore never give a negative result.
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

}  // namespace

RecoveryFile::RecoveryFile(QString folder) : folder_(std::move(folder)) {}

QString RecoveryFile::path() const {
    return folder_ + QStringLiteral("/recovery.trx");
}

bool RecoveryFile::exists() const {
    struct stat info {};
    return ::stat(FileNameBytes(path()).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

void RecoveryFile::write(const BoardModel& board, const QString& originalName,
                         const QDateTime& when) const {
    // mkpath() reports no errno, so a fixed one supplies the message.
    if (!QDir().mkpath(folder_)) throw IoError(IoErrorMessage(EACCES));
    const QByteArray name = FileNameBytes(originalName);
    BinaryWriter writer(path());
    WriteBoardRecords(board, writer);
    writer.write(name.constData(), static_cast<std::size_t>(name.size()));
    writer.writeLE<int64_t>(when.toMSecsSinceEpoch());
    // Follows the name so that read() finds it at a fixed distance from the end.
    writer.writeLE<uint32_t>(static_cast<uint32_t>(name.size()));
    writer.write(kMagic, kMagicSize);
    writer.commit();
}

std::optional<RecoveredBoard> RecoveryFile::read() const {
    struct stat info {};
    // lstat() looks at the name itself, so a dangling link does not count as "no copy".
    if (::lstat(FileNameBytes(path()).constData(), &info) != 0 && errno == ENOENT) {
        return std::nullopt;
    }
    RecoveredBoard recovered{std::make_unique<BoardModel>(), QString(), QDateTime()};
    LoadBoardFile(*recovered.board, path());

    BinaryReader reader(path());
    const int64_t size = reader.size();
    const int64_t boardLength = BoardFileLength(*recovered.board);
    // Keeps the offsets below from falling outside the trailer.
    if (size < boardLength + kTrailerFixedSize) damaged();
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    reader.read(bytes.data(), static_cast<std::size_t>(size));
    reader.close();
    if (bytes.right(kMagicSize) != QByteArray(kMagic, kMagicSize)) damaged();
    const int64_t nameLength = littleEndian(bytes, size - kMagicSize - 4, 4);
    // With a 1000-byte board and a 5-byte name the size must be 1025: time at 1005, length at
    // 1013, magic at 1017.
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
    // Where the name is a symbolic link, the link goes and its target stays.
    if (::unlink(FileNameBytes(path()).constData()) != 0 && errno != ENOENT) {
        throw IoError(IoErrorMessage(errno));
    }
}

}  // namespace veltrona
