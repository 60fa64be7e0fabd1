// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/Int16.h"
#include "workspace/ViewTransform.h"

namespace veltrona {
namespace {

// Checks the conversions between board units and screen pixels at different zooms and scroll
// positions, with expected values worked out by hand. The helper scrolledView builds most of the
// views: it sets the zoom before asking for the origin, because the origin for a given bar
// position depends on the zoom, and it gives both axes the same origin. The tests then convert
// board to pixel and back, and also cover snapping, zoom stepping and results wider than 16 bits.
ViewState scrolledView(int16_t zoom, int position) {
    ViewState view;
    view.zoom = zoom;
    view.originX = OriginForScrollPosition(view, position);
    view.originY = view.originX;
    return view;
}

TEST(ViewTransform, ScrollBarPutsItsBoardColumnAtPixelZero) {
    const ViewState zoom1 = scrolledView(1, 3);
    EXPECT_EQ(zoom1.originX, -480);
    EXPECT_EQ(BoardToPixelX(zoom1, 480), 0);
    EXPECT_EQ(PixelToBoardX(zoom1, 0), 480);

    // At half size one bar step of 160 board units is 80 pixels, so position 3 gives -240; pixel
    // 10 then reads as 10 * 2 + 480 = 500.
    const ViewState half = scrolledView(-1, 3);
    EXPECT_EQ(half.originX, -240);
    EXPECT_EQ(BoardToPixelX(half, 480), 0);
    EXPECT_EQ(PixelToBoardX(half, 10), 500);

    const ViewState zoom3 = scrolledView(3, 1);
    EXPECT_EQ(zoom3.originX, -480);
    EXPECT_EQ(PixelToBoardX(zoom3, 0), 160);
}

TEST(ViewTransform, ZoomChangeKeepsThePixelOrigin) {
    ViewState view = scrolledView(2, 2);
    ASSERT_EQ(view.originX, -640);
    // Only the zoom changes, so the board column at pixel zero moves from 640 / 2 = 320 to 213.
    view.zoom = ZoomedIn(view.zoom);
    ASSERT_EQ(view.zoom, 3);
    EXPECT_EQ(PixelToBoardX(view, 0), 213);  // 0 - (-640 div 3)
}

TEST(ViewTransform, InverseOnThePixelGridAtEveryZoom) {
    for (int16_t zoom : {int16_t{-1}, int16_t{1}, int16_t{2}, int16_t{3}, int16_t{7}}) {
        for (int position : {0, 1, 5}) {
            const ViewState view = scrolledView(zoom, position);
            for (int16_t board : {int16_t{0}, int16_t{160}, int16_t{800}, int16_t{1000}}) {
                // At half size two board units share a pixel, so an odd coordinate could not come
                // back unchanged.
                const int16_t onGrid = view.halfSize() ? static_cast<int16_t>(board & ~1) : board;
                const int32_t px = BoardToPixelX(view, onGrid);
                // Points scrolled off to the left are left out, such as board 0 at zoom 1 with the
                // bar at 5, which lands at -800.
                if (px < 0) continue;
                EXPECT_EQ(PixelToBoardX(view, px), onGrid) << "zoom " << zoom << " bar " << position;
            }
        }
    }
}

TEST(ViewTransform, HalfSizeHalvesCoordinatesAsUnsigned) {
    ViewState view;
    view.zoom = -1;
    EXPECT_EQ(BoardToPixelX(view, 101), 50);
    // As unsigned 16 bits -2 is 65534, and half of that is 32767.
    EXPECT_EQ(BoardToPixelX(view, -2), 32767);  // far off the work space, not at -1
    EXPECT_EQ(BoardLengthToPixels(view, 5), 2);
    view.zoom = 4;
    EXPECT_EQ(BoardLengthToPixels(view, 80), 320);
}

TEST(ViewTransform, SnapsToTwiceTheZoom) {
    struct Case {
        int16_t zoom;
        int32_t p;
        int16_t snapped;
    };
    // The step at zoom 3 is 6, so 17 drops to 12; half size uses a step of 2, as zoom 1 does.
    for (const Case& c : {Case{3, 17, 12}, Case{1, 17, 16}, Case{-1, 17, 16}, Case{2, 3, 0},
                          Case{1, 0, 0}, Case{5, 549, 540}}) {
        ViewState view;
        view.zoom = c.zoom;
        EXPECT_EQ(SnapToStep(view, c.p), c.snapped) << "zoom " << c.zoom << " p " << c.p;
    }
    // A negative pixel is taken as unsigned: -100 is 65436, which snaps to itself and reads
    // back as -100 in 16 bits.
    ViewState view;
    EXPECT_EQ(SnapToStep(view, -100), -100);
}

TEST(ViewTransform, ZoomSteps) {
    // Stepping passes straight between 1 and -1, never giving zero, and stays put at either end.
    EXPECT_EQ(ZoomedOut(1), -1);
    EXPECT_EQ(ZoomedOut(-1), -1);
    EXPECT_EQ(ZoomedOut(3), 2);
    EXPECT_EQ(ZoomedIn(-1), 1);
    EXPECT_EQ(ZoomedIn(1), 2);
    EXPECT_EQ(ZoomedIn(kMaxZoom), kMaxZoom);
}

TEST(ViewTransform, WideResultsAreExactWhereSixteenBitsWouldWrap) {
    // Every result that fits in 16 bits is the 16-bit one; the others are simply far away.
    const ViewState far = scrolledView(kMaxZoom, 100);
    EXPECT_EQ(far.originX, -(kMaxZoom * 160 * 100));
    EXPECT_EQ(BoardToPixelX(far, 16000), kMaxZoom * 16000 - kMaxZoom * 16000);
    EXPECT_LT(BoardToPixelX(far, 0), -32768);
    for (int16_t zoom : {int16_t{1}, int16_t{2}, int16_t{3}}) {
        const ViewState view = scrolledView(zoom, 4);
        for (int16_t x : {int16_t{0}, int16_t{500}, int16_t{1200}}) {
            const int32_t wide = BoardToPixelX(view, x);
            if (wide >= -32768 && wide <= 32767) {
                // For zoom 3 and x 1200, both sides give 3600 - 1920 = 1680.
                EXPECT_EQ(wide, Wrap16(zoom * x + Wrap16(view.originX)));
            }
        }
    }
}

}  // namespace
}  // namespace veltrona
