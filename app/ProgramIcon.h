// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace veltrona {

/// The program's icon, the one installed for the desktop: its pictures from 16 to 256 pixels,
/// built into the program.
QIcon ProgramIcon();

}  // namespace veltrona
