// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "components/ComponentLibrary.h"
#include "model/BoardModel.h"

namespace veltrona {

/// A pad of a placed component on the board: centre and radius in board units.
struct PlacedPad {
    int32_t x = 0;
    int32_t y = 0;
    int32_t radius = 0;
};

/// Appends the pads of one placed component, in its shape's order: the shape walk at scale 1
/// anchored at the component's position and turned by its orientation.
void AddPlacedPads(const BoardComponent& component, const CompShape& shape, std::vector<PlacedPad>& pads);

/// The pads of every placed component, in table order and, within a component, in its shape's
/// order (AddPlacedPads). A name missing from the library gives no pads. `library` is only read.
std::vector<PlacedPad> PlacedComponentPads(const BoardModel& board, const ComponentLibrary& library);

}  // namespace veltrona
