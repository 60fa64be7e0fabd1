// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "workspace/Renderer.h"
#include "components/ShapeDrawing.h"
#include "core/components/ShapeDrawingTestSupport.h"
#include "core/components/ShippedLibrarySupport.h"

namespace veltrona {
namespace {

using testing::PixelSet;

/// The outline pixels (white) of a shipped component drawn at zoom 4, relative to the anchor
/// in board units times 4.
PixelSet OutlineAtZoomFour(const char* name) {
    auto state = testing::makeDrawingState();
    state->settings.colors.boardColor = RgbColor(0, 0, 128);
    state->settings.colors.padColor = RgbColor(0, 200, 0);
    state->view.zoom = 4;
    ClearWorkSpace(state->workSpaceDrawing());
    testing::readShippedLibrary(state->components.library);
    DrawComponentShape(state->workSpaceDrawing(), state->components.library.shape(name),
                       ShapeOrientation{}, 200, 200);
    PixelSet relative;
    for (const auto& [x, y] : testing::pixelsOf(state->surface.workSpace, kWhite)) {
        relative.insert({x - 200, y - 200});
    }
    return relative;
}

TEST(ShippedShapesTest, Led3mmOutlineIsTheRimWithTheFlatOnPinOne) {
    const PixelSet outline = OutlineAtZoomFour("LED 3MM");
    ASSERT_FALSE(outline.empty());
    const auto [minX, maxX] = std::minmax_element(outline.begin(), outline.end());
    int minY = 1000, maxY = -1000;
    for (const auto& [x, y] : outline) {
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Rim circle of 16 units (4.06 mm) about the pins' middle at x = 5: y -8 .. 8, right edge
    // at x = 13; the flat at x = -1, on pin 1's side, cuts the circle's left part off.
    EXPECT_EQ(minY, -32);
    EXPECT_EQ(maxY, 31);
    EXPECT_EQ(maxX->first, 51);
    // The flat's pen is 2 units (8 pixels) wide, centred on x = -1: pixels -8 .. -1. The old,
    // too large outline reached x = -6 units, -24 pixels.
    EXPECT_EQ(minX->first, -8);
}

TEST(ShippedShapesTest, To92BodyRunsDownBothSidesToTheFlat) {
    const PixelSet outline = OutlineAtZoomFour("TO-92");
    // The flat: a line along y = 7 between x = 3 and 17.
    for (const int x : {4 * 4, 10 * 4, 16 * 4}) {
        EXPECT_TRUE(outline.count({x, 7 * 4}) || outline.count({x, 7 * 4 - 1})) << x;
    }
    // Below the outer pins (radius 4 at x = 0 and 20) the body arc goes on down to the flat's
    // ends on both sides, and it closes over the top.
    const auto anyIn = [&](int x0, int x1, int y0, int y1) {
        for (const auto& [x, y] : outline) {
            if (x >= x0 && x < x1 && y >= y0 && y < y1) return true;
        }
        return false;
    };
    EXPECT_TRUE(anyIn(1 * 4, 3 * 4, 5 * 4, 7 * 4)) << "left flank";
    EXPECT_TRUE(anyIn(17 * 4, 19 * 4, 5 * 4, 7 * 4)) << "right flank";
    EXPECT_TRUE(anyIn(9 * 4, 11 * 4, -10 * 4, -9 * 4)) << "top";
    // Nothing is drawn across the outer pins' copper.
    EXPECT_FALSE(anyIn(-3 * 4, 3 * 4, -3 * 4, 3 * 4)) << "over pin 1";
    EXPECT_FALSE(anyIn(17 * 4, 23 * 4, -3 * 4, 3 * 4)) << "over pin 3";
}

}  // namespace
}  // namespace veltrona
