// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer's decorations as an overlay, on the real main window with events through the
// window system: after every sequence the screen (read back from the window) shows a fresh
// full redraw of the board with exactly the decorations the pointer state calls for, and
// presses act where the pointer is.
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <algorithm>
#include <vector>
#include <memory>

#include "editing/Placing.h"
#include "workspace/BoardChange.h"
#include "model/BoardFile.h"
#include "workspace/ViewTransform.h"
#include "settings/ColorsDialog.h"
#include "ui/editing/EditingWindow.h"
#include "ui/support/ScreenCheck.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using testing::EditingWindowTest;

class OverlayTest : public EditingWindowTest {
protected:
    /// After a command that redraws the whole work space, the screen is a fresh full redraw
    /// plus the decorations: nothing of the pointer was ever drawn into the picture.
    void expectFreshScreen(const char* where) {
        expectScreenTrue(where);
        SCOPED_TRACE(where);
        EXPECT_EQ(testing::pictureMismatch(*form), "");
    }
    /// Events that draw nothing on the board left the picture (work space and strips) as it
    /// was: nothing of the pointer went into it, and the screen shows it with the decorations.
    void expectPictureUnchanged(const QImage& before, const char* where) {
        expectScreenTrue(where);
        SCOPED_TRACE(where);
        EXPECT_EQ(testing::pictureChange(*form, before), "");
    }
    /// The picture is `expected` in the work space, and the screen shows it with the
    /// decorations.
    void expectPicture(const QImage& expected, const char* where) {
        expectScreenTrue(where);
        SCOPED_TRACE(where);
        EXPECT_EQ(testing::firstDifference(state().surface.image, expected, state().surface.layout.workSpace), "");
    }
    /// What a press at work-space (x, y) must leave in the picture when it places with
    /// `place`: the picture of `copy` (the editor as it was before the press, taken with
    /// testing::copiedState and its picture) with the entry the placing routine reports drawn
    /// on it, where no decoration was ever shown.
    template <typename Place>
    QImage placedOnCopy(std::unique_ptr<EditorState> copy, int x, int y, Place place) {
        PointerState& e = copy->editing.pointer;
        e.pointerPixel = {SnapToStep(copy->view, x), SnapToStep(copy->view, y)};
        e.pointerBoard = {PixelToBoardX(copy->view, e.pointerPixel.x), PixelToBoardY(copy->view, e.pointerPixel.y)};
        const std::optional<EntryChange> placed = place(*copy);
        EXPECT_TRUE(placed.has_value());
        if (placed) DrawBoardChange(copy->workSpaceDrawing(), BoardChange::of(*placed));
        return copy->surface.image;
    }
    /// The editor as it is now, picture included, for placedOnCopy.
    std::unique_ptr<EditorState> copyOfEditor() {
        auto copy = testing::copiedState(*form);
        copy->surface.image = picture();
        return copy;
    }
    /// A pointer move in the central widget's coordinates: the window system finds the widget
    /// under it and sends the leave and enter events, as when a person moves the pointer.
    void jumpTo(QPoint p) { QTest::mouseMove(form->centralWidget(), p); }
    void jumpTo(QWidget* widget, QPoint p) { QTest::mouseMove(widget, p); }
    QPoint centreOf(QWidget* widget) { return widget->mapTo(form->centralWidget(), widget->rect().center()); }

    /// The board as saved to a file and read back.
    std::unique_ptr<BoardModel> savedBoard() {
        const QString path = dir.file("saved.trx");
        dialogs.saveAnswers.push_back(path);
        form->saveBoardAs();
        auto board = std::make_unique<BoardModel>();
        LoadBoardFile(*board, path);
        return board;
    }
    /// Shows the cross-hair (and whatever the tool adds) at work-space (x, y).
    void pointAt(int x, int y) { moveTo(x, y); }
};

