// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/selection/SelectionTestSupport.h"
#include "core/workspace/BoardChangeText.h"
#include "selection/Selection.h"

namespace veltrona {
namespace {

using testing::drawnAs;
using testing::kForeign;
using testing::ShapeRecords;

/// The library holds "DIP 8" (the current component: one pad) and "BOX" (a rectangle to the
/// right of its reference point, from (10, -10) to (50, 10)).
class SelectionTest : public testing::WorkSpaceBoardTest {
protected:
    SelectionTest()
        : WorkSpaceBoardTest({
              {"DIP 8", ShapeRecords().pad(0, 0, 3)},
              {"BOX", ShapeRecords().rectangle(10, -10, 50, 10)},
          }) {}

    Color selectionColor() { return drawnAs(state->settings.colors.selectionColor); }

    // As in the other helpers here, the count is raised first and then used as the index, because
    // entries are numbered from 1. The new index is returned for use with selected(). The helper
    // itself checks no limit.
    int addPad(int16_t x, int16_t y, uint8_t size = 3) {
        board().pads[++board().padCount] = BoardPad{x, y, size};
        return board().padCount;
    }
    int addTrack(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        board().tracks[++board().trackCount] = TrackSegment{x1, y1, x2, y2, 1};
        return board().trackCount;
    }
    int addVia(int16_t x, int16_t y) {
        board().vias[++board().viaCount] = BoardVia{x, y, 4, 1};
        return board().viaCount;
    }
    int addText(int16_t x, int16_t y) {
        BoardText& t = board().texts[++board().textCount];
        t.x = x;
        t.y = y;
        t.text = "T";
        t.fontName = "DejaVu Sans";
        t.fontSize = 10;
        return board().textCount;
    }
    int addFill(int16_t x, int16_t y) {
        board().fills[++board().fillCount] = FillSeed{x, y};
        return board().fillCount;
    }
    int addComp(int16_t x, int16_t y, const char* name = "BOX", ShapeOrientation o = {}) {
        // The default, BOX, has its outline away from its reference point, so a test can tell
        // which of the two a selection goes by.
        return testing::addComponent(board(), x, y, name, o);
    }
    bool selected(ObjectKind kind, int i) { return board().isSelected(kind, i); }
    /// A drag at zoom 1, origin 0: the second corner's pixel is its board point.
    void drag(int16_t ax, int16_t ay, int16_t bx, int16_t by) {
        show(SelectInRectangle(state->document.board, state->selection, state->view, ax, ay, bx, by));
    }
};

TEST_F(SelectionTest, TakesEveryKindWithItsTestPointInsideBoundariesIncluded) {
    // The rectangle (100, 100)-(200, 150): corners, edges and the inside are in.
    const int corner1 = addPad(100, 100);
    const int corner2 = addPad(200, 150);
    const int edge = addPad(150, 100);
    // The objects are only entered in the board, not drawn, so whatever shows up later was drawn
    // by the selection. This pad and the next lie one unit past the right and the lower edge and
    // must leave their places blank.
    const int rightOfIt = addPad(201, 120);
    const int belowIt = addPad(150, 151);
    const int text = addText(200, 125);
    const int via = addVia(100, 150);
    const int fill = addFill(150, 125);
    const int comp = addComp(120, 150);

    drag(100, 100, 200, 150);

    EXPECT_TRUE(selected(ObjectKind::Pad, corner1));
    EXPECT_TRUE(selected(ObjectKind::Pad, corner2));
    EXPECT_TRUE(selected(ObjectKind::Pad, edge));
    EXPECT_FALSE(selected(ObjectKind::Pad, rightOfIt));
    EXPECT_FALSE(selected(ObjectKind::Pad, belowIt));
    EXPECT_TRUE(selected(ObjectKind::Text, text));
    EXPECT_TRUE(selected(ObjectKind::Via, via));
    EXPECT_TRUE(selected(ObjectKind::Fill, fill));
    EXPECT_TRUE(selected(ObjectKind::Component, comp));
    EXPECT_EQ(state->selection.rect.x1, 100);
    EXPECT_EQ(state->selection.rect.y1, 100);
    EXPECT_EQ(state->selection.rect.x2, 200);
    EXPECT_EQ(state->selection.rect.y2, 150);

    // Each selected object is drawn in the Selection colour; the others are not drawn.
    EXPECT_EQ(at(100, 100), selectionColor());
    EXPECT_EQ(at(200, 150), selectionColor());
    EXPECT_EQ(at(150, 100), selectionColor());
    // With radius 4 and hole radius 1, a point 3 above the centre falls between the hole and the
    // rim.
    EXPECT_EQ(at(100, 150 - 3), selectionColor());  // the via's ring
    EXPECT_EQ(at(130, 150), selectionColor());      // the component's left edge
    EXPECT_EQ(at(150 - 2, 125), kYellow);           // the selected fill's marker, unflooded
    // This is 10 pixels below the seed with nothing drawn in between to stop a flood, so the board
    // colour here shows that the fill was not poured out.
    EXPECT_EQ(at(150, 135), boardColor());
    EXPECT_EQ(at(201, 120), boardColor());
    EXPECT_EQ(at(150, 152), boardColor());
}

TEST_F(SelectionTest, ReversedDragsSelectNothingButClearThePreviousSelection) {
    struct Drag {
        const char* what;
        int16_t ax, ay, bx, by;
    };
    // The corners are not put in order, so a reversed axis leaves a range that no value can meet.
    // In the last drag x = 150 lies within 100 .. 200, but y = 120 would have to be at least 150
    // and at most 100.
    const Drag drags[] = {
        {"lower right to upper left", 200, 150, 100, 100},
        {"upper right to lower left", 200, 100, 100, 150},
        {"lower left to upper right", 100, 150, 200, 100},
    };
    const int pad = addPad(150, 120);
    const int track = addTrack(150, 120, 160, 130);
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.what);
        ClearWorkSpace(state->workSpaceDrawing());
        DrawBoard(state->workSpaceDrawing());
        // Takes both objects, so that the reversed drag has a selection to clear. The round before
        // ended with both flags clear, so each round starts alike.
        drag(0, 0, 400, 300);
        ASSERT_TRUE(selected(ObjectKind::Pad, pad));
        ASSERT_EQ(at(150, 120), selectionColor());

