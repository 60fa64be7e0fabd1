// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace veltrona {

enum class PrintMode { Vector, Image };
enum class WhatToPrint : int { BoardOnly = 1, ComponentsOnly = 2, Both = 3 };

/// Board pixels per inch at which one board unit prints as 1/100 inch: the value of the
/// configuration shipped with the program and of the first one saved.
inline constexpr uint16_t kTrueSizeBoardPpi = 100;

struct PrintSettings {
    uint16_t printerDpi = 300;  ///< Printer dots per inch.
    uint16_t boardPpi = 96;     ///< Board pixels per inch.
    bool portrait = false;
    PrintMode printMode = PrintMode::Image;
    WhatToPrint whatToPrint = WhatToPrint::BoardOnly;
};

}  // namespace veltrona
