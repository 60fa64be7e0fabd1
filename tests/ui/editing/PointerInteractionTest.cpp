// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer state machine driven on the real main window with pointer events.
#include <QLabel>
#include <QScrollBar>
#include <array>
#include <cstring>
#include <vector>

#include "platform/ui/ReadOutLabel.h"
#include "ui/editing/EditingWindow.h"
#include "workspace/Renderer.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using testing::EditingWindowTest;

using PointerTest = EditingWindowTest;

/// The board model's bytes, to show that a press wrote nothing anywhere in it.
std::vector<unsigned char> bytesOf(const BoardModel& board) {
    std::vector<unsigned char> bytes(sizeof(BoardModel));
    std::memcpy(bytes.data(), &board, sizeof(BoardModel));
    return bytes;
}

TEST_F(PointerTest, CursorIsTheArrowInSelectAndTheCrossWithEveryOtherTool) {
    moveTo(100, 100);
    EXPECT_EQ(windowControls(*form).workSpaceArea->cursor().shape(), Qt::ArrowCursor);
    const std::pair<SpeedButton*, Tool> tools[] = {
        {windowControls(*form).textButton, Tool::Text},
        {windowControls(*form).componentButton, Tool::Component},
        {windowControls(*form).trackButton, Tool::Track},
        {windowControls(*form).padButton, Tool::Pad},
        {windowControls(*form).viaButton, Tool::Via},
        {windowControls(*form).fillButton, Tool::Fill},
        {windowControls(*form).selectButton, Tool::Select},
        {windowControls(*form).boardSizeButton, Tool::BoardSize}};
    for (const auto& [button, expected] : tools) {
        clickTool(button);
        moveTo(120, 100);
        EXPECT_EQ(tool(), expected);
        EXPECT_EQ(windowControls(*form).workSpaceArea->cursor().shape(),
                  expected == Tool::Select ? Qt::ArrowCursor : Qt::CrossCursor)
            << static_cast<int>(expected);
    }
}

TEST_F(PointerTest, ReadOutShowsTheSnappedBoardPositionAfterAMove) {
    moveTo(451, 301);  // snapped to the step of 2 pixels at zoom 1
    EXPECT_EQ(windowControls(*form).inchReadOut->text(), "450x300");
    EXPECT_EQ(windowControls(*form).mmReadOut->text(), "114x76.2");
    moveTo(9, 29);
    EXPECT_EQ(windowControls(*form).inchReadOut->text(), "8x28");
    EXPECT_EQ(windowControls(*form).mmReadOut->text(), "2.0x7.1");
    // Leaving the work space keeps the last position.
    leaveOverBackground();
    EXPECT_EQ(windowControls(*form).inchReadOut->text(), "8x28");
    // The caption is not cut by the label's designed width.
    EXPECT_GE(windowControls(*form).inchReadOut->width(),
              windowControls(*form).inchReadOut->sizeHint().width());
}

TEST_F(PointerTest, MillimetresAreWholeWhenTheirDecimalsDoNotFitTheReadOut) {
    // In a font this large "38.1x38.1" is wider than the read-out's frame.
    QFont big = windowControls(*form).mmReadOut->font();
    big.setPixelSize(40);
    windowControls(*form).mmReadOut->setFont(big);
    const int room = windowControls(*form).mmReadOutBevel->geometry().right() -
                     windowControls(*form).mmReadOut->x();
    ASSERT_GT(windowControls(*form).mmReadOut->fontMetrics().horizontalAdvance(
                  QStringLiteral("38.1x38.1")),
              room);
    moveTo(151, 151);
    EXPECT_EQ(windowControls(*form).inchReadOut->text(), "150x150");
    EXPECT_EQ(windowControls(*form).mmReadOut->text(), "38x38");
}

TEST_F(PointerTest, DoubleClickInPadModePlacesTwoPadsAtOnePoint) {
    clickTool(windowControls(*form).padButton);
    doubleClickAt(200, 150);
    ASSERT_EQ(state().document.board.padCount, 2);
    for (int i : {1, 2}) {
        EXPECT_EQ(state().document.board.pads[i].x, 200);
        EXPECT_EQ(state().document.board.pads[i].y, 150);
        EXPECT_EQ(state().document.board.pads[i].radius, 5);
    }
    EXPECT_FALSE(edit().buttonHeld);
}