        drag(d.ax, d.ay, d.bx, d.by);
        EXPECT_FALSE(selected(ObjectKind::Pad, pad));
        EXPECT_FALSE(selected(ObjectKind::Track, track));
        // The pad was drawn unselected again (the track over it is drawn before pads).
        EXPECT_EQ(at(150, 120), drawnAs(state->settings.colors.padColor));
        EXPECT_EQ(at(158, 128), drawnAs(state->settings.colors.trackColor));
        // The rectangle is stored as it was dragged, reversed corners included, even though it
        // takes nothing.
        EXPECT_EQ(state->selection.rect.x1, d.ax);
        EXPECT_EQ(state->selection.rect.y2, d.by);
    }
}

TEST_F(SelectionTest, APressAndReleaseAtOnePointTakesWhatIsExactlyThere) {
    // The rectangle shrinks to the single point (120, 80), and since its bounds count as inside,
    // an exact match is still taken. Size plays no part: the pad at (121, 80) has radius 3 and
    // covers the point, yet it is left out.
    const int there = addPad(120, 80);
    const int beside = addPad(121, 80);
    const int trackEnd = addTrack(10, 10, 120, 80);
    drag(120, 80, 120, 80);
    EXPECT_TRUE(selected(ObjectKind::Pad, there));
    EXPECT_FALSE(selected(ObjectKind::Pad, beside));
    EXPECT_TRUE(selected(ObjectKind::Track, trackEnd));
}