// Case 1: the pointer jumps from the work space straight onto a scroll bar, a button, a
// scroll-bar arrow or the menu bar and clicks there.
TEST_F(OverlayTest, JumpingOntoAnotherControlTakesTheDecorationsOffAndLeavesNoTrace) {
    clickTool(windowControls(*form).padButton);
    clickAt(300, 200);  // something on the board for the redraws to draw
    clickTool(windowControls(*form).selectButton);

    // The horizontal scroll bar's track: the view scrolls and redraws.
    pointAt(210, 210);
    expectScreenTrue("cross-hair shown");
    QScrollBar* bar = windowControls(*form).horizontalScrollBar;
    const QPoint onBar = bar->rect().center() + QPoint(bar->width() / 4, 0);
    jumpTo(bar, onBar);
    EXPECT_TRUE(edit().decorationsHidden);
    expectScreenTrue("on the scroll bar");
    QTest::mouseClick(bar, Qt::LeftButton, {}, onBar);
    EXPECT_GT(bar->value(), 0);
    expectFreshScreen("after the scroll");
    pointAt(100, 120);
    expectFreshScreen("back in the work space");
    leaveOverBackground();
    expectFreshScreen("away again");
    EXPECT_EQ(testing::grabbedSurface(*form).copy(state().surface.layout.workSpace),
              state().surface.image.copy(state().surface.layout.workSpace))
        << "nothing of the pointer left once it is away";

    // The Cut button, a scroll bar's arrow, the menu bar.
    pointAt(210, 210);
    jumpTo(windowControls(*form).cutButton, QPoint(5, 5));
    QTest::mouseClick(windowControls(*form).cutButton, Qt::LeftButton, {}, QPoint(5, 5));
    expectFreshScreen("after Cut");
    pointAt(211, 211);
    jumpTo(windowControls(*form).verticalScrollBar,
           QPoint(8, windowControls(*form).verticalScrollBar->height() - 4));
    QTest::mouseClick(windowControls(*form).verticalScrollBar, Qt::LeftButton, {},
                      QPoint(8, windowControls(*form).verticalScrollBar->height() - 4));
    EXPECT_EQ(windowControls(*form).verticalScrollBar->value(), 1);
    expectFreshScreen("after the arrow");
    pointAt(220, 220);
    QMenuBar* menuBar = form->menuBar();
    const QRect fileItem = menuBar->actionGeometry(menuBar->actions().at(0));
    jumpTo(menuBar, fileItem.center());
    EXPECT_TRUE(edit().decorationsHidden);
    expectFreshScreen("on the menu bar");
    windowControls(*form).newAction->trigger();  // File > New
    expectScreenTrue("after New");  // New clears and draws the grid only, no corner marks

    // Setup > Colors, answered with OK: the pointer goes to the dialog and comes back.
    pointAt(230, 150);
    whenModal([](QDialog& dialog) { static_cast<ColorsDialog&>(dialog).okButton->click(); });
    windowControls(*form).colorsAction->trigger();
    expectFreshScreen("after Colors OK");
    pointAt(240, 150);
    expectFreshScreen("moved after Colors");
}

// Case 1, second part: in 8-pixel steps from the work space towards the vertical scroll bar,
// from every start offset, with a click on the bar at the end.
TEST_F(OverlayTest, StepsTowardsTheScrollBarFromEveryOffsetLeaveNoTrace) {
    const QRect ws = windowControls(*form).workSpaceArea->geometry();
    const int barX = centreOf(windowControls(*form).verticalScrollBar).x();
    for (int offset = 0; offset < 8; ++offset) {
        SCOPED_TRACE(offset);
        for (int x = ws.right() - 40 + offset; x < barX; x += 8) jumpTo(QPoint(x, ws.top() + 150));
        jumpTo(QPoint(barX, ws.top() + 150));
        QTest::mouseClick(windowControls(*form).verticalScrollBar, Qt::LeftButton, {},
                          windowControls(*form).verticalScrollBar->mapFrom(
                              form->centralWidget(), QPoint(barX, ws.top() + 150)));
        expectFreshScreen("on the bar");
        jumpTo(QPoint(ws.left() + 200, ws.top() + 150));
        expectFreshScreen("back in the work space");
    }
}