TEST_F(PointerTest, DoubleClickInATrackChainEndsTheTrackAndAddsOneWhoseEndsCoincide) {
    clickTool(windowControls(*form).trackButton);
    clickAt(100, 100);
    moveTo(160, 130);
    doubleClickAt(200, 150);
    ASSERT_EQ(state().document.board.trackCount, 2);
    const TrackSegment& first = state().document.board.tracks[1];
    const TrackSegment& second = state().document.board.tracks[2];
    EXPECT_EQ((std::array{first.x1, first.y1, first.x2, first.y2}),
              (std::array<int16_t, 4>{100, 100, 200, 150}));
    EXPECT_EQ((std::array{second.x1, second.y1, second.x2, second.y2}),
              (std::array<int16_t, 4>{200, 150, 200, 150}));
    EXPECT_TRUE(edit().trackInProgress);
}

TEST_F(PointerTest, ThreeLeftPressesMakeTwoTracksAndARightPressEndsTheChain) {
    clickTool(windowControls(*form).trackButton);
    clickAt(100, 100);  // A
    moveTo(150, 120);
    clickAt(200, 100);  // B
    moveTo(220, 180);
    clickAt(200, 200);  // C
    ASSERT_EQ(state().document.board.trackCount, 2);
    const TrackSegment& ab = state().document.board.tracks[1];
    const TrackSegment& bc = state().document.board.tracks[2];
    EXPECT_EQ((std::array{ab.x1, ab.y1, ab.x2, ab.y2}),
              (std::array<int16_t, 4>{100, 100, 200, 100}));
    EXPECT_EQ((std::array{bc.x1, bc.y1, bc.x2, bc.y2}),
              (std::array<int16_t, 4>{200, 100, 200, 200}));
    EXPECT_EQ(ab.width, 5);
    // Drawn at once, five pixels wide, in the Track colour.
    EXPECT_EQ(workSpacePixel(150, 102), resolved(state().settings.colors.trackColor));
    EXPECT_EQ(workSpacePixel(202, 160), resolved(state().settings.colors.trackColor));

    moveTo(300, 250);
    clickAt(300, 250, Qt::RightButton);
    EXPECT_FALSE(edit().trackInProgress);
    EXPECT_EQ(state().document.board.trackCount, 2);
    // The rubber line from C is gone: the pixels between C and the pointer are the board's.
    leaveOverBackground();
    EXPECT_EQ(workSpacePixel(250, 225), resolved(state().settings.colors.boardColor));

    clickAt(400, 300);  // D only starts a new chain
    EXPECT_EQ(state().document.board.trackCount, 2);
    EXPECT_TRUE(edit().trackInProgress);
    EXPECT_EQ(edit().anchorBoard, (Point16{400, 300}));
    clickAt(420, 300);
    ASSERT_EQ(state().document.board.trackCount, 3);
    EXPECT_EQ(state().document.board.tracks[3].x1, 400);
    EXPECT_EQ(state().document.board.tracks[3].x2, 420);
}

TEST_F(PointerTest, RightPressWithoutAChainChangesNothing) {
    clickTool(windowControls(*form).trackButton);
    moveTo(200, 200);
    const QImage before = picture();
    const std::vector<unsigned char> board = bytesOf(state().document.board);
    clickAt(200, 200, Qt::RightButton);
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(bytesOf(state().document.board), board);
    EXPECT_FALSE(edit().trackInProgress);
    EXPECT_EQ(tool(), Tool::Track);
}

TEST_F(PointerTest, ChoosingTheTrackToolAgainEndsTheChainButTheSizeButtonDoesNot) {
    clickTool(windowControls(*form).trackButton);
    clickAt(100, 100);
    clickTool(windowControls(*form).boardSizeButton);
    EXPECT_TRUE(edit().trackInProgress);
    clickTool(windowControls(*form).boardSizeButton);
    clickTool(windowControls(*form).trackButton);
    EXPECT_FALSE(edit().trackInProgress);
}

