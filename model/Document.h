// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "model/BoardModel.h"

namespace veltrona {

/// The file name of a board that was never opened or saved.
inline const QString kUnnamedBoardFile = QStringLiteral("NONAME.TRX");

/// The board being edited and the file it belongs to.
struct Document {
    BoardModel board;
    /// The board file's name. Held whole (not cut to 255 bytes) so that a long or non-Latin-1
    /// path is saved to the file the user chose.
    QString fileName = kUnnamedBoardFile;
};

}  // namespace veltrona
