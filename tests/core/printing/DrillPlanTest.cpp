// SPDX-License-Identifier: GPL-3.0-or-later
// The drill plan's holes come in a fixed order: the board pads, the component pads (each
// component's in its shape's order), then the vias; pads too small are counted.
#include <gtest/gtest.h>

#include "core/printing/PrintingTestSupport.h"
#include "printing/DrillExport.h"
#include "printing/PlacedPads.h"

namespace veltrona {
namespace {

using testing::addBoardPad;
using testing::addVia;
using testing::makePrintingState;

TEST(DrillPlan, BoardPadsThenComponentPadsThenViasEachInTableOrder) {
    auto state = makePrintingState();
    BoardModel& b = state->document.board;
    b.boardRect = BoardRect{0, 0, 400, 300};
    addVia(b, 100, 200, 6, 2);
    addBoardPad(b, 10, 290, 5);
    addVia(b, 120, 200, 6, 0);   // no hole: nothing drilled
    addBoardPad(b, 20, 290, 1);  // copper 0.508 mm: the hole made 0.208 mm
    addBoardPad(b, 30, 290, 0);  // no copper: too small for any hole
    addVia(b, 140, 200, 8, 3);
    b.comps[++b.compCount].name = "BOX";  // pads of radius 4 at (0, 0) and (20, 0)
    b.comps[b.compCount].x = 50;
    b.comps[b.compCount].y = 100;
    b.comps[++b.compCount].name = "PIN";  // one pad of radius 3
    b.comps[b.compCount].x = 200;
    b.comps[b.compCount].y = 50;
    b.comps[b.compCount].xFactor = -1;

    const DrillPlan plan = PlanDrillHoles(b, state->components.library, 800);
    // (x, 300 - y) units of 254 um; pads 0.8 mm unless the copper less 0.3 mm is smaller.
    const DrillHole expected[] = {
        {10 * 254, 10 * 254, 800},     // board pad 1 (radius 5: 2.54 mm copper)
        {20 * 254, 10 * 254, 208},     // board pad 2, reduced
        {50 * 254, 200 * 254, 800},    // BOX pad 1
        {70 * 254, 200 * 254, 800},    // BOX pad 2
        {200 * 254, 250 * 254, 800},   // PIN (radius 3: 1.524 mm copper)
        {100 * 254, 100 * 254, 1016},  // via 1: hole radius 2
        {140 * 254, 100 * 254, 1524},  // via 3: hole radius 3
    };
    ASSERT_EQ(plan.holes.size(), std::size(expected));
    for (std::size_t i = 0; i < plan.holes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.holes[i].xUm, expected[i].xUm);
        EXPECT_EQ(plan.holes[i].yUm, expected[i].yUm);
        EXPECT_EQ(plan.holes[i].diameterUm, expected[i].diameterUm);
    }
    EXPECT_EQ(plan.skippedPads, 1);
    EXPECT_EQ(plan.reducedHoles, 1);

    const std::vector<PlacedPad> pads = PlacedComponentPads(b, state->components.library);
    ASSERT_EQ(pads.size(), 3u);
    EXPECT_EQ(pads[1].x, 70);
    EXPECT_EQ(pads[2].radius, 3);
}

}  // namespace
}  // namespace veltrona