TEST_F(PointerTest, MovePressedInPadModeMovesTheSelectionAndAlsoPlacesAPad) {
    placeAndSelectPad();

    clickTool(windowControls(*form).padButton);
    clickTool(windowControls(*form).moveButton);
    EXPECT_TRUE(windowControls(*form).moveButton->isChecked());
    EXPECT_EQ(tool(), Tool::Move);
    clickAt(300, 200);
    EXPECT_EQ(tool(), Tool::Pad);
    EXPECT_FALSE(windowControls(*form).moveButton->isChecked());
    ASSERT_EQ(state().document.board.padCount, 2);
    // Moved so that the selection's first corner (90, 90) lands on the pointer.
    EXPECT_EQ(state().document.board.pads[1].x, 310);
    EXPECT_EQ(state().document.board.pads[1].y, 210);
    EXPECT_FALSE(state().document.board.isSelected(ObjectKind::Pad, 1));
    EXPECT_EQ(state().document.board.pads[2].x, 300);
    EXPECT_EQ(state().document.board.pads[2].y, 200);
}

TEST_F(PointerTest, ModeButtonsGoingUpRestoreThePreviousTool) {
    clickTool(windowControls(*form).padButton);
    clickTool(windowControls(*form).moveButton);
    EXPECT_EQ(tool(), Tool::Move);
    clickTool(windowControls(*form).moveButton);
    EXPECT_EQ(tool(), Tool::Pad);
    EXPECT_FALSE(windowControls(*form).moveButton->isChecked());

    const BoardRect rect = state().document.board.boardRect;
    clickTool(windowControls(*form).boardSizeButton);
    EXPECT_EQ(tool(), Tool::BoardSize);
    EXPECT_TRUE(windowControls(*form).boardSizeButton->isChecked());
    clickTool(windowControls(*form).boardSizeButton);
    EXPECT_EQ(tool(), Tool::Pad);
    EXPECT_FALSE(windowControls(*form).boardSizeButton->isChecked());
    EXPECT_EQ(state().document.board.boardRect, rect);
    EXPECT_FALSE(edit().rectangleDrag);
}

TEST_F(PointerTest, CopyGoingDownReleasesMoveAndKeepsTheToolFromBeforeEither) {
    clickTool(windowControls(*form).viaButton);
    clickTool(windowControls(*form).moveButton);
    clickTool(windowControls(*form).copyButton);
    EXPECT_TRUE(windowControls(*form).copyButton->isChecked());
    EXPECT_FALSE(windowControls(*form).moveButton->isChecked());
    EXPECT_EQ(tool(), Tool::Copy);
    // The slot still holds the tool from before Move went down, not "Move".
    EXPECT_EQ(edit().savedTool, Tool::Via);
    clickTool(windowControls(*form).copyButton);
    EXPECT_EQ(tool(), Tool::Via);
    // The two group-1 and group-3 buttons are independent: Via stays down.
    EXPECT_TRUE(windowControls(*form).viaButton->isChecked());
}

TEST_F(PointerTest, BoardSizeDragsInEitherDirectionSetTheOrderedRectangle) {
    const std::pair<QPoint, QPoint> drags[] = {{{100, 80}, {500, 300}}, {{500, 300}, {100, 80}}};
    for (const auto& [from, to] : drags) {
        SCOPED_TRACE(from.x());
        state().document.board.boardRect = BoardRect{};
        RedrawWorkSpace(state().workSpaceDrawing());
        clickTool(windowControls(*form).padButton);
        clickTool(windowControls(*form).boardSizeButton);
        dragThrough({from, QPoint(300, 200), to});
        EXPECT_EQ(state().document.board.boardRect, (BoardRect{100, 80, 500, 300}));
        EXPECT_EQ(tool(), Tool::Pad);
        EXPECT_FALSE(windowControls(*form).boardSizeButton->isChecked());
        EXPECT_FALSE(edit().rectangleDrag);
        leaveOverBackground();
        // The old bottom-right mark is gone, the new top-left one is drawn.
        EXPECT_EQ(workSpacePixel(425, 299), resolved(state().settings.colors.boardColor));
        EXPECT_EQ(workSpacePixel(125, 79), kBlack);
        EXPECT_EQ(workSpacePixel(101, 105), kBlack);
        EXPECT_EQ(workSpacePixel(475, 301), kBlack);
        // Grid dots the erased marks covered are back.
        EXPECT_EQ(workSpacePixel(420, 300), resolved(state().settings.colors.gridColor));
    }
}

TEST_F(PointerTest, PressAndReleaseAtOnePointSetsAOnePointRectangle) {
    clickTool(windowControls(*form).boardSizeButton);
    clickAt(200, 120);
    EXPECT_EQ(state().document.board.boardRect, (BoardRect{200, 120, 200, 120}));
    EXPECT_EQ(tool(), Tool::Select);
    leaveOverBackground();
    // All eight marks start from the one point (off the grid's dots).
    EXPECT_EQ(workSpacePixel(225, 120), kBlack);
    EXPECT_EQ(workSpacePixel(175, 120), kBlack);
    EXPECT_EQ(workSpacePixel(200, 135), kBlack);
    EXPECT_EQ(workSpacePixel(200, 105), kBlack);
}

