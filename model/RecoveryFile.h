#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

#include "model/BoardModel.h"

namespace veltrona {

/// A board read back from a recovery copy, with the name of the file it was edited as and
/// the moment the copy was written.
struct RecoveredBoard {
    std::unique_ptr<BoardModel> board;
    QString originalName;  ///< As given to write(); empty for a board never saved.
    QDateTime writtenAt;   ///< In UTC, to the millisecond.
};

/// The recovery copy of the board being edited, one file in a folder the caller chooses (the
/// user's configuration folder, never beside the board, which may be read-only or shared).
///
/// The file is a board file ("recovery.trx") followed by a trailer: the original name's bytes,
/// the time as milliseconds since 1970 UTC (8 bytes, little-endian), the name's length
/// (4 bytes) and the 8 bytes "VLTRECV1". The board part opens like any board file. It is
/// written the way Save writes (a temporary renamed over the old copy), so a crash while it is
/// written leaves the previous copy whole.
class RecoveryFile final {
public:
    /// The copy in `folder`; nothing is touched until write(), read() or remove().
    explicit RecoveryFile(QString folder);

    /// The copy's full name.
    QString path() const;
    /// Whether a copy exists (a regular file of that name).
    bool exists() const;

    /// Writes the copy of `board`, made while it was edited as `originalName`, at `when`,
    /// replacing an older copy only when complete. Makes the folder when it is missing.
    /// Throws IoError (the older copy then stays).
    void write(const BoardModel& board, const QString& originalName,
               const QDateTime& when = QDateTime::currentDateTimeUtc()) const;

    /// The copy, or nullopt when there is none. A copy that is damaged (no trailer, a trailer
    /// that does not fit the board before it) or cannot be read throws IoError.
    std::optional<RecoveredBoard> read() const;

    /// Removes the copy; none is no error. Throws IoError when it exists and stays.
    void remove() const;

private:
    QString folder_;
};

}  // namespace veltrona