// Case 2: a ghost or a rubber line, and the pointer goes straight to a tool button.
TEST_F(OverlayTest, ClickingAToolButtonStraightFromTheWorkSpaceLeavesNoGhost) {
    const QImage before = picture();
    clickTool(windowControls(*form).componentButton);
    pointAt(400, 300);
    expectPictureUnchanged(before, "ghost shown");
    jumpTo(windowControls(*form).padButton, QPoint(5, 5));
    QTest::mouseClick(windowControls(*form).padButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(tool(), Tool::Pad);
    expectPictureUnchanged(before, "after the Pad button");
    pointAt(380, 290);
    expectPictureUnchanged(before, "back with the Pad tool");

    clickTool(windowControls(*form).trackButton);
    clickAt(100, 100);  // the chain's start: nothing drawn yet
    pointAt(250, 180);
    expectPictureUnchanged(before, "rubber line shown");
    jumpTo(windowControls(*form).viaButton, QPoint(5, 5));
    QTest::mouseClick(windowControls(*form).viaButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(edit().trackInProgress);
    expectPictureUnchanged(before, "after the Via button");
    pointAt(260, 190);
    expectPictureUnchanged(before, "the chain's line is gone");
}

// Case 3: a second button pressed and released during a rectangle drag.
TEST_F(OverlayTest, ASecondButtonDuringARectangleDragLeavesNoRectangle) {
    for (SpeedButton* start :
         {windowControls(*form).selectButton, windowControls(*form).boardSizeButton}) {
        SCOPED_TRACE(start->objectName().toStdString());
        if (start == windowControls(*form).boardSizeButton)
            clickTool(windowControls(*form).selectButton);
        clickTool(start);
        const QImage before = picture();
        pressAt(100, 100);
        QTest::mouseMove(windowControls(*form).workSpaceArea, QPoint(200, 150));
        expectPictureUnchanged(before, "rectangle shown");
        QTest::mousePress(windowControls(*form).workSpaceArea, Qt::RightButton, Qt::NoModifier,
                          QPoint(200, 150));
        QTest::mouseMove(windowControls(*form).workSpaceArea, QPoint(260, 180));
        expectPictureUnchanged(before, "during the second press");
        QTest::mouseRelease(windowControls(*form).workSpaceArea, Qt::RightButton, Qt::NoModifier,
                            QPoint(260, 180));
        QTest::mouseRelease(windowControls(*form).workSpaceArea, Qt::LeftButton, Qt::NoModifier,
                            QPoint(260, 180));
        EXPECT_FALSE(edit().rectangleDrag);
        // The empty board: a selection draws nothing, a new board size moves the corner marks
        // and mends the grid, which is what a full redraw shows.
        expectFreshScreen("after both releases");
        pointAt(300, 200);
        expectFreshScreen("moved on");
        leaveOverBackground();
        expectFreshScreen("away");
    }
}

// Case 4: a rubber line along the cross-hair's row, a block ghost whose edges lie on the
// cross-hair's lines: every pixel of each stays inverted.
TEST_F(OverlayTest, DecorationsOnTheCrossHairsLinesStayVisible) {
    windowControls(*form).zoomInAction->trigger();  // zoom 2
    clickTool(windowControls(*form).trackButton);
    clickAt(160, 280);
    pointAt(260, 280);
    expectScreenTrue("line on the row");
    const QImage shown = testing::grabbedSurface(*form);
    const QPoint o = state().surface.layout.workSpace.topLeft();
    for (int x = 160; x < 260; ++x) {
        ASSERT_EQ(shown.pixel(o.x() + x, o.y() + 280) & 0xFFFFFF,
                  ~state().surface.image.pixel(o.x() + x, o.y() + 280) & 0xFFFFFF)
            << x;
    }
    clickAt(260, 280, Qt::RightButton);

    clickTool(windowControls(*form).selectButton);
    dragThrough({{20, 20}, {80, 60}});
    clickTool(windowControls(*form).moveButton);
    pointAt(300, 200);
    expectScreenTrue("block ghost");
    const QImage ghost = testing::grabbedSurface(*form);
    for (int x = 300; x < 360; ++x) {
        ASSERT_NE(ghost.pixel(o.x() + x, o.y() + 200), state().surface.image.pixel(o.x() + x, o.y() + 200)) << x;
    }
    for (int y = 200; y < 240; ++y) {
        ASSERT_NE(ghost.pixel(o.x() + 300, o.y() + y), state().surface.image.pixel(o.x() + 300, o.y() + y)) << y;
    }
}

// Case 5: at half size and at zoom 1, tracks of width 5 and 2 in every direction: the new
// track is on the picture and the rubber line from its end is all that is shown besides.
TEST_F(OverlayTest, ANewTrackLeavesNothingOfTheRubberLineBeside) {
    struct Case {
        bool halfSize;
        uint8_t width;
    };
    for (const Case c : {Case{true, 5}, Case{false, 2}, Case{false, 5}}) {
        SCOPED_TRACE(std::to_string(c.width) + (c.halfSize ? " half size" : " zoom 1"));
        clickTool(windowControls(*form).selectButton);
        windowControls(*form).newAction->trigger();
        if (c.halfSize) windowControls(*form).zoomOutAction->trigger();
        if (!c.halfSize) windowControls(*form).zoomNormalAction->trigger();
        state().editing.tools.trackWidth = c.width;
        clickTool(windowControls(*form).trackButton);
        clickAt(200, 180);
        const QPoint ends[] = {{260, 180}, {260, 214}, {236, 240}, {200, 240}, {164, 226},
                               {140, 180}, {150, 130}, {200, 120}, {250, 136}};
        QPoint from(200, 180);
        for (const QPoint& end : ends) {
            SCOPED_TRACE(std::to_string(end.x()) + "," + std::to_string(end.y()));
            const QImage before = picture();
            pointAt(end.x(), end.y());
            expectPictureUnchanged(before, "rubber line");
            std::unique_ptr<EditorState> copy = copyOfEditor();
            clickAt(end.x(), end.y());
            const QImage placed = placedOnCopy(std::move(copy), end.x(), end.y(), [](EditorState& s) {
                return AddTrackSegment(s.document.board, s.editing);
            });
            expectPicture(placed, "track added");
            pointAt(end.x() + 13, end.y() + 7);
            expectPicture(placed, "the rubber line from the track's end");
            from = end;
        }
        const QImage last = picture();
        clickAt(from.x(), from.y(), Qt::RightButton);
        leaveOverBackground();
        expectPictureUnchanged(last, "chain ended");
    }
}

// Every placing press draws into a picture that holds no decoration: what it leaves is the
// entry the placing routine reports, drawn on a copy of the editor where no decoration was
// ever shown. The fill
// is seeded inside a closed square that the cross-hair crosses; the component lands under its
// ghost.
TEST_F(OverlayTest, PlacingAtThePointerDrawsIntoThePictureAloneAndTheFillSeesNoDecoration) {
    clickTool(windowControls(*form).trackButton);
    for (const QPoint& corner : {QPoint(250, 150), QPoint(350, 150), QPoint(350, 250), QPoint(250, 250),
                                 QPoint(250, 150)}) {
        clickAt(corner.x(), corner.y());
    }
    clickAt(250, 150, Qt::RightButton);

    using Place = std::optional<EntryChange> (*)(EditorState&);
    struct Case {
        SpeedButton* tool;
        Place place;
        QPoint at;
    };
    const Case cases[] = {
        {windowControls(*form).padButton,
         [](EditorState& s) { return PlacePad(s.document.board, s.editing); },
         {120, 120}},
        {windowControls(*form).viaButton,
         [](EditorState& s) { return PlaceVia(s.document.board, s.editing); },
         {150, 300}},
        {windowControls(*form).textButton,
         [](EditorState& s) { return PlaceText(s.document.board, s.editing); },
         {400, 80}},
        {windowControls(*form).componentButton,
         [](EditorState& s) { return PlaceComponent(s.document.board, s.editing, s.components); },
         {420, 260}},
        {windowControls(*form).fillButton,
         [](EditorState& s) { return PlaceFill(s.document.board, s.editing); },
         {300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool->objectName().toStdString());
        clickTool(c.tool);
        pointAt(c.at.x() - 20, c.at.y() + 10);
        pointAt(c.at.x(), c.at.y());
        std::unique_ptr<EditorState> copy = copyOfEditor();
        clickAt(c.at.x(), c.at.y());
        const QImage placed = placedOnCopy(std::move(copy), c.at.x(), c.at.y(), c.place);
        expectPicture(placed, "placed");
        pointAt(c.at.x() + 30, c.at.y() + 20);
        leaveOverBackground();
        expectPicture(placed, "moved on and away");
    }
}

// Case 6: a keyboard command hides nothing and parks nothing; a press without a move acts at
// the pointer, in board units of the view in force.
TEST_F(OverlayTest, APressAfterAKeyboardCommandActsWhereThePointerIs) {
    clickTool(windowControls(*form).padButton);
    pointAt(200, 200);
    QTest::keyClick(form.get(), Qt::Key_F6);  // zoom 2: the pointer is over board (100, 100)
    EXPECT_EQ(state().view.zoom, 2);
    expectFreshScreen("after F6");
    QTest::mousePress(windowControls(*form).workSpaceArea, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseRelease(windowControls(*form).workSpaceArea, Qt::LeftButton, {}, QPoint(200, 200));
    expectScreenTrue("pad placed");

    clickTool(windowControls(*form).trackButton);
    pointAt(300, 200);
    QTest::keyClick(form.get(), Qt::Key_F4);  // zoom 1: the pointer is over board (300, 200)
    QTest::mousePress(windowControls(*form).workSpaceArea, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseRelease(windowControls(*form).workSpaceArea, Qt::LeftButton, {}, QPoint(300, 200));
    pointAt(400, 200);
    QTest::keyClick(form.get(), Qt::Key_F7);
    QTest::mousePress(windowControls(*form).workSpaceArea, Qt::LeftButton, {}, QPoint(400, 200));
    QTest::mouseRelease(windowControls(*form).workSpaceArea, Qt::LeftButton, {}, QPoint(400, 200));
    clickAt(400, 200, Qt::RightButton);
    expectScreenTrue("track added");

    // A Move press right after a keyboard command moves the selection to the pointer.
    clickTool(windowControls(*form).selectButton);
    dragThrough({{90, 90}, {110, 110}});  // the pad
    ASSERT_TRUE(state().document.board.isSelected(ObjectKind::Pad, 1));
    clickTool(windowControls(*form).moveButton);
    pointAt(150, 250);
    QTest::keyClick(form.get(), Qt::Key_F7);
    QTest::mousePress(windowControls(*form).workSpaceArea, Qt::LeftButton, {}, QPoint(150, 250));
    QTest::mouseRelease(windowControls(*form).workSpaceArea, Qt::LeftButton, {}, QPoint(150, 250));
    expectFreshScreen("moved");

    const std::unique_ptr<BoardModel> saved = savedBoard();
    ASSERT_EQ(saved->padCount, 1);
    // Selected from (90, 90); moved so that that corner lands on the pointer.
    EXPECT_EQ((std::array{saved->pads[1].x, saved->pads[1].y}), (std::array<int16_t, 2>{160, 260}));
    ASSERT_EQ(saved->trackCount, 1);
    const TrackSegment& t = saved->tracks[1];
    EXPECT_EQ((std::array{t.x1, t.y1, t.x2, t.y2}), (std::array<int16_t, 4>{300, 200, 400, 200}));
}

// Case 7: zooming and scrolling in the middle of a chain keep its board point.
TEST_F(OverlayTest, ZoomAndScrollKeepATrackChainOnItsBoardPoint) {
    clickTool(windowControls(*form).trackButton);
    clickAt(100, 60);  // board (100, 60)
    QTest::keyClick(form.get(), Qt::Key_F6);  // zoom 2: board (100, 60) is pixel (200, 120)
    pointAt(300, 120);
    expectFreshScreen("rubber line at zoom 2");
    clickAt(300, 120);  // board (150, 60)
    windowControls(*form).horizontalScrollBar->setValue(1);  // 320 pixels to the left
    pointAt(100, 200);
    expectFreshScreen("rubber line after the scroll");
    clickAt(100, 200);  // board (50 + 160, 100)
    clickAt(100, 200, Qt::RightButton);
    expectScreenTrue("chain ended");

    const std::unique_ptr<BoardModel> saved = savedBoard();
    ASSERT_EQ(saved->trackCount, 2);
    const TrackSegment& a = saved->tracks[1];
    const TrackSegment& b = saved->tracks[2];
    EXPECT_EQ((std::array{a.x1, a.y1, a.x2, a.y2}), (std::array<int16_t, 4>{100, 60, 150, 60}));
    EXPECT_EQ((std::array{b.x1, b.y1, b.x2, b.y2}), (std::array<int16_t, 4>{150, 60, 210, 100}));
}

// Case 8: only the buttons whose double-click opens a dialog treat a double-click as one.
TEST_F(OverlayTest, TwoQuickClicksOnACommandButtonAreTwoClicks) {
    leaveOverBackground();
    QTest::mouseDClick(windowControls(*form).zoomInButton, Qt::LeftButton);
    EXPECT_EQ(state().view.zoom, 3);
    QTest::mouseDClick(windowControls(*form).zoomOutButton, Qt::LeftButton);
    EXPECT_EQ(state().view.zoom, 1);
    // Copy twice quickly: down and up again, the tool back where it was.
    clickTool(windowControls(*form).padButton);
    QTest::mouseDClick(windowControls(*form).copyButton, Qt::LeftButton);
    EXPECT_FALSE(windowControls(*form).copyButton->isChecked());
    EXPECT_EQ(tool(), Tool::Pad);
    // A tool whose double-click opens its dialog still does.
    whenModal([](QDialog& dialog) { dialog.reject(); });
    doubleClickTool(windowControls(*form).trackButton);
    EXPECT_EQ(tool(), Tool::Track);
}

// Case 8 for every button of the window: a double-click is two clicks on each, but for the six
// whose double-click opens a dialog, where it is one click and the dialog's signal. What the
// buttons do is taken off them, so that only the presses are counted.
TEST_F(OverlayTest, OnlyTheSixDialogButtonsTakeADoubleClickAsOne) {
    MainWindow& f = *form;
    const std::vector<SpeedButton*> dialogButtons = {
        windowControls(f).selectButton,    windowControls(f).textButton,
        windowControls(f).componentButton, windowControls(f).trackButton,
        windowControls(f).padButton,       windowControls(f).viaButton};
    const std::vector<SpeedButton*> others = {
        windowControls(f).fillButton,    windowControls(f).boardSizeButton,
        windowControls(f).cutButton,     windowControls(f).copyButton,
        windowControls(f).moveButton,    windowControls(f).newButton,
        windowControls(f).openButton,    windowControls(f).saveButton,
        windowControls(f).printButton,   windowControls(f).zoomInButton,
        windowControls(f).zoomOutButton, windowControls(f).undoButton,
        windowControls(f).redoButton};
    leaveOverBackground();
    for (SpeedButton* button : f.findChildren<SpeedButton*>()) {
        QObject::disconnect(button, nullptr, &f, nullptr);
        button->setEnabled(true);
        const bool listed = std::count(dialogButtons.begin(), dialogButtons.end(), button) +
                                std::count(others.begin(), others.end(), button) == 1;
        EXPECT_TRUE(listed) << button->objectName().toStdString() << " is in one list";
    }
    for (SpeedButton* button : others) {
        SCOPED_TRACE(button->objectName().toStdString());
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QSignalSpy dialog(button, &SpeedButton::doubleClicked);
        QTest::mouseDClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks.count(), 2);
        EXPECT_EQ(dialog.count(), 0);
    }
    for (SpeedButton* button : dialogButtons) {
        SCOPED_TRACE(button->objectName().toStdString());
        button->setChecked(false);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QSignalSpy dialog(button, &SpeedButton::doubleClicked);
        QTest::mouseDClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks.count(), 1);
        EXPECT_EQ(dialog.count(), 1);
    }
}

// Case 9: Copy over Move keeps the tool from before either; a Copy press starts no rectangle.
TEST_F(OverlayTest, CopyOverMoveAndRepeatedCopiesActAsTheUserMeant) {
    placeAndSelectPad();

    clickTool(windowControls(*form).padButton);
    clickTool(windowControls(*form).moveButton);
    clickTool(windowControls(*form).copyButton);
    EXPECT_FALSE(windowControls(*form).moveButton->isChecked());
    EXPECT_EQ(edit().savedTool, Tool::Pad);
    clickAt(200, 100);  // a copy at (210, 110), and a pad at the pointer, in the Pad tool
    EXPECT_EQ(tool(), Tool::Pad);
    EXPECT_FALSE(windowControls(*form).copyButton->isChecked());
    clickTool(windowControls(*form).copyButton);
    clickTool(windowControls(*form).moveButton);  // Move over Copy, the same way
    EXPECT_FALSE(windowControls(*form).copyButton->isChecked());
    clickTool(windowControls(*form).moveButton);
    EXPECT_EQ(tool(), Tool::Pad);
    expectScreenTrue("after the block buttons");

    // Two Copy presses from the Select tool: both copy the selection.
    clickTool(windowControls(*form).selectButton);
    clickTool(windowControls(*form).copyButton);
    clickAt(300, 200);
    EXPECT_FALSE(edit().rectangleDrag);
    EXPECT_EQ(tool(), Tool::Select);
    clickTool(windowControls(*form).copyButton);
    clickAt(400, 200);
    expectFreshScreen("after two copies");

    const std::unique_ptr<BoardModel> saved = savedBoard();
    ASSERT_EQ(saved->padCount, 5);
    const std::array<std::array<int16_t, 2>, 5> at = {{{100, 100}, {210, 110}, {200, 100}, {310, 210}, {410, 210}}};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ((std::array{saved->pads[i].x, saved->pads[i].y}), at[size_t(i - 1)]) << i;
    }
}

}  // namespace
}  // namespace veltrona
