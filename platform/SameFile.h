// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrona {

/// Whether two names lead to one file: the same device and inode (symbolic links followed,
/// so a link and a hard link are the file they name), or the same path once the links are
/// resolved. An empty name, or one naming nothing, is the same as no other.
bool IsSameFile(const QString& a, const QString& b);

inline const char* const kExportOverwritesBoard = "The export would overwrite its own board file";

/// Throws IoError(kExportOverwritesBoard) when writing `target` would overwrite the board file
/// `boardPath` (IsSameFile); an empty `boardPath` (a board never saved) is overwritten by no
/// export. Called by every export before it writes.
void RefuseExportOverBoard(const QString& target, const QString& boardPath);

}  // namespace veltrona
