// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SameFile.h"

#include <sys/stat.h>

#include <QFileInfo>

#include "platform/BinaryFile.h"
#include "platform/FileName.h"

namespace veltrona {

bool IsSameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    struct stat first {};
    struct stat second {};
    // An inode number is unique only within its device, so both fields have to match.
    if (::stat(FileNameBytes(a).constData(), &first) == 0 &&
        ::stat(FileNameBytes(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
        first.st_ino == second.st_ino) {
        return true;
    }
    const QString canonical = QFileInfo(a).canonicalFilePath();
    // A name that does not exist has an empty canonical path; without the isEmpty test, two
    // missing files would compare equal.
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

void RefuseExportOverBoard(const QString& target, const QString& boardPath) {
    // A target not yet created passes, since IsSameFile is false for it.
    if (IsSameFile(target, boardPath)) throw IoError(kExportOverwritesBoard);
}

}  // namespace veltrona
