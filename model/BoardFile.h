// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "model/BoardModel.h"

namespace veltrona {

class BinaryWriter;

/// Byte sizes of the board file's header and records.
inline constexpr int kBoardHeaderSize = 20;
inline constexpr int kTextRecordSize = 39;
inline constexpr int kCompRecordSize = 21;
inline constexpr int kTrackRecordSize = 9;
inline constexpr int kPadRecordSize = 5;
inline constexpr int kViaRecordSize = 6;
inline constexpr int kFillRecordSize = 4;

/// Length of the file that SaveBoardFile writes for the board's counts.
int64_t BoardFileLength(const BoardModel& board) noexcept;

/// Reads a board file into `board`. The file is read into a scratch board first and copied
/// into `board` only when it was read whole, so a failure (IoError) changes nothing. A count
/// that is negative or above its table's capacity is refused with an IoError naming the kind
/// and the capacity. Clears every selection flag on success. Bytes after the last record are
/// ignored.
void LoadBoardFile(BoardModel& board, const QString& path);

/// Writes the board in the board file layout; the old file is replaced only when every byte
/// is written (IoError otherwise, the old file intact). Changes nothing in memory.
void SaveBoardFile(const BoardModel& board, const QString& path);

/// Writes the board's header and records, as SaveBoardFile does, to an open writer, which the
/// caller commits (and may write more to first: a reader ignores bytes after the records).
void WriteBoardRecords(const BoardModel& board, BinaryWriter& writer);

}  // namespace veltrona
