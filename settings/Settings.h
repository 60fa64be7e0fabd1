#pragma once

#include "settings/DisplaySettings.h"
#include "settings/PrintSettings.h"

namespace veltrona {

/// What the user sets once and keeps between boards: the colours, the component display
/// switches and the print settings.
struct Settings {
    ColorSet colors;
    DisplaySwitches display;
    PrintSettings print;
};

}  // namespace veltrona
