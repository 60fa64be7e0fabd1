#pragma once

#include <cstdint>

#include "platform/Color.h"

namespace veltrona {

/// The nine work-space colours.
struct ColorSet {
    Color SelectionColor = 0x0000FFFF;
    Color TextColor = 0x000000FF;
    Color ComponentColor = 0x00FFFFFF;
    Color TrackColor = 0x000000FF;
    Color PadColor = 0x000000FF;
    Color ViaColor = 0x000000FF;
    Color FillColor = 0x000000FF;
    Color GridColor = 0x00FFFFFF;
    Color BoardColor = kButtonFaceColor;
    friend bool operator==(const ColorSet&, const ColorSet&) = default;
};

/// How components are shown: the "Show components" tick and the outline width factor.
struct DisplaySwitches {
    bool ShowComponents = true;
    uint8_t ComponentWidth = 2;  ///< 1 "Single", 2 "Double"; other values are used as read.
};

}  // namespace veltrona
