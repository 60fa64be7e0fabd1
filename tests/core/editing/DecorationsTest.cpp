#include <gtest/gtest.h>

#include "core/components/ShapeDrawingTestSupport.h"
#include "editing/PointerTool.h"

namespace veltrona {
namespace {

constexpr Color kSurfaceBlack = 0x00000000;

/// A surface all black, so that an inverted pixel reads white. The work space lies at
/// (67, 59), 550 x 361, as the main window lays it out at its designed size.
std::unique_ptr<EditorState> blackSurface() {
    auto state = testing::makeDrawingState();
    state->surface.image.fill(qRgb(0, 0, 0));
    return state;
}

TEST(Decorations, CrosshairCrossesTheRulersAndInvertsOnePixelWideLines) {
    auto state = blackSurface();
    Canvas& window = state->surface.window;
    window.setPenMode(PenMode::Not);
    DrawCrosshair(state->surface, 100, 50);
    // Vertical at x 100 + 67 from 59 - 15 to 59 + 361 (the end pixel left out).
    EXPECT_EQ(window.pixel(167, 44), kWhite);
    EXPECT_EQ(window.pixel(167, 43), kSurfaceBlack);
    EXPECT_EQ(window.pixel(167, 419), kWhite);
    EXPECT_EQ(window.pixel(167, 420), kSurfaceBlack);
    EXPECT_EQ(window.pixel(166, 200), kSurfaceBlack);
    EXPECT_EQ(window.pixel(168, 200), kSurfaceBlack);
    // Horizontal at y 50 + 59 from 67 - 15 to 67 + 550.
    EXPECT_EQ(window.pixel(52, 109), kWhite);
    EXPECT_EQ(window.pixel(51, 109), kSurfaceBlack);
    EXPECT_EQ(window.pixel(616, 109), kWhite);
    EXPECT_EQ(window.pixel(617, 109), kSurfaceBlack);
    EXPECT_EQ(window.pixel(300, 108), kSurfaceBlack);
    // Where the lines cross, the pixel is inverted once per line: back to black.
    EXPECT_EQ(window.pixel(167, 109), kSurfaceBlack);

    DrawCrosshair(state->surface, 100, 50);
    EXPECT_EQ(testing::pixelsOf(state->surface.image, kWhite).size(), 0u);
}

TEST(Decorations, RubberRectangleIsDashedUnfilledAndItsOwnInverse) {
    auto state = blackSurface();
    Canvas& ws = state->surface.workSpace;
    ws.setPenWidth(3);  // whatever an earlier drawing left
    state->editing.pointer.AnchorPixel = {10, 20};
    const QImage before = state->surface.image.copy();
    DrawRubberRect(state->surface.workSpace, state->editing.pointer.AnchorPixel, 110, 80);
    EXPECT_EQ(ws.pixel(10, 20), kWhite);         // a dash starts at the corner
    EXPECT_EQ(ws.pixel(60, 50), kSurfaceBlack);  // not filled
    int top = 0;
    for (int x = 10; x < 110; ++x) top += ws.pixel(x, 20) == kWhite ? 1 : 0;
    EXPECT_GT(top, 50);   // dashes ...
    EXPECT_LT(top, 100);  // ... with gaps, one pixel wide
    EXPECT_EQ(ws.pixel(50, 21), kSurfaceBlack);
    EXPECT_EQ(ws.penMode(), PenMode::Copy);
    EXPECT_EQ(ws.penStyle(), PenStyle::Solid);
    DrawRubberRect(state->surface.workSpace, state->editing.pointer.AnchorPixel, 110, 80);
    EXPECT_TRUE(state->surface.image == before);
}

TEST(Decorations, RubberLineIsOnePixelWideWhateverPenWasLeft) {
    auto state = blackSurface();
    Canvas& ws = state->surface.workSpace;
    ws.setPenWidth(5);
    ws.setPenStyle(PenStyle::Dash);
    state->editing.pointer.AnchorPixel = {10, 20};
    const QImage before = state->surface.image.copy();
    DrawRubberLine(state->surface.workSpace, state->editing.pointer.AnchorPixel, 100, 20);
    for (int x = 10; x < 100; ++x) ASSERT_EQ(ws.pixel(x, 20), kWhite) << x;
    EXPECT_EQ(ws.pixel(50, 21), kSurfaceBlack);
    EXPECT_EQ(ws.pixel(50, 19), kSurfaceBlack);
    DrawRubberLine(state->surface.workSpace, state->editing.pointer.AnchorPixel, 100, 20);
    EXPECT_TRUE(state->surface.image == before);
}

TEST(Decorations, ComponentGhostIsAnOutlineWithItsReferencePointOnThePointerAtEveryZoom) {
    for (int16_t zoom : {int16_t{-1}, int16_t{1}, int16_t{2}}) {
        SCOPED_TRACE(zoom);
        auto state = blackSurface();
        state->view.zoom = zoom;
        CompShape& shape = state->components.shape;
        shape = CompShape{};
        testing::addPad(shape, 0, 0, 4);
        testing::addLine(shape, 0, 0, 20, 0);
        const QImage before = state->surface.image.copy();
        DrawComponentGhost(*state, 100, 100);
        const Canvas& ws = state->surface.workSpace;
        const int r = zoom < 0 ? 2 : 4 * zoom;
        // The pad's outline is inverted, its inside is not (ghosts are outlines).
        EXPECT_EQ(ws.pixel(100 - r, 100), kWhite);
        EXPECT_EQ(ws.pixel(100, 100 - r), kWhite);
        if (zoom > 0) {
            EXPECT_EQ(ws.pixel(100, 100 + r / 2), kSurfaceBlack);
        }
        DrawComponentGhost(*state, 100, 100);
        EXPECT_TRUE(state->surface.image == before);
    }
}

}  // namespace
}  // namespace veltrona
