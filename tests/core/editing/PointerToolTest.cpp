// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer state machine on parts of its own (a board, the pointer and tool state, the
// selection, a view and the current component), with a host that records what it is asked to
// do: the handlers change the board and hand every change to the host to be drawn, in the order
// of the press's tests, with no canvas anywhere.
#include <gtest/gtest.h>

#include <QRect>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentState.h"
#include "core/workspace/BoardChangeText.h"
#include "editing/Placing.h"
#include "editing/PointerTool.h"
#include "selection/BlockOperations.h"
#include "selection/SelectionState.h"
#include "workspace/ViewTransform.h"

namespace veltrona {
namespace {

/// Writes down each call, in order.
class RecordingHost final : public PointerHost {
public:
    std::vector<std::string> calls;

    void drawBoardChange(const BoardChange& change) override {
        calls.push_back("draw " + testing::changeText(change));
    }
    void setWorkSpaceCursor(bool cross) override { calls.push_back(cross ? "cross" : "arrow"); }
    void scrollDownOneStep() override { calls.push_back("scroll down"); }
    void scrollRightOneStep() override { calls.push_back("scroll right"); }
    void releaseMoveButton() override { calls.push_back("release move"); }
    void releaseCopyButton() override { calls.push_back("release copy"); }
    void releaseSizeButton() override { calls.push_back("release size"); }
    void openTextDialog() override { calls.push_back("text dialog"); }
    void showMessage(const QString& text) override {
        calls.push_back("message " + text.toStdString());
    }
    void showPosition(int16_t x, int16_t y) override {
        calls.push_back("position " + std::to_string(x) + "," + std::to_string(y));
    }
};

/// The parts the handlers work on, at zoom 2 with origin 0 (a press at pixel (2x, 2y), a
/// multiple of the snap step 4, is over board (x, y)) on a work space of 400 x 300 pixels.
class PointerToolTest : public ::testing::Test {
protected:
    PointerToolTest() { view.zoom = 2; }

    PointerContext context() { return {*board, editing, selection, view, components, workSpace}; }
    void press(int x, int y, PointerButton button = PointerButton::Left) {
        PointerDown(context(), host, button, x, y);
    }
    void release(int x, int y) { PointerUp(context(), host, x, y); }

    std::unique_ptr<BoardModel> board = std::make_unique<BoardModel>();
    EditingState editing;
    SelectionState selection;
    ViewState view;
    ComponentState components;
    QRect workSpace{67, 59, 400, 300};
    RecordingHost host;
};

using Calls = std::vector<std::string>;

TEST_F(PointerToolTest, APlacingPressPlacesWhereThePressWasAndHasTheEntryDrawn) {
    ChooseTool(editing.pointer, Tool::Pad);
    press(42, 22);  // snapped to (40, 20): board (20, 10)
    EXPECT_EQ(host.calls, (Calls{"position 20,10", "draw pad 1"}));
    ASSERT_EQ(board->padCount, 1);
    EXPECT_EQ((std::array{board->pads[1].x, board->pads[1].y}), (std::array<int16_t, 2>{20, 10}));
    EXPECT_TRUE(editing.pointer.buttonHeld);
}

// A full table draws nothing; the message comes at the end of the press.
TEST_F(PointerToolTest, AFullTableHasNothingDrawnAndTellsTheUser) {
    ChooseTool(editing.pointer, Tool::Via);
    board->viaCount = static_cast<int16_t>(kMaxVias);
    press(40, 20);
    EXPECT_EQ(host.calls, (Calls{"position 20,10",
                                 "message " + TableFullMessage(ObjectKind::Via).toStdString()}));
    EXPECT_FALSE(editing.pointer.buttonHeld) << "the release goes to the message box";
}

// A Move press goes back to the tool saved when the button went down, and that tool acts on
// the same press: the moved board is drawn first, then the pad placed over it.
TEST_F(PointerToolTest, AMovePressHasTheMovedBoardDrawnThenTheRestoredToolActs) {
    board->pads[++board->padCount] = BoardPad{5, 5, 3};
    board->isSelected(ObjectKind::Pad, 1) = true;
    selection.rect = SelectionRectangle{5, 5, 15, 15};
    ChooseTool(editing.pointer, Tool::Pad);
    MoveButtonChanged(editing.pointer, true);
    press(80, 40);  // board (40, 20)
    EXPECT_EQ(host.calls,
              (Calls{"position 40,20", "release move", "draw whole board", "draw pad 2"}));
    EXPECT_EQ((std::array{board->pads[1].x, board->pads[1].y}), (std::array<int16_t, 2>{40, 20}));
    EXPECT_EQ(editing.pointer.tool, Tool::Pad);
}

// A Copy press whose tables overflow has the copy drawn, then tells the user what it dropped.
TEST_F(PointerToolTest, ACopyPressHasTheCopyDrawnThenReportsTheShortfall) {
    board->padCount = static_cast<int16_t>(kMaxPads);
    board->isSelected(ObjectKind::Pad, 1) = true;
    CopyButtonChanged(editing.pointer, true);
    press(80, 40);
    CopyShortfall shortfall;
    shortfall.dropped[static_cast<std::size_t>(ObjectKind::Pad)] = 1;
    EXPECT_EQ(host.calls, (Calls{"position 40,20", "release copy", "draw whole board",
                                 "message " + CopyShortfallMessage(shortfall).toStdString()}));
    EXPECT_FALSE(editing.pointer.rectangleDrag) << "a block press starts no selection";
}

TEST_F(PointerToolTest, ASelectDragHasTheSelectionDrawnOnTheRelease) {
    board->pads[++board->padCount] = BoardPad{30, 30, 3};
    board->pads[++board->padCount] = BoardPad{90, 90, 3};
    board->isSelected(ObjectKind::Pad, 2) = true;
    press(40, 40);    // board (20, 20)
    release(80, 80);  // board (40, 40)
    EXPECT_EQ(host.calls,
              (Calls{"position 20,20", "position 40,40", "draw pad 2; pad 1 selected"}));
    EXPECT_TRUE(board->isSelected(ObjectKind::Pad, 1));
    EXPECT_FALSE(board->isSelected(ObjectKind::Pad, 2));
}

TEST_F(PointerToolTest, ABoardSizeDragSetsTheRectangleAndHasTheMarksMoved) {
    SizeButtonChanged(editing.pointer, true);
    press(200, 120);   // board (100, 60)
    release(40, 200);  // board (20, 100)
    EXPECT_EQ(host.calls, (Calls{"position 100,60", "position 20,100",
                                 "draw board rectangle was 1,1 450,300", "release size"}));
    EXPECT_EQ(board->boardRect, (BoardRect{20, 60, 100, 100}));
    EXPECT_EQ(editing.pointer.tool, Tool::Select);
}

// While a button is held the pointer scrolls near the bottom and right edges of the work space
// the context gives, never past them on the other sides.
TEST_F(PointerToolTest, AHeldPointerScrollsNearTheWorkSpacesBottomAndRightEdges) {
    editing.pointer.buttonHeld = true;
    PointerMove(context(), host, 396, 296);
    EXPECT_EQ(host.calls, (Calls{"arrow", "scroll down", "scroll right", "position 198,148"}));
    host.calls.clear();
    PointerMove(context(), host, 380, 280);
    EXPECT_EQ(host.calls, (Calls{"arrow", "position 190,140"}));
}

}  // namespace
}  // namespace veltrona
