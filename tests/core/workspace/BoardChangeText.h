// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A board change written out in words, so that a test states the change it expects as a short
// text and a failure shows what was reported instead.

#include <string>
#include <variant>

#include "core/support/KindText.h"
#include "workspace/BoardChange.h"

namespace veltrona::testing {

/// "pad 4", "text 1 selected", "whole board", "board rectangle was 1,1 450,300".
inline std::string stepText(const BoardChange::Step& step) {
    if (const auto* e = std::get_if<EntryChange>(&step)) {
        return kindText(e->kind) + " " + std::to_string(e->index) +
               (e->selected ? " selected" : "");
    }
    if (std::holds_alternative<WholeBoard>(step)) return "whole board";
    const BoardRect& r = std::get<MovedBoardRect>(step).previous;
    return "board rectangle was " + std::to_string(r.x1) + "," + std::to_string(r.y1) + " " +
           std::to_string(r.x2) + "," + std::to_string(r.y2);
}

/// The steps in their order, separated by "; "; empty for no change.
inline std::string changeText(const BoardChange& change) {
    std::string text;
    for (const BoardChange::Step& step : change.steps) {
        if (!text.empty()) text += "; ";
        text += stepText(step);
    }
    return text;
}

}  // namespace veltrona::testing
