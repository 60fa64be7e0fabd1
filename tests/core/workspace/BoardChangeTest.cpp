// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a described board change on the work space, step by step.
#include <gtest/gtest.h>

#include "core/components/ShapeDrawingTestSupport.h"
#include "workspace/BoardChange.h"
#include "workspace/Renderer.h"

namespace veltrona {
namespace {

using testing::drawnAs;
using testing::ShapeRecords;

constexpr Color kForeign = 0x00123456;  ///< A colour nothing on the board is drawn in.

/// A work space at zoom 1 with origin 0, cleared; the library holds "DIP 8" (one pad, the
/// current component) and "BOX" (a rectangle).
class BoardChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        state = testing::makeDrawingState();
        testing::readLibrary(state->components.library,
                             testing::libraryFile({
                                 {"DIP 8", ShapeRecords().pad(0, 0, 3)},
                                 {"BOX", ShapeRecords().rectangle(-10, -10, 10, 10)},
                             }));
        state->components.current.name = "DIP 8";
    }
    BoardModel& board() { return state->document.board; }
    Color at(int x, int y) { return state->surface.workSpace.pixel(x, y); }
    Color colour(Color ColorSet::*which) { return drawnAs(state->settings.colors.*which); }
    void draw(const BoardChange& change) { DrawBoardChange(state->workSpaceDrawing(), change); }

    std::unique_ptr<EditorState> state;
};

// Each step is drawn as it says, in the order given, whatever the flag on the board says now.
TEST_F(BoardChangeTest, EntryStepsAreDrawnInTheirOrderAsTheyWereThen) {
    board().pads[++board().padCount] = BoardPad{100, 100, 3};
    board().isSelected(ObjectKind::Pad, 1) = true;
    struct Case {
        bool first;
        bool last;
        Color ColorSet::*shown;
    };
    for (const Case& c :
         {Case{true, false, &ColorSet::padColor}, Case{false, true, &ColorSet::selectionColor}}) {
        BoardChange change;
        change.add(EntryChange{ObjectKind::Pad, 1, c.first});
        change.add(EntryChange{ObjectKind::Pad, 1, c.last});
        draw(change);
        EXPECT_EQ(at(100, 100), colour(c.shown));
        EXPECT_EQ(at(100, 104), colour(&ColorSet::boardColor));  // radius 3: only the pad
    }
}

// An entry is drawn where the view shows it and as large as the zoom makes it (here zoom 2,
// 20 pixels to the right); nothing else of the work space is touched.
TEST_F(BoardChangeTest, AnEntryIsDrawnWhereAndAsTheViewShowsIt) {
    state->view.zoom = 2;
    state->view.originX = 20;
    board().pads[++board().padCount] = BoardPad{90, 75, 2};  // pixel (200, 150), radius 4
    board().tracks[++board().trackCount] =
        TrackSegment{60, 100, 70, 100, 1};  // (140, 200) .. (160, 200)
    state->surface.workSpace.setPixel(300, 300, kForeign);
    BoardChange change;
    change.add(EntryChange{ObjectKind::Pad, 1, false});
    change.add(EntryChange{ObjectKind::Track, 1, false});
    draw(change);
    EXPECT_EQ(at(200, 150), colour(&ColorSet::padColor));
    EXPECT_EQ(at(203, 150), colour(&ColorSet::padColor));
    EXPECT_EQ(at(205, 150), colour(&ColorSet::boardColor));
    EXPECT_EQ(at(90, 75), colour(&ColorSet::boardColor)) << "not at the board point itself";
    EXPECT_EQ(at(141, 200), colour(&ColorSet::trackColor));
    EXPECT_EQ(at(150, 200), colour(&ColorSet::trackColor));
    EXPECT_EQ(at(137, 200), colour(&ColorSet::boardColor));
    EXPECT_EQ(at(164, 200), colour(&ColorSet::boardColor));
    EXPECT_EQ(at(300, 300), kForeign);
}

// The whole board: cleared, drawn and the grid set, over anything there before.
TEST_F(BoardChangeTest, TheWholeBoardIsDrawnAnew) {
    board().pads[++board().padCount] = BoardPad{100, 100, 3};
    state->surface.workSpace.setPixel(301, 301, kForeign);
    draw(BoardChange::of(WholeBoard{}));
    EXPECT_EQ(at(301, 301), colour(&ColorSet::boardColor));
    EXPECT_EQ(at(101, 101), colour(&ColorSet::padColor));
    EXPECT_EQ(at(300, 300), colour(&ColorSet::gridColor));
}

// A moved board rectangle: the old marks go, the grid under them comes back, the new marks
// are drawn.
TEST_F(BoardChangeTest, AMovedBoardRectangleMovesTheCornerMarks) {
    const BoardRect previous = board().boardRect;  // (1, 1) .. (450, 300)
    DrawBoardCorners(state->workSpaceDrawing());
    DrawGrid(state->workSpaceDrawing());
    ASSERT_EQ(at(15, 1), kBlack);
    board().boardRect = BoardRect{105, 105, 205, 155};
    draw(BoardChange::of(MovedBoardRect{previous}));
    EXPECT_EQ(at(15, 1), colour(&ColorSet::boardColor));
    EXPECT_EQ(at(1, 15), colour(&ColorSet::boardColor));
    EXPECT_EQ(at(10, 0), colour(&ColorSet::gridColor)) << "the grid dot under the old mark";
    EXPECT_EQ(at(115, 105), kBlack);
    EXPECT_EQ(at(105, 115), kBlack);
    EXPECT_EQ(at(195, 155), kBlack);
}

// A component entry is drawn with its own shape; the current component, which the pointer's
// ghost shows, is left as it was.
TEST_F(BoardChangeTest, DrawingAComponentPutsTheCurrentComponentBack) {
    const CompShape current = state->components.library.shape(state->components.current.name.view());
    state->components.current.orientation = {-1, 1, false};
    testing::addComponent(board(), 100, 100, "BOX", {1, -1, true});
    for (const bool selected : {true, false}) {
        draw(BoardChange::of(EntryChange{ObjectKind::Component, 1, selected}));
        EXPECT_EQ(at(90, 100),
                  selected ? colour(&ColorSet::selectionColor) : colour(&ColorSet::componentColor));
        EXPECT_TRUE(testing::sameShape(state->components.library.shape(state->components.current.name.view()), current));
        EXPECT_EQ(state->components.current.orientation, (ShapeOrientation{-1, 1, false}));
        // The selection colour is a parameter of each drawing: no flag is left behind.
    }
}

}  // namespace
}  // namespace veltrona