TEST_F(PointerTest, BoardSizeDragFromTheTrackToolReturnsToTrackAndTheChainGoesOnFromTheCorner) {
    clickTool(windowControls(*form).trackButton);
    clickAt(50, 50);
    clickTool(windowControls(*form).boardSizeButton);
    dragThrough({{100, 80}, {300, 200}});
    EXPECT_EQ(tool(), Tool::Track);
    EXPECT_TRUE(edit().trackInProgress);
    EXPECT_EQ(edit().anchorBoard, (Point16{100, 80}));
    clickAt(140, 80);
    ASSERT_EQ(state().document.board.trackCount, 1);
    EXPECT_EQ(state().document.board.tracks[1].x1, 100);
    EXPECT_EQ(state().document.board.tracks[1].y1, 80);
}

// A Move press with Board Size saved goes back to Board Size and moves the selection, and
// starts no drag there: its release leaves the board rectangle as it was (the anchor of an
// earlier drag is no corner of it). The next drag in Board Size sets it.
TEST_F(PointerTest, AMovePressBackInBoardSizeMovesTheSelectionAndItsReleaseSetsNoBoardRectangle) {
    clickTool(windowControls(*form).boardSizeButton);
    dragThrough({{20, 20}, {500, 340}});  // a drag whose anchor stays behind
    placeAndSelectPad();
    const BoardRect before = state().document.board.boardRect;
    clickTool(windowControls(*form).boardSizeButton);
    clickTool(windowControls(*form).moveButton);
    dragThrough({{200, 60}, {420, 300}});
    EXPECT_EQ(state().document.board.pads[1].x, 210);
    EXPECT_EQ(state().document.board.boardRect, before);
    EXPECT_EQ(tool(), Tool::BoardSize);
    EXPECT_TRUE(windowControls(*form).boardSizeButton->isChecked());
    EXPECT_FALSE(windowControls(*form).moveButton->isChecked());
    dragThrough({{40, 30}, {300, 200}});
    const BoardRect& r = state().document.board.boardRect;
    EXPECT_EQ((std::array{r.x1, r.y1, r.x2, r.y2}), (std::array<int16_t, 4>{40, 30, 300, 200}));
}

// An undo in the middle of a Board Size drag ends the drag: the release sets nothing, and the
// next drag in the tool still does.
TEST_F(PointerTest, AnUndoDuringABoardSizeDragEndsIt) {
    clickTool(windowControls(*form).padButton);
    clickAt(100, 100);
    clickTool(windowControls(*form).boardSizeButton);
    const BoardRect before = state().document.board.boardRect;
    pressAt(50, 40);
    moveTo(300, 200);
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state().document.board.padCount, 0);
    EXPECT_FALSE(edit().rectangleDrag);
    moveTo(320, 220);
    releaseAt(320, 220);
    EXPECT_EQ(state().document.board.boardRect, before);
    EXPECT_EQ(tool(), Tool::BoardSize);
    dragThrough({{60, 40}, {340, 240}});
    const BoardRect& r = state().document.board.boardRect;
    EXPECT_EQ((std::array{r.x1, r.y1, r.x2, r.y2}), (std::array<int16_t, 4>{60, 40, 340, 240}));
}