TEST_F(SelectionTest, ATrackIsTakenByEitherEndButNotByCrossingTheRectangle) {
    // The line from (150, 120) to (50, 50) drops 7 units for every 10 across, so at x = 60 it
    // passes y = 57. That is the pixel read at the end, well outside the rectangle.
    const int firstEndIn = addTrack(150, 120, 50, 50);
    const int secondEndIn = addTrack(300, 300, 200, 100);
    // This track runs right through the rectangle at y = 120, but its ends at x = 50 and x = 250
    // are both outside. The one before it is taken because its second end sits exactly on the
    // corner (200, 100).
    const int crossing = addTrack(50, 120, 250, 120);
    drag(100, 100, 200, 150);
    EXPECT_TRUE(selected(ObjectKind::Track, firstEndIn));
    EXPECT_TRUE(selected(ObjectKind::Track, secondEndIn));
    EXPECT_FALSE(selected(ObjectKind::Track, crossing));
    // The whole track is drawn selected, also the part outside the rectangle.
    EXPECT_EQ(at(60, 57), selectionColor());
}

TEST_F(SelectionTest, AComponentIsTakenByItsReferencePointNotByItsOutline) {
    // BOX's outline lies 10 to 50 units right of its reference point.
    const int outlineInside = addComp(95, 120);
    // The first box lies at 105 .. 145 by 110 .. 130, wholly inside the rectangle, but its
    // reference point at x = 95 does not. This one reaches from 190 to 230, past the right edge at
    // 200, and is taken all the same.
    const int pointInside = addComp(180, 120);
    drag(100, 100, 200, 150);
    EXPECT_FALSE(selected(ObjectKind::Component, outlineInside));
    EXPECT_TRUE(selected(ObjectKind::Component, pointInside));
}

TEST_F(SelectionTest, TheFilterLeavesUntickedKindsAlone) {
    const int track = addTrack(150, 120, 160, 130);
    const int pad = addPad(120, 110);
    const int text = addText(110, 140);
    // The filter starts with every kind ticked, and just this one is switched off. The track has
    // both ends inside the rectangle, so nothing but the filter can keep it out.
    state->selection.filter[ObjectKind::Track] = false;
    drag(100, 100, 200, 150);
    EXPECT_FALSE(selected(ObjectKind::Track, track));
    EXPECT_TRUE(selected(ObjectKind::Pad, pad));
    EXPECT_TRUE(selected(ObjectKind::Text, text));
}

TEST_F(SelectionTest, ComparesCoordinatesAsUnsignedNumbers) {
    const int negativeX = addPad(-5, 50);
    const int negativeY = addPad(50, -5);
    const int inside = addPad(5, 5);
    // This drag alone cannot tell signed from unsigned: -5 lies below 0 in the one reading and, as
    // 65531, above 100 in the other. The second drag decides it.
    drag(0, 0, 100, 100);
    EXPECT_FALSE(selected(ObjectKind::Pad, negativeX));
    EXPECT_FALSE(selected(ObjectKind::Pad, negativeY));
    EXPECT_TRUE(selected(ObjectKind::Pad, inside));

    // Taken as unsigned, -5 is 65531: a rectangle reaching that far takes it.
    show(SelectInRectangle(state->document.board, state->selection, state->view, 30000, 0, -1, 100));  // pixel -1 is board -1, unsigned 65535
    // The range on x is 30000 .. 65535, which holds 65531 but not 5. Read as signed numbers, the
    // same corners would run from 30000 down to -1 and take nothing.
    EXPECT_TRUE(selected(ObjectKind::Pad, negativeX));
    EXPECT_FALSE(selected(ObjectKind::Pad, inside));
}

