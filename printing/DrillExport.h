// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

#include "components/ComponentLibrary.h"
#include "model/BoardModel.h"

namespace veltrona {

/// The smallest copper ring left around a pad's hole: the drill is at most the pad's copper
/// diameter less this (0.3 mm), in micrometres.
inline constexpr int64_t kPadRingAllowanceUm = 300;
/// The smallest hole that is drilled, in micrometres; a pad too small for it gets no hole.
inline constexpr int64_t kSmallestDrillUm = 100;
/// One board unit (1/100 inch) in micrometres.
inline constexpr int64_t kBoardUnitUm = 254;

/// One hole, in micrometres from the board outline's lower-left corner, y pointing up.
struct DrillHole {
    int64_t xUm = 0;
    int64_t yUm = 0;
    int64_t diameterUm = 0;
};

/// The holes of a board: one at every board pad, component pad and via.
struct DrillPlan {
    std::vector<DrillHole> holes;
    int reducedHoles = 0;  ///< Pad holes made smaller than asked to leave the copper ring.
    int skippedPads = 0;   ///< Pads too small to hold even the smallest hole.
};

/// Via holes are the via's hole (twice its hole radius); pad holes are `padDrillUm`, reduced to
/// the pad's copper diameter less 0.3 mm where that is smaller, and left out (skippedPads) when
/// that is below the smallest drill of 0.1 mm. Component pads come from the shapes of the
/// library, placed and turned as on the board. `library` is only read (a copy is walked).
DrillPlan PlanDrillHoles(const BoardModel& board, const ComponentLibrary& library,
                         int64_t padDrillUm);

/// An Excellon drill file, metric, decimal coordinates in millimetres, with its tool table:
/// one tool per hole size, smallest first, and the holes of each tool in plan order.
QByteArray WriteExcellon(const std::vector<DrillHole>& holes, const QByteArray& programVersion);

/// Micrometres as millimetres with three decimals ("-1.270").
QByteArray MillimetresText(int64_t um);

}  // namespace veltrona
