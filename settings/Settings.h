// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ArtworkSettings.h"
#include "settings/DisplaySettings.h"
#include "settings/PrintSettings.h"

namespace veltrona {

/// What the user sets once and keeps between boards: the colours, the component display
/// switches, the print settings and the etching options of the artwork (kept in the
/// program's settings file, not in board.cfg).
struct Settings {
    ColorSet colors;
    DisplaySwitches display;
    PrintSettings print;
    ArtworkOptions artwork;
};

}  // namespace veltrona