TEST_F(PointerTest, HeldButtonScrollsDownAndRightOneStepPerMoveNeverUp) {
    QScrollBar* vertical = windowControls(*form).verticalScrollBar;
    QScrollBar* horizontal = windowControls(*form).horizontalScrollBar;
    const int h = windowControls(*form).workSpaceArea->height();
    const int w = windowControls(*form).workSpaceArea->width();

    // Without a button nothing scrolls.
    moveTo(100, h - 2);
    moveTo(w - 2, 100);
    EXPECT_EQ(vertical->value(), 0);
    EXPECT_EQ(horizontal->value(), 0);

    pressAt(100, 100);
    QTest::mouseMove(windowControls(*form).workSpaceArea, QPoint(100, h + 20));
    EXPECT_EQ(vertical->value(), 1);
    QTest::mouseMove(windowControls(*form).workSpaceArea, QPoint(102, h + 20));
    EXPECT_EQ(vertical->value(), 2);
    EXPECT_EQ(state().view.originY, -2 * 160);
    EXPECT_EQ(horizontal->value(), 0);
    QTest::mouseMove(windowControls(*form).workSpaceArea, QPoint(w + 20, h + 20));  // both edges
    EXPECT_EQ(vertical->value(), 3);
    EXPECT_EQ(horizontal->value(), 1);
    QTest::mouseMove(windowControls(*form).workSpaceArea, QPoint(100, -20));  // above: never up
    // The work space keeps the moves of its press over the other controls (capture).
    EXPECT_EQ(edit().pointerPixel, (Point16{100, -20}));
    EXPECT_FALSE(edit().decorationsHidden);
    QTest::mouseMove(windowControls(*form).workSpaceArea, QPoint(-20, 100));  // left: never back
    EXPECT_EQ(vertical->value(), 3);
    EXPECT_EQ(horizontal->value(), 1);
    releaseAt(-20, 100);
    QTest::mouseMove(windowControls(*form).workSpaceArea, QPoint(100, h - 2));
    EXPECT_EQ(vertical->value(), 3);

    // At the maximum the position stays.
    vertical->setValue(vertical->maximum());
    pressAt(100, 100);
    QTest::mouseMove(windowControls(*form).workSpaceArea, QPoint(100, h + 20));
    QTest::mouseMove(windowControls(*form).workSpaceArea, QPoint(104, h + 20));
    EXPECT_EQ(vertical->value(), vertical->maximum());
    releaseAt(104, h + 20);
}

