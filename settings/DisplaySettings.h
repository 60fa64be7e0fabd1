// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/Color.h"

namespace veltrona {

/// The nine work-space colours.
struct ColorSet {
    Color selectionColor = 0x0000FFFF;
    Color textColor = 0x000000FF;
    Color componentColor = 0x00FFFFFF;
    Color trackColor = 0x000000FF;
    Color padColor = 0x000000FF;
    Color viaColor = 0x000000FF;
    Color fillColor = 0x000000FF;
    Color gridColor = 0x00FFFFFF;
    Color boardColor = kButtonFaceColor;
    friend bool operator==(const ColorSet&, const ColorSet&) = default;
};

/// How components are shown: the "Show components" tick and the outline width factor.
struct DisplaySwitches {
    bool showComponents = true;
    uint8_t componentWidth = 2;  ///< 1 "Single", 2 "Double"; other values are used as read.
};

}  // namespace veltrona