TEST_F(SelectionTest, TheSecondCornerIsThePixelTakenToTheBoardAtTheCurrentView) {
    state->view.zoom = 2;
    state->view.originX = -320;  // scroll position 1 at zoom 2
    ClearWorkSpace(state->workSpaceDrawing());
    // The origin counts in pixels, so board x = 300 is drawn at 300 * 2 - 320 = 280. The other
    // pad, at 360, is 10 units past the converted corner at 350.
    const int pad = addPad(300, 100, 3);
    const int outside = addPad(360, 100, 3);
    // Pixel (380, 300) is the board point (380 / 2 + 160, 300 / 2) = (350, 150).
    show(SelectInRectangle(state->document.board, state->selection, state->view, 250, 50, 380, 300));
    EXPECT_EQ(state->selection.rect.x2, 350);
    EXPECT_EQ(state->selection.rect.y2, 150);
    EXPECT_TRUE(selected(ObjectKind::Pad, pad));
    EXPECT_FALSE(selected(ObjectKind::Pad, outside));
    // Drawn where and as large as the renderer draws it at zoom 2: radius 6 about (280, 200).
    EXPECT_EQ(at(280, 200), selectionColor());
    EXPECT_EQ(at(280 + 5, 200), selectionColor());
    // The radius of 3 doubles to 6, so 5 pixels from the centre is still pad and 7 is already
    // board.
    EXPECT_EQ(at(280 + 7, 200), boardColor());
}

TEST_F(SelectionTest, SelectedComponentsAreDrawnWhileShowComponentsIsOff) {
    state->settings.display.showComponents = false;
    const int comp = addComp(120, 120);
    DrawBoard(state->workSpaceDrawing());
    ASSERT_EQ(at(130, 120), boardColor());  // hidden by the full pass

    // The selection draws the entries it lists one at a time, and the setting that makes a full
    // pass skip components does not hold them back. Pixel (130, 120) is the box's left edge, 10
    // units right of its reference point.
    drag(100, 100, 200, 150);
    ASSERT_TRUE(selected(ObjectKind::Component, comp));
    EXPECT_EQ(at(130, 120), selectionColor());

    // The deselection draws it too, in the Component colour.
    drag(0, 0, 10, 10);
    EXPECT_FALSE(selected(ObjectKind::Component, comp));
    EXPECT_EQ(at(130, 120), drawnAs(state->settings.colors.componentColor));
}

TEST_F(SelectionTest, DrawsOnlyTheObjectsConcernedNotTheWholeWorkSpace) {
    addPad(120, 120);
    DrawBoard(state->workSpaceDrawing());
    // The stray pixel is far from the pad. It would be wiped if either the selection or the
    // deselection cleared the work space or repainted it whole.
    state->surface.workSpace.setPixel(400, 300, kForeign);
    drag(100, 100, 200, 150);
    show(DeselectAll(state->document.board));
    EXPECT_EQ(at(400, 300), kForeign);
    EXPECT_EQ(at(120, 120), drawnAs(state->settings.colors.padColor));
}

TEST_F(SelectionTest, DeselectAllClearsEveryFlagAndDrawsThoseEntriesUnselected) {
    const int pad = addPad(120, 120);
    const int other = addPad(300, 300);
    const int text = addText(20, 20);
    DrawBoard(state->workSpaceDrawing());
    // The flags are set directly and the board is drawn once more, so the deselection starts from
    // a visible selection that no drag has made.
    board().isSelected(ObjectKind::Pad, pad) = true;
    board().isSelected(ObjectKind::Text, text) = true;
    DrawBoard(state->workSpaceDrawing());
    ASSERT_EQ(at(120, 120), selectionColor());
    // Paint over the unselected pad: only flagged entries are drawn again.
    state->surface.workSpace.setPixel(300, 300, kForeign);

    show(DeselectAll(state->document.board));
    EXPECT_FALSE(selected(ObjectKind::Pad, pad));
    EXPECT_FALSE(selected(ObjectKind::Text, text));
    EXPECT_FALSE(selected(ObjectKind::Pad, other));
    EXPECT_EQ(at(120, 120), drawnAs(state->settings.colors.padColor));
    EXPECT_EQ(at(300, 300), kForeign);
}

