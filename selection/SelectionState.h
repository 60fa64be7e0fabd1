// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/BoardModel.h"

namespace veltrona {

/// Which kinds a rectangle selection takes, in ObjectKind order.
struct SelectionFilter {
    std::array<bool, kObjectKindCount> take{true, true, true, true, true, true};
    bool& operator[](ObjectKind kind) noexcept { return take[static_cast<std::size_t>(kind)]; }
    bool operator[](ObjectKind kind) const noexcept { return take[static_cast<std::size_t>(kind)]; }
};

/// The two corners of the last selection rectangle, board units.
struct SelectionRectangle {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

/// The selection filter and the last selection rectangle (the flags live on the board).
struct SelectionState {
    SelectionFilter filter;
    SelectionRectangle rect;
};

}  // namespace veltrona