TEST_F(PointerTest, PressAtAFullTableTellsWhyAndWritesNothing) {
    struct Case {
        SpeedButton* tool;
        ObjectKind kind;
        const char* message;
    };
    const Case cases[] = {
        {windowControls(*form).padButton, ObjectKind::Pad,
         "The board already holds the most pads it can (150)."},
        {windowControls(*form).viaButton, ObjectKind::Via,
         "The board already holds the most vias it can (150)."},
        {windowControls(*form).fillButton, ObjectKind::Fill,
         "The board already holds the most fills it can (150)."},
        {windowControls(*form).textButton, ObjectKind::Text,
         "The board already holds the most texts it can (25)."},
        {windowControls(*form).componentButton, ObjectKind::Component,
         "The board already holds the most components it can (200)."},
        {windowControls(*form).trackButton, ObjectKind::Track,
         "The board already holds the most tracks it can (600)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.messages.clear();
        clickTool(c.tool);
        if (c.kind == ObjectKind::Track) clickAt(100, 100);  // the chain's start point
        state().document.board.count(c.kind) = static_cast<int16_t>(CapacityOf(c.kind));
        moveTo(200, 150);
        const QImage before = picture();
        const std::vector<unsigned char> board = bytesOf(state().document.board);
        clickAt(200, 150);
        EXPECT_EQ(dialogs.messages, QStringList{c.message});
        EXPECT_EQ(bytesOf(state().document.board), board);
        EXPECT_EQ(picture(), before);
        EXPECT_FALSE(edit().buttonHeld);
        state().document.board.count(c.kind) = 0;
    }
}

TEST_F(PointerTest, MessageBoxFromAPressLeavesNoButtonHeld) {
    clickTool(windowControls(*form).padButton);
    state().document.board.padCount = kMaxPads;
    // The release goes to the message box, not to the work space.
    pressAt(200, 150);
    EXPECT_FALSE(edit().buttonHeld);
    const int before = windowControls(*form).verticalScrollBar->value();
    QTest::mouseMove(windowControls(*form).workSpaceArea,
                     QPoint(100, windowControls(*form).workSpaceArea->height() - 2));
    EXPECT_EQ(windowControls(*form).verticalScrollBar->value(), before);
    releaseAt(100, windowControls(*form).workSpaceArea->height() - 2);
}

// The decorations are an overlay the screen composes over the picture: whatever the pointer
// did, once it has left the work space the screen (work space and rulers) shows the picture as
// it was, and the picture itself never changed.
TEST_F(PointerTest, HidingTheDecorationsAfterAnyMovesRestoresTheSurfaceExactly) {
    // Something on the board for the decorations to cross.
    clickTool(windowControls(*form).padButton);
    clickAt(200, 150);
    clickTool(windowControls(*form).trackButton);
    clickAt(60, 300);
    clickAt(400, 120);
    clickAt(400, 120, Qt::RightButton);
    leaveOverBackground();
    const QImage clean = pictureAlone();
    EXPECT_EQ(shownPicture(), clean);

    // A track chain's rubber line, left over a ruler and brought back.
    clickAt(100, 100);
    for (QPoint p : {QPoint(150, 120), QPoint(220, 160), QPoint(300, 340), QPoint(10, 10)}) {
        QTest::mouseMove(windowControls(*form).workSpaceArea, p);
    }
    QTest::mouseMove(windowControls(*form).horizontalRuler, QPoint(100, 4));
    EXPECT_EQ(shownPicture(), clean);
    moveTo(320, 200);
    moveTo(210, 150);
    QTest::mouseMove(windowControls(*form).verticalRuler, QPoint(4, 100));
    EXPECT_EQ(shownPicture(), clean);

    // A Select drag's rubber rectangle (selecting nothing), with the chain ended by the tool.
    clickTool(windowControls(*form).selectButton);
    dragThrough({{280, 240}, {330, 260}, {500, 340}, {450, 300}});
    moveTo(470, 320);
    leaveOverBackground();
    EXPECT_EQ(shownPicture(), clean);

    // The component ghost over the pad and the tracks.
    clickTool(windowControls(*form).componentButton);
    for (QPoint p : {QPoint(190, 140), QPoint(196, 150), QPoint(380, 110), QPoint(60, 290)}) {
        moveTo(p.x(), p.y());
    }
    leaveOverBackground();
    EXPECT_EQ(shownPicture(), clean);

    // The block ghost of the last selection rectangle (170 x 60).
    clickTool(windowControls(*form).moveButton);
    for (QPoint p : {QPoint(100, 100), QPoint(180, 130), QPoint(390, 110)}) moveTo(p.x(), p.y());
    QTest::mouseMove(windowControls(*form).horizontalRuler, QPoint(300, 4));
    EXPECT_EQ(shownPicture(), clean);
    clickTool(windowControls(*form).moveButton);

    // A zoom command from the keyboard redraws under the decorations, which stay at the pointer.
    clickTool(windowControls(*form).componentButton);
    moveTo(200, 150);
    windowControls(*form).zoomInAction->trigger();
    const QImage zoomed = pictureAlone();
    for (QPoint p : {QPoint(100, 100), QPoint(300, 200), QPoint(36, 48)}) moveTo(p.x(), p.y());
    leaveOverBackground();
    EXPECT_EQ(shownPicture(), zoomed);
    EXPECT_EQ(pictureAlone(), zoomed);
}

TEST_F(PointerTest, DecorationsStayErasableAcrossScrollingAndModeChangesUnderThePointer) {
    // Scrolling while dragging redraws the work space between the erase and the new drawing.
    clickTool(windowControls(*form).selectButton);
    pressAt(100, 100);
    QTest::mouseMove(windowControls(*form).workSpaceArea,
                     QPoint(200, windowControls(*form).workSpaceArea->height() + 20));
    QTest::mouseMove(windowControls(*form).workSpaceArea, QPoint(210, 200));
    releaseAt(210, 200);
    leaveOverBackground();
    QImage reference = picture();
    RedrawWorkSpace(state().workSpaceDrawing());
    EXPECT_EQ(picture(), reference);

    // A Board Size drag that ends in the Comp tool shows the ghost at once, and moving on
    // erases it.
    clickTool(windowControls(*form).componentButton);
    clickTool(windowControls(*form).boardSizeButton);
    dragThrough({{60, 60}, {300, 200}});
    EXPECT_EQ(tool(), Tool::Component);
    moveTo(320, 220);
    leaveOverBackground();
    reference = picture();
    RedrawWorkSpace(state().workSpaceDrawing());
    EXPECT_EQ(picture(), reference);

    // A Move press that restores the Comp tool redraws the work space; the ghost comes back
    // with it and is erased by the next move like any other.
    clickTool(windowControls(*form).moveButton);
    clickAt(200, 200);
    EXPECT_EQ(tool(), Tool::Component);
    moveTo(240, 210);
    leaveOverBackground();
    reference = picture();
    RedrawWorkSpace(state().workSpaceDrawing());
    EXPECT_EQ(picture(), reference);
}

}  // namespace
}  // namespace veltrona
