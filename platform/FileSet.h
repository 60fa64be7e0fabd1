// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace veltrona {

/// One file of a set: its name and all of its bytes.
struct FileInSet {
    QString path;
    QByteArray bytes;
};

/// Writes files that belong together (a board's Gerber and drill files) all or none. First
/// every file is written to a temporary beside its name, flushed to the disk and closed
/// (BinaryWriter; where a folder refuses new files, kept for writing in place with its room
/// reserved on the disk). Only when every one is ready do the names change: each temporary is
/// exchanged with the file it replaces, so the old file is kept until all names have changed,
/// and the writes in place come last. On any failure the names changed so far are changed
/// back, every temporary is removed and the first failure's IoError is thrown: no name shows
/// a new file, no new name appears, and the old files keep their bytes.
///
/// Renames within a folder need no room on the disk, so a full disk always fails before the
/// first name changes. What remains: a name cannot be changed back where the file system
/// cannot exchange two names (the file is then renamed over the old one), nor once a file is
/// written in place, and changing a name back can itself fail (that file then stays new). A
/// power cut or a crash while the names change leaves some files new and some old, each one
/// whole. The paths must name different files (else std::logic_error).
void WriteFileSet(const std::vector<FileInSet>& files);

}  // namespace veltrona
