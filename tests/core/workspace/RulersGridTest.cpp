// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "workspace/Grid.h"
#include "app/EditorState.h"
#include "workspace/Rulers.h"

namespace veltrona {
namespace {

/// A fresh program state on a surface of the designed client size.
std::unique_ptr<EditorState> designedState() {
    auto state = std::make_unique<EditorState>();
    // The client size fixes the strips and the work space: the tests below count on a width of 550
    // and a height of 361.
    state->surface.setClientSize({639, 441});
    return state;
}

enum class Tick { None, Short, Long, LongRed };

// Tells the ticks apart by how far up they reach: row 8 belongs to each tick, row 4 to the long
// ones, and row 0 is red for the longest.
Tick horizontalTick(Canvas& strip, int p) {
    const Color face = ColorFromRgb(ResolveColor(kButtonFaceColor));
    if (strip.pixel(p, 8) == face) return Tick::None;
    // A failure here is recorded but does not stop the helper, so it still returns a tick and the
    // caller's own check runs too.
    EXPECT_EQ(strip.pixel(p, 8), kBlack) << p;
    if (strip.pixel(p, 4) == face) return Tick::Short;
    if (strip.pixel(p, 0) == kRed) return Tick::LongRed;
    return Tick::Long;  // from row 2, or the full-height line at pixel 0
}

TEST(Rulers, TicksAtZoomOne) {
    auto state = designedState();
    DrawRulers(state->surface, state->view);
    Canvas& strip = state->surface.horzPos;
    ASSERT_EQ(strip.width(), 550);
    EXPECT_EQ(strip.pixel(0, 0), kBlack);  // pixel 0 carries a full-height line
    // Short ticks stand every 2 board units, long ones every 10, and those with a red top every
    // 40; at zoom 1 a unit is one pixel.
    EXPECT_EQ(horizontalTick(strip, 2), Tick::Short);
    EXPECT_EQ(horizontalTick(strip, 3), Tick::None);
    EXPECT_EQ(horizontalTick(strip, 10), Tick::Long);
    EXPECT_EQ(horizontalTick(strip, 20), Tick::Long);
    EXPECT_EQ(horizontalTick(strip, 40), Tick::LongRed);
    EXPECT_EQ(horizontalTick(strip, 80), Tick::LongRed);
    // The last even position in a strip of 550 pixels: the ticks go on to its end.
    EXPECT_EQ(horizontalTick(strip, 548), Tick::Short);
    // The red part covers rows 0 and 1; from row 2 down the tick is black.
    EXPECT_EQ(strip.pixel(40, 1), kRed);
    EXPECT_EQ(strip.pixel(40, 2), kBlack);
}

TEST(Rulers, TickSpacingFollowsTheZoom) {
    auto state = designedState();
    state->view.zoom = 3;
    DrawRulers(state->surface, state->view);
    Canvas& strip = state->surface.horzPos;
    // The spacing is in board units, so it is multiplied by the zoom: 2 * 3 = 6 for a short tick,
    // 40 * 3 = 120 for a red one. Pixel 3 is one unit and has none.
    EXPECT_EQ(horizontalTick(strip, 6), Tick::Short);
    EXPECT_EQ(horizontalTick(strip, 3), Tick::None);
    EXPECT_EQ(horizontalTick(strip, 120), Tick::LongRed);
    EXPECT_EQ(horizontalTick(strip, 60), Tick::Long);

    state->view.zoom = -1;
    DrawRulers(state->surface, state->view);
    // Half size halves the spacing: 2, 10 and 40 units become 1, 5 and 20 pixels.
    EXPECT_EQ(horizontalTick(strip, 1), Tick::Short);
    EXPECT_EQ(horizontalTick(strip, 5), Tick::Long);
    EXPECT_EQ(horizontalTick(strip, 20), Tick::LongRed);

    // The vertical strip is the same with the axes exchanged.
    Canvas& vert = state->surface.vertPos;
    EXPECT_EQ(vert.pixel(0, 20), kRed);
    EXPECT_EQ(vert.pixel(8, 20), kBlack);
    EXPECT_EQ(vert.pixel(8, 1), kBlack);
    EXPECT_EQ(vert.pixel(0, 0), kBlack);
}

TEST(Rulers, ReadOutCaptions) {
    EXPECT_EQ(InchCaption(450, 300), "450x300");
    EXPECT_EQ(InchCaption(3, 7), "3x7");
    // Coordinates are written as unsigned 16-bit numbers, so -1 reads 65535.
    EXPECT_EQ(InchCaption(-1, 0), "65535x0");
}

TEST(Rulers, MillimetreCaptionsRoundUnitsTimesZeroPointTwoFiveFour) {
    // Each number in a caption is formatted on its own: one decimal below 100 mm, none from there
    // on, so 450x300 gives "114x76.2".
    struct Case {
        int16_t x, y;
        const char* tenths;
        const char* whole;
    } const cases[] = {
        {150, 150, "38.1x38.1", "38x38"},  // 38.1 mm exactly
        {450, 300, "114x76.2", "114x76"},  // 114.3 mm and 76.2 mm
        {3, 7, "0.8x1.8", "1x2"},          // 0.762 and 1.778 mm
        {0, 1, "0.0x0.3", "0x0"},          // 0.254 mm
        {25, 2, "6.4x0.5", "6x1"},         // 6.35 and 0.508 mm: halves round up
        {393, 394, "99.8x100", "100x100"}, // 99.822 mm; 100.076 mm is at 100 mm or more
        {-1, 32767, "16646x8323", "16646x8323"},  // 65535 units as unsigned: 16645.89 mm
        {-32768, 1000, "8323x254", "8323x254"},   // 32768 units: 8323.07 mm
    };
    for (const Case& c : cases) {
        // Without a precision argument the caption has tenths; Whole drops them at all sizes.
        EXPECT_EQ(MmCaption(c.x, c.y), c.tenths) << c.x << "," << c.y;
        EXPECT_EQ(MmCaption(c.x, c.y, MmPrecision::Whole), c.whole) << c.x << "," << c.y;
    }
}

TEST(Grid, DotsEveryTenBoardUnitsFromTheTopLeftPixel) {
    auto state = designedState();
    state->view.zoom = 2;
    ClearWorkSpace(state->workSpaceDrawing());
    DrawGrid(state->workSpaceDrawing());
    Canvas& ws = state->surface.workSpace;
    ASSERT_EQ(ws.width(), 550);
    ASSERT_EQ(ws.height(), 361);
    const Color board = ColorFromRgb(ResolveColor(kButtonFaceColor));
    // Dots are 10 * 2 = 20 pixels apart. 540 and 360 are the last that fit, as 560 and 380 lie
    // outside 550x361.
    for (int x : {0, 20, 540}) {
        for (int y : {0, 20, 360}) EXPECT_EQ(ws.pixel(x, y), kWhite) << x << "," << y;
    }
    // Pixel 10 is just 5 board units in, halfway between two dots.
    EXPECT_EQ(ws.pixel(10, 0), board);
    EXPECT_EQ(ws.pixel(0, 19), board);
    EXPECT_EQ(ws.pixel(549, 360), board);
}

TEST(Grid, HalfSizeHasNoGrid) {
    auto state = designedState();
    state->view.zoom = -1;
    // On black, white dots would stand out at the probed pixels.
    state->settings.colors.boardColor = kBlack;
    ClearWorkSpace(state->workSpaceDrawing());
    DrawGrid(state->workSpaceDrawing());
    Canvas& ws = state->surface.workSpace;
    for (int y = 0; y < ws.height(); y += 7) {
        // Dots 10 units apart would be 5 pixels apart here, so the probes would meet them, for
        // example along row 0. ASSERT stops at the first hit instead of reporting each one.
        for (int x = 0; x < ws.width(); x += 5) ASSERT_EQ(ws.pixel(x, y), kBlack);
    }
}

TEST(Grid, ClearCoversTheWholeWorkSpaceOnly) {
    auto state = designedState();
    state->settings.colors.boardColor = 0x00123456;
    ClearWorkSpace(state->workSpaceDrawing());
    Canvas& ws = state->surface.workSpace;
    EXPECT_EQ(ws.pixel(0, 0), 0x00123456);
    EXPECT_EQ(ws.pixel(549, 360), 0x00123456);
    // The pixels just outside the work space, on the window's surface, are untouched.
    Canvas& window = state->surface.window;
    // The work space starts at (67, 59) on the window, so this pixel and the next one probed lie
    // diagonally just outside its first and last corners.
    EXPECT_NE(window.pixel(66, 58), 0x00123456);
    EXPECT_NE(window.pixel(67 + 550, 59 + 361), 0x00123456);
}

}  // namespace
}  // namespace veltrona