// The selection changes the flags alone and lists, in order, what the work space is to draw:
// here with a board, a filter and a view of their own and no canvas anywhere.
TEST(SelectionChange, ListsTheEntriesClearedThenTheEntriesSelectedInTheBlockOrder) {
    auto board = std::make_unique<BoardModel>();
    board->pads[++board->padCount] = BoardPad{500, 500, 3};  // 1: selected, outside
    board->pads[++board->padCount] = BoardPad{20, 20, 3};    // 2: inside
    board->isSelected(ObjectKind::Pad, 1) = true;
    board->texts[++board->textCount].x = 10;               // 1: selected, inside
    board->texts[1].y = 10;
    board->isSelected(ObjectKind::Text, 1) = true;
    board->tracks[++board->trackCount] = TrackSegment{600, 600, 30, 30, 1};  // its second end inside
    board->comps[++board->compCount].x = 40;              // inside
    board->comps[1].y = 40;
    board->comps[1].name = "LED";
    board->isSelected(ObjectKind::Component, 1) = true;
    board->fills[++board->fillCount] = FillSeed{50, 50};   // inside, but the filter leaves fills
    SelectionState selection;
    selection.filter[ObjectKind::Fill] = false;
    ViewState view;
    view.zoom = 2;  // pixel (200, 160) is board (100, 80)

    const BoardChange change = SelectInRectangle(*board, selection, view, 0, 0, 200, 160);
    // Clearing is listed in full before selecting, so text 1, which was selected and lies inside,
    // appears twice; drawn in this order it ends up in the selection colour. Each half goes kind
    // by kind in the block order, not in the order the entries were added, which began with the
    // pads.
    EXPECT_EQ(testing::changeText(change),
              "text 1; pad 1; component 1; "
              "text 1 selected; track 1 selected; pad 2 selected; component 1 selected");
    EXPECT_EQ((std::array{selection.rect.x1, selection.rect.y1, selection.rect.x2, selection.rect.y2}),
              (std::array<int16_t, 4>{0, 0, 100, 80}));
    EXPECT_FALSE(board->isSelected(ObjectKind::Pad, 1));
    EXPECT_FALSE(board->isSelected(ObjectKind::Fill, 1));

    // Only entries still flagged are listed, so pad 1, cleared by the selection above, is missing.
    // A further call finds no flag and returns an empty change, unlike a cut, which reports the
    // whole board even with nothing selected.
    const BoardChange cleared = DeselectAll(*board);
    EXPECT_EQ(testing::changeText(cleared),
              "text 1; track 1; pad 2; component 1");
    for (ObjectKind kind : kBlockOrder) EXPECT_FALSE(board->isSelected(kind, 1));
    EXPECT_TRUE(DeselectAll(*board).empty()) << "nothing left to clear, nothing to draw";
}

TEST_F(SelectionTest, BothEndWithTheCurrentComponentRestored) {
    state->components.current.orientation = {-1, 1, true};
    // Held by value, so it keeps the shape as it was before any drawing and can be compared after
    // each step.
    const CompShape currentShape = state->components.library.shape(state->components.current.name.view());
    // All three parts of this orientation differ from the current component's, and so does the
    // name. Anything of the placed component left behind in the current one would therefore show
    // in the comparisons.
    addComp(120, 120, "BOX", {1, -1, false});

    drag(100, 100, 200, 150);
    ASSERT_TRUE(selected(ObjectKind::Component, 1));
    EXPECT_TRUE(testing::sameShape(state->components.library.shape(state->components.current.name.view()), currentShape));
    EXPECT_EQ(state->components.current.orientation, (ShapeOrientation{-1, 1, true}));
    // The selection colour is a parameter of each drawing: no flag is left behind.

    show(DeselectAll(state->document.board));
    // The deselection draws the box again, turned its own way, so the current component has to be
    // checked a second time.
    EXPECT_TRUE(testing::sameShape(state->components.library.shape(state->components.current.name.view()), currentShape));
    EXPECT_EQ(state->components.current.orientation, (ShapeOrientation{-1, 1, true}));
}

}  // namespace
}  // namespace veltrona
