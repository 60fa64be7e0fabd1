// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/selection/SelectionTestSupport.h"
#include "core/workspace/BoardChangeText.h"
#include "selection/BlockOperations.h"
#include "selection/Selection.h"

namespace veltrona {
namespace {

using testing::drawnAs;
using testing::kForeign;
using testing::ShapeRecords;

/// The library holds "DIP 8" (one pad) and "LED" (a line from (0, 0) to (20, 0)).
class BlockOperationsTest : public testing::WorkSpaceBoardTest {
protected:
    BlockOperationsTest()
        : WorkSpaceBoardTest({
              {"DIP 8", ShapeRecords().pad(0, 0, 3)},
              {"LED", ShapeRecords().line(0, 0, 20, 0)},
          }) {}

    // Fills the next place directly, without checking kMaxPads, so callers must stay within that
    // count. Entries are numbered from 1: the count is raised first and then serves as the index,
    // which is also the value returned. The flag is written even when it is false, so nothing set
    // earlier in that place shows through.
    int addPad(int16_t x, int16_t y, uint8_t size = 3, bool selected = false) {
        const int i = ++board().padCount;
        board().pads[i] = BoardPad{x, y, size};
        board().isSelected(ObjectKind::Pad, i) = selected;
        return i;
    }
    /// The pointer at a board point, at the current zoom with origin 0.
    void pointAt(int16_t boardX, int16_t boardY) {
        // Multiplying by the zoom holds for zooms of 1 and up. The half-size view is written as -1
        // and would turn the point negative here, so tests at that zoom must not use this helper.
        const int z = state->view.zoom;
        state->editing.pointer.pointerPixel = {static_cast<int16_t>(boardX * z),
                                    static_cast<int16_t>(boardY * z)};
    }
    /// A copy to the pointer, drawn as the main window draws it; what it could not make.
    CopyShortfall copy() {
        // The copy changes the board and hands back two things: what is to be redrawn, and how
        // many entries of each kind found no place. Showing the change here is what lets the tests
        // read pixels afterwards.
        const BlockCopy copied =
            CopySelection(state->document.board, state->view, state->selection.rect,
                          state->editing.pointer.pointerPixel.x, state->editing.pointer.pointerPixel.y);
        show(copied.change);
        return copied.shortfall;
    }
};

// ---------------------------------------------------------------------------------------------
// DeleteEntry and Cut

TEST_F(BlockOperationsTest, DeleteEntryShiftsTheLaterEntriesAndTheirFlagsDown) {
    // Position and radius both carry k, so a record moved only in part would be noticed. With
    // entry 2 gone the table reads 10, 30, 40, and the flag set on entry 3 must be found on entry
    // 2.
    for (int16_t k = 1; k <= 4; ++k) addPad(k * 10, 0, static_cast<uint8_t>(k));
    board().isSelected(ObjectKind::Pad, 3) = true;
    DeleteEntry(board(), ObjectKind::Pad, 2);
    ASSERT_EQ(board().padCount, 3);
    EXPECT_EQ(board().pads[1].x, 10);
    EXPECT_EQ(board().pads[2].x, 30);
    EXPECT_EQ(board().pads[2].radius, 3);
    EXPECT_EQ(board().pads[3].x, 40);
    EXPECT_FALSE(board().isSelected(ObjectKind::Pad, 1));
    EXPECT_TRUE(board().isSelected(ObjectKind::Pad, 2));  // the flag moved with its entry
    EXPECT_FALSE(board().isSelected(ObjectKind::Pad, 3));
    EXPECT_FALSE(board().isSelected(ObjectKind::Pad, 4));  // above the count: clear
}

TEST_F(BlockOperationsTest, DeleteEntryOfAFullTableStaysInsideIt) {
    // Entry k starts with x = k, so once the first is deleted, place k holds k + 1 and place 149
    // holds 150. The last place has no successor to take a record or a flag from, so its flag has
    // to be cleared instead.
    for (int k = 1; k <= kMaxPads; ++k) addPad(static_cast<int16_t>(k), 0);
    board().isSelected(ObjectKind::Pad, kMaxPads) = true;
    DeleteEntry(board(), ObjectKind::Pad, 1);
    ASSERT_EQ(board().padCount, kMaxPads - 1);
    EXPECT_EQ(board().pads[1].x, 2);
    EXPECT_EQ(board().pads[kMaxPads - 1].x, kMaxPads);
    EXPECT_TRUE(board().isSelected(ObjectKind::Pad, kMaxPads - 1));
    EXPECT_FALSE(board().isSelected(ObjectKind::Pad, kMaxPads));
}

TEST_F(BlockOperationsTest, CutWithNothingSelectedOnlyRedraws) {
    addPad(100, 100);
    board().tracks[++board().trackCount] = TrackSegment{10, 10, 50, 10, 2};
    // This stray pixel lies on no object and no grid dot, so it goes away only if the work space
    // is cleared as a whole.
    state->surface.workSpace.setPixel(300, 205, kForeign);
    show(CutSelection(state->document.board));
    EXPECT_EQ(board().padCount, 1);
    EXPECT_EQ(board().trackCount, 1);
    // The whole work space was redrawn: cleared, the objects and the grid drawn.
    EXPECT_EQ(at(300, 205), boardColor());
    EXPECT_EQ(at(101, 101), drawnAs(state->settings.colors.padColor));
    EXPECT_EQ(at(300, 200), drawnAs(state->settings.colors.gridColor));
}

TEST_F(BlockOperationsTest, CutOfEntriesTwoAndThreeOfFourKeepsTheOthersInOrderWithTheirFlags) {
    // Pads 2 and 3 are neighbours. When 2 is deleted, 3 slides into its place, so a cut that then
    // went on to the next index would leave it behind. Pads 1 and 4 must end up at places 1 and 2.
    for (int16_t k = 1; k <= 4; ++k) addPad(k * 100, 50, 3, k == 2 || k == 3);
    // Texts alongside: the first and the last of three are selected; the middle one moves to 1.
    for (int16_t k = 1; k <= 3; ++k) {
        BoardText& t = board().texts[++board().textCount];
        t.x = k;
        // Here the entries to be cut are at both ends. Text 2 moves to place 1, where a flag was
        // set, and must arrive there unselected.
        board().isSelected(ObjectKind::Text, k) = k != 2;
    }
    show(CutSelection(state->document.board));
    ASSERT_EQ(board().padCount, 2);
    EXPECT_EQ(board().pads[1].x, 100);
    EXPECT_EQ(board().pads[2].x, 400);
    EXPECT_FALSE(board().isSelected(ObjectKind::Pad, 1));
    EXPECT_FALSE(board().isSelected(ObjectKind::Pad, 2));
    ASSERT_EQ(board().textCount, 1);
    EXPECT_EQ(board().texts[1].x, 2);
    EXPECT_FALSE(board().isSelected(ObjectKind::Text, 1));
    // Gone from the work space, the others drawn (pixels beside the grid dots).
    EXPECT_EQ(at(201, 51), boardColor());
    EXPECT_EQ(at(401, 51), drawnAs(state->settings.colors.padColor));
}

TEST_F(BlockOperationsTest, CutRemovesASelectionOfEveryKind) {
    // Each kind gets exactly one entry, at place 1 and flagged, so the loop at the end can ask the
    // same of every table: a count of 0 and a clear flag at the place just vacated.
    addPad(10, 10, 3, true);
    board().tracks[++board().trackCount] = TrackSegment{1, 1, 2, 2, 1};
    board().isSelected(ObjectKind::Track, 1) = true;
    board().vias[++board().viaCount] = BoardVia{5, 5, 4, 2};
    board().isSelected(ObjectKind::Via, 1) = true;
    board().fills[++board().fillCount] = FillSeed{7, 7};
    board().isSelected(ObjectKind::Fill, 1) = true;
    board().comps[++board().compCount].name = "LED";
    board().isSelected(ObjectKind::Component, 1) = true;
    board().texts[++board().textCount].x = 3;
    board().isSelected(ObjectKind::Text, 1) = true;
    show(CutSelection(state->document.board));
    for (int k = 0; k < kObjectKindCount; ++k) {
        EXPECT_EQ(board().count(static_cast<ObjectKind>(k)), 0) << "kind " << k;
        EXPECT_FALSE(board().isSelected(static_cast<ObjectKind>(k), 1)) << "kind " << k;
    }
}

// The block operations change the board alone and say that the whole board changed: here on a
// board and a view of their own, with no canvas anywhere.
TEST(BlockOperationChange, CutMoveAndCopyChangeTheBoardAndReportTheWholeBoard) {
    auto board = std::make_unique<BoardModel>();
    for (int16_t k = 1; k <= 3; ++k) board->pads[++board->padCount] = BoardPad{int16_t(k * 10), 20, 3};
    // Pad 2 lies at (20, 20), right on the rectangle's first corner, so the move must put it
    // exactly on the pointer's board point.
    board->isSelected(ObjectKind::Pad, 2) = true;
    ViewState view;
    view.zoom = 2;
    const SelectionRectangle rect{20, 20, 40, 30};
    // Pixel (100, 60) is board (50, 30): the block moves by (30, 10).
    EXPECT_EQ(testing::changeText(MoveSelection(*board, view, rect, 100, 60)), "whole board");
    EXPECT_EQ((std::array{board->pads[2].x, board->pads[2].y}), (std::array<int16_t, 2>{50, 30}));
    EXPECT_FALSE(board->isSelected(ObjectKind::Pad, 2));

    // The move cleared pad 2's flag, which leaves pad 3 at (30, 20) as the only source. With the
    // same offset of (30, 10) its copy is appended as entry 4 at (60, 30).
    board->isSelected(ObjectKind::Pad, 3) = true;
    const BlockCopy copied = CopySelection(*board, view, rect, 100, 60);
    EXPECT_EQ(testing::changeText(copied.change), "whole board");
    EXPECT_FALSE(copied.shortfall.any());
    ASSERT_EQ(board->padCount, 4);
    EXPECT_EQ((std::array{board->pads[4].x, board->pads[4].y}), (std::array<int16_t, 2>{60, 30}));

    // Copying keeps the flag on the original and leaves the copy unflagged, so this cut takes out
    // entry 3 and spares entry 4.
    EXPECT_EQ(testing::changeText(CutSelection(*board)), "whole board");
    ASSERT_EQ(board->padCount, 3);
    EXPECT_EQ(board->pads[3].x, 60);  // the copy, moved down into the cut pad's place
    // Nothing selected: the board stays as it is and the whole of it is still drawn anew.
    EXPECT_EQ(testing::changeText(CutSelection(*board)), "whole board");
    EXPECT_EQ(board->padCount, 3);
}

// ---------------------------------------------------------------------------------------------
// Move

TEST_F(BlockOperationsTest, MoveOffsetsTheSelectionSoItsFirstCornerLandsOnThePointer) {
    state->view.zoom = 2;
    ClearWorkSpace(state->workSpaceDrawing());
    const int pad = addPad(150, 120);
    const int outside = addPad(20, 20);
    board().tracks[++board().trackCount] = TrackSegment{150, 120, 50, 50, 1};  // one end inside
    BoardComponent& comp = board().comps[++board().compCount];
    comp.x = 110;
    comp.y = 110;
    comp.name = "LED";
    // The drag from board (100, 100) to pixel (400, 300), board (200, 150).
    show(SelectInRectangle(state->document.board, state->selection, state->view, 100, 100, 400, 300));
    ASSERT_TRUE(board().isSelected(ObjectKind::Track, 1));

    // The offset is the pointer's board point less the rectangle's first corner: (300, 120) -
    // (100, 100) = (200, 20). It is added to the coordinates of each selected entry, so the pad
    // goes from (150, 120) to (350, 140). Both ends of the track shift, including the one outside
    // the rectangle, which goes from (50, 50) to (250, 70).
    pointAt(300, 120);
    show(MoveSelection(state->document.board, state->view, state->selection.rect, state->editing.pointer.pointerPixel.x, state->editing.pointer.pointerPixel.y));

    EXPECT_EQ(board().pads[pad].x, 350);
    EXPECT_EQ(board().pads[pad].y, 140);
    EXPECT_EQ(board().pads[outside].x, 20);
    const TrackSegment& t = board().tracks[1];
    EXPECT_EQ((std::array<int16_t, 4>{t.x1, t.y1, t.x2, t.y2}),
              (std::array<int16_t, 4>{350, 140, 250, 70}));
    EXPECT_EQ(board().comps[1].x, 310);
    EXPECT_EQ(board().comps[1].y, 130);
    for (ObjectKind kind : kBlockOrder) EXPECT_FALSE(board().isSelected(kind, 1));
    EXPECT_EQ(at(301, 241), boardColor());    // nothing is left where the pad was
    EXPECT_EQ(state->selection.rect.x1, 100);  // the rectangle is not changed by the move
}

TEST_F(BlockOperationsTest, MovedObjectsAreRedrawnUnselectedAtTheirNewPlace) {
    const int pad = addPad(150, 120);
    show(SelectInRectangle(state->document.board, state->selection, state->view, 100, 100, 200, 150));
    // Checked before the move, so that the pad colour found afterwards proves the pad was drawn
    // anew as unselected, not that it had never been shown selected.
    ASSERT_EQ(at(150, 120), drawnAs(state->settings.colors.selectionColor));
    pointAt(300, 120);
    show(MoveSelection(state->document.board, state->view, state->selection.rect, state->editing.pointer.pointerPixel.x, state->editing.pointer.pointerPixel.y));
    EXPECT_EQ(board().pads[pad].x, 350);
    // (Pixels beside the grid dots.)
    EXPECT_EQ(at(351, 141), drawnAs(state->settings.colors.padColor));
    EXPECT_EQ(at(151, 121), boardColor());
}

TEST_F(BlockOperationsTest, AMoveAtTheFirstCornerMovesNothingButClearsTheFlags) {
    const int pad = addPad(150, 120);
    show(SelectInRectangle(state->document.board, state->selection, state->view, 100, 100, 200, 150));
    // Pointer and first corner coincide, so the offset is (0, 0). The flags are cleared all the
    // same: a move ends the selection whether or not anything changes place.
    pointAt(100, 100);
    show(MoveSelection(state->document.board, state->view, state->selection.rect, state->editing.pointer.pointerPixel.x, state->editing.pointer.pointerPixel.y));
    EXPECT_EQ(board().pads[pad].x, 150);
    EXPECT_EQ(board().pads[pad].y, 120);
    EXPECT_FALSE(board().isSelected(ObjectKind::Pad, pad));
}

TEST_F(BlockOperationsTest, WithoutASelectionRectangleTheOffsetIsThePointersBoardPosition) {
    // The pad is flagged directly, without a drag, so the rectangle is still all zeros and
    // subtracting its first corner leaves the pointer's own position, (50, 60). The move goes by
    // the flags and takes only the offset from the rectangle, so a pad the rectangle does not
    // enclose moves too.
    const int pad = addPad(10, 10, 3, true);
    pointAt(50, 60);
    show(MoveSelection(state->document.board, state->view, state->selection.rect, state->editing.pointer.pointerPixel.x, state->editing.pointer.pointerPixel.y));
    EXPECT_EQ(board().pads[pad].x, 60);
    EXPECT_EQ(board().pads[pad].y, 70);
}

TEST_F(BlockOperationsTest, OffsetsWrapAtSixteenBits) {
    // Sums are taken modulo 65536 and read back as signed numbers: 32000 + 1000 = 33000 becomes
    // 33000 - 65536 = -32536, and -32000 - 1000 = -33000 becomes 32536.
    const int pad = addPad(32000, -32000, 3, true);
    state->selection.rect = {0, 1000, 0, 0};
    pointAt(1000, 0);  // dx = 1000, dy = -1000
    show(MoveSelection(state->document.board, state->view, state->selection.rect, state->editing.pointer.pointerPixel.x, state->editing.pointer.pointerPixel.y));
    EXPECT_EQ(board().pads[pad].x, -32536);
    EXPECT_EQ(board().pads[pad].y, 32536);
}

// ---------------------------------------------------------------------------------------------
// Copy

TEST_F(BlockOperationsTest, TwoCopyPressesAppendTwoSetsAndTheOriginalsStaySelected) {
    // The three radii differ, so each copy can be traced to the pad it came from.
    const int first = addPad(150, 120, 3);
    const int notSelected = addPad(20, 20, 4);
    const int second = addPad(180, 140, 5);
    show(SelectInRectangle(state->document.board, state->selection, state->view, 100, 100, 200, 150));
    ASSERT_FALSE(board().isSelected(ObjectKind::Pad, notSelected));

    // Copies are added unselected while the originals keep their flags, so each press finds the
    // same two pads: 3 + 2 + 2 = 7 entries. If the copies were flagged as well, the second press
    // would copy four pads and the count would reach 9.
    pointAt(300, 120);  // offset (200, 20)
    EXPECT_FALSE(copy().any());
    pointAt(100, 300);  // offset (0, 200)
    EXPECT_FALSE(copy().any());

    ASSERT_EQ(board().padCount, 7);
    struct Expected {
        int16_t x, y;
        uint8_t size;
        bool selected;
    };
    const Expected expected[] = {
        {150, 120, 3, true},  {20, 20, 4, false},   {180, 140, 5, true},
        {350, 140, 3, false}, {380, 160, 5, false},  // the first press's copies, in order
        {150, 320, 3, false}, {180, 340, 5, false},  // the second press copies the originals
    };
    for (int i = 1; i <= 7; ++i) {
        const Expected& e = expected[i - 1];
        SCOPED_TRACE(i);
        EXPECT_EQ(board().pads[i].x, e.x);
        EXPECT_EQ(board().pads[i].y, e.y);
        EXPECT_EQ(board().pads[i].radius, e.size);
        EXPECT_EQ(board().isSelected(ObjectKind::Pad, i), e.selected);
    }
    EXPECT_EQ(board().pads[first].x, 150);
    EXPECT_EQ(board().pads[second].x, 180);
    // The redraw shows the originals selected and the copies in the Pad colour (pixels beside
    // the grid dots).
    EXPECT_EQ(at(151, 121), drawnAs(state->settings.colors.selectionColor));
    EXPECT_EQ(at(351, 141), drawnAs(state->settings.colors.padColor));
    EXPECT_EQ(at(151, 321), drawnAs(state->settings.colors.padColor));
}

TEST_F(BlockOperationsTest, ACopiedComponentKeepsItsNameAndOrientationAndEveryRecordItsFields) {
    BoardComponent& comp = board().comps[++board().compCount];
    comp = BoardComponent{120, 110, ShortString<12>("LED"), -1, 1, true};
    BoardText& text = board().texts[++board().textCount];
    text.x = 110;
    text.y = 130;
    text.text = "GND";
    text.fontName = "DejaVu Sans";
    text.fontSize = 12;
    text.fontStyle = kFontBold | kFontItalic;
    board().vias[++board().viaCount] = BoardVia{130, 130, 9, 4};
    // The second end is far outside the rectangle. The copy still has both ends shifted by (200,
    // 20), giving (310, 130) and (600, 420), while the width stays 7.
    board().tracks[++board().trackCount] = TrackSegment{110, 110, 400, 400, 7};
    board().fills[++board().fillCount] = FillSeed{190, 140};
    show(SelectInRectangle(state->document.board, state->selection, state->view, 100, 100, 200, 150));
    pointAt(300, 120);
    // The shortfall can be ignored, because each table in use holds a single entry and has room
    // for its copy.
    copy();

    ASSERT_EQ(board().compCount, 2);
    // From here on this name means the copied record and hides the fixture's method of the same
    // name.
    const BoardComponent& copy = board().comps[2];
    EXPECT_EQ(copy.name.view(), "LED");
    EXPECT_EQ(copy.orientation(), (ShapeOrientation{-1, 1, true}));
    EXPECT_EQ(copy.x, 320);
    EXPECT_EQ(copy.y, 130);
    ASSERT_EQ(board().textCount, 2);
    EXPECT_EQ(board().texts[2].text.view(), "GND");
    EXPECT_EQ(board().texts[2].fontName.view(), "DejaVu Sans");
    EXPECT_EQ(board().texts[2].fontSize, 12);
    EXPECT_EQ(board().texts[2].fontStyle, kFontBold | kFontItalic);
    EXPECT_EQ(board().texts[2].x, 310);
    ASSERT_EQ(board().viaCount, 2);
    EXPECT_EQ(board().vias[2].radius, 9);
    EXPECT_EQ(board().vias[2].holeRadius, 4);
    ASSERT_EQ(board().trackCount, 2);
    const TrackSegment& t = board().tracks[2];
    EXPECT_EQ((std::array<int, 5>{t.x1, t.y1, t.x2, t.y2, t.width}),
              (std::array<int, 5>{310, 130, 600, 420, 7}));
    ASSERT_EQ(board().fillCount, 2);
    EXPECT_EQ(board().fills[2].x, 390);
    EXPECT_EQ(board().fills[2].y, 160);
}

TEST_F(BlockOperationsTest, ACopyIntoAFullTableMakesTheCopiesThatFitAndReportsTheRest) {
    // Pads: 149 entries, the first three selected; one copy fits.
    for (int k = 1; k <= kMaxPads - 1; ++k) addPad(static_cast<int16_t>(k), 500, 3, k <= 3);
    // Vias: full, one selected; nothing fits.
    for (int k = 1; k <= kMaxVias; ++k) board().vias[k] = BoardVia{static_cast<int16_t>(k), 500, 4, 2};
    // The vias were written straight to their places, so the count has to be set by hand before
    // the board takes them as entries.
    board().viaCount = kMaxVias;
    board().isSelected(ObjectKind::Via, 1) = true;
    // Fills: room for all.
    board().fills[++board().fillCount] = FillSeed{5, 5};
    board().isSelected(ObjectKind::Fill, 1) = true;
    // Kept to show that the last place, with x = 150, is not overwritten by a copy of via 1.
    const BoardVia viaBefore = board().vias[kMaxVias];

    pointAt(0, 10);  // SelectionRect is all 0: the offset is (0, 10)
    const CopyShortfall shortfall = copy();

    ASSERT_EQ(board().padCount, kMaxPads);
    // Selected pads are copied in table order until the places run out: pad 1 takes place 150, and
    // pads 2 and 3 are counted as dropped.
    EXPECT_EQ(board().pads[kMaxPads].x, 1);  // the first selected pad's copy
    EXPECT_EQ(board().pads[kMaxPads].y, 510);
    EXPECT_EQ(board().viaCount, kMaxVias);
    EXPECT_EQ(board().vias[kMaxVias].x, viaBefore.x);
    EXPECT_EQ(board().fillCount, 2);
    EXPECT_EQ(shortfall.dropped[static_cast<int>(ObjectKind::Pad)], 2);
    EXPECT_EQ(shortfall.dropped[static_cast<int>(ObjectKind::Via)], 1);
    EXPECT_EQ(shortfall.dropped[static_cast<int>(ObjectKind::Fill)], 0);
    EXPECT_TRUE(shortfall.any());
    // The fill was copied in full, so fills appear neither among the losses nor among the limits.
    EXPECT_EQ(CopyShortfallMessage(shortfall),
              "2 pads and 1 via were not copied: the board holds at most 150 pads and 150 vias.");
}

// The counts are given in the order of ObjectKind, but the message names the kinds in another: {1,
// 5, 2, 0, 0, 0} means 1 text, 5 components and 2 tracks, and reads texts, tracks, components. The
// verb is singular only when a single entry was lost in all, and the limits at the end cover just
// the kinds that lost something.
TEST(CopyShortfallMessageTest, ReadsWellForNoneOneOrSeveralKinds) {
    struct Case {
        std::array<int, kObjectKindCount> dropped;  // Text, Component, Track, Pad, Via, Fill
        const char* message;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, ""},
        {{0, 0, 0, 1, 0, 0}, "1 pad was not copied: the board holds at most 150 pads."},
        {{0, 0, 0, 0, 0, 4}, "4 fills were not copied: the board holds at most 150 fills."},
        {{1, 0, 0, 0, 0, 0}, "1 text was not copied: the board holds at most 25 texts."},
        {{0, 0, 3, 0, 1, 0},
         "3 tracks and 1 via were not copied: the board holds at most 600 tracks and 150 vias."},
        {{1, 5, 2, 0, 0, 0},
         "1 text, 2 tracks and 5 components were not copied: the board holds at most 25 texts, "
         "600 tracks and 200 components."},
    };
    for (const Case& c : cases) {
        CopyShortfall shortfall;
        shortfall.dropped = c.dropped;
        EXPECT_EQ(CopyShortfallMessage(shortfall), QString::fromLatin1(c.message));
        // The flag and the message have to agree: an empty text, whose first character is already
        // the terminator, must go with a shortfall of nothing.
        EXPECT_EQ(shortfall.any(), *c.message != '\0');
    }
}

// ---------------------------------------------------------------------------------------------
// The block ghost

/// The pixels of the work space that differ between two pictures of it.
int changedPixels(const QImage& before, const QImage& after) {
    int n = 0;
    for (int y = 0; y < before.height(); ++y) {
        // Both pictures must have the same size, since the bounds come from the first one alone.
        // Each comparison adds 1 or 0.
        for (int x = 0; x < before.width(); ++x) n += before.pixel(x, y) != after.pixel(x, y);
    }
    return n;
}

TEST_F(BlockOperationsTest, TheGhostIsTheSelectionRectangleAtTheZoomInvertedAndItsOwnInverse) {
    state->view.zoom = 2;
    ClearWorkSpace(state->workSpaceDrawing());
    state->selection.rect = {100, 100, 200, 150};  // 100 x 50 units: 200 x 100 pixels at zoom 2
    // The copy has pixels of its own, so drawing on the work space later does not alter it.
    const QImage before = state->surface.image.copy();
    // The exclusive or flips the three colour bytes and leaves the top byte as it is. Applied
    // twice it gives back the first colour, which is the property the ghost relies on.
    const Color inverse = drawnAs(state->settings.colors.boardColor) ^ 0x00FFFFFF;

    DrawBlockGhost(state->surface.workSpace, state->view, state->selection.rect, 50, 40);
    // Outline pixels inverted; the box covers 50 .. 249 and 40 .. 139.
    EXPECT_EQ(at(50, 40), inverse);
    EXPECT_EQ(at(249, 40), inverse);
    EXPECT_EQ(at(50, 139), inverse);
    EXPECT_EQ(at(249, 139), inverse);
    EXPECT_EQ(at(150, 40), inverse);
    EXPECT_EQ(at(250, 40), boardColor());
    EXPECT_EQ(at(50, 140), boardColor());
    EXPECT_EQ(at(150, 90), boardColor());  // clear brush: the inside is untouched
    // Two full rows of 200 pixels and two columns of 100 less the corners already counted: 400 +
    // 196 = 596. Each corner must be inverted once only, because a second time would turn it back
    // to the board colour.
    EXPECT_EQ(changedPixels(before, state->surface.image), 2 * 200 + 2 * 98);
    // The canvas is shared with ordinary drawing, so the inverting pen mode must not outlast the
    // call.
    EXPECT_EQ(state->surface.workSpace.penMode(), PenMode::Copy);

    // Drawing again inverts the same pixels back, so the ghost is erased without a saved picture
    // of what lay under it. This needs the same place, zoom and rectangle in both calls; a change
    // to one of them in between would leave traces.
    DrawBlockGhost(state->surface.workSpace, state->view, state->selection.rect, 50, 40);
    EXPECT_EQ(changedPixels(before, state->surface.image), 0);
}

TEST_F(BlockOperationsTest, TheGhostKeepsThePenWidthAndStyleInEffect) {
    state->selection.rect = {0, 0, 100, 100};
    Canvas& canvas = state->surface.workSpace;
    // The ghost draws with the pen as it finds it and leaves width and style unchanged, so a
    // caller that wants a thin, solid outline has to set the pen beforehand.
    canvas.setPenWidth(3);
    canvas.setPenStyle(PenStyle::Dash);
    const Color inverse = drawnAs(state->settings.colors.boardColor) ^ 0x00FFFFFF;
    DrawBlockGhost(state->surface.workSpace, state->view, state->selection.rect, 10, 10);
    EXPECT_EQ(at(12, 50), inverse);  // three pixels wide
    EXPECT_EQ(at(13, 50), boardColor());
    EXPECT_EQ(canvas.penWidth(), 3);
    EXPECT_EQ(canvas.penStyle(), PenStyle::Dash);
}

TEST_F(BlockOperationsTest, WithAnEmptySelectionRectangleTheGhostIsASinglePoint) {
    // The rectangle is all zeros, so its width and height are 0. One pixel is inverted even so,
    // and the second drawing must restore it just as it does a full outline.
    const QImage before = state->surface.image.copy();
    DrawBlockGhost(state->surface.workSpace, state->view, state->selection.rect, 30, 20);
    EXPECT_EQ(changedPixels(before, state->surface.image), 1);
    EXPECT_EQ(at(30, 20), drawnAs(state->settings.colors.boardColor) ^ 0x00FFFFFF);
    DrawBlockGhost(state->surface.workSpace, state->view, state->selection.rect, 30, 20);
    EXPECT_EQ(changedPixels(before, state->surface.image), 0);
}

TEST_F(BlockOperationsTest, AtHalfSizeTheGhostIsHalved) {
    state->view.zoom = -1;
    // The division drops the remainder: 201 / 2 gives 100, and 50 / 2 gives 25. Starting at (10,
    // 10), the box covers 10 .. 109 and 10 .. 34, so (109, 34) is its last corner, while column
    // 110 and row 35 are the first ones outside.
    state->selection.rect = {100, 100, 301, 150};  // 201 x 50 units: 100 x 25 pixels
    const Color inverse = drawnAs(state->settings.colors.boardColor) ^ 0x00FFFFFF;
    DrawBlockGhost(state->surface.workSpace, state->view, state->selection.rect, 10, 10);
    EXPECT_EQ(at(109, 34), inverse);
    EXPECT_EQ(at(110, 10), boardColor());
    EXPECT_EQ(at(10, 35), boardColor());
}

}  // namespace
}  // namespace veltrona
