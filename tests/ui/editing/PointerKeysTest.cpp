// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer tools' keys on the real main window: Escape ends a chain or a drag and returns to
// the Select tool; R, X and Y turn and mirror the component being placed, its ghost following
// at once, and the component placed is the one the ghost showed.
#include <QFile>
#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "model/BoardFile.h"
#include "ui/editing/EditingWindow.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using testing::EditingWindowTest;

class PointerKeysTest : public EditingWindowTest {
protected:
    void key(Qt::Key k) { QTest::keyClick(form.get(), k); }
    void expectSelectTool() {
        EXPECT_EQ(tool(), Tool::Select);
        EXPECT_TRUE(windowControls(*form).selectButton->isChecked());
        for (SpeedButton* b : {windowControls(*form).moveButton, windowControls(*form).copyButton,
                               windowControls(*form).boardSizeButton}) {
            EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
        }
        EXPECT_FALSE(edit().trackInProgress);
        EXPECT_FALSE(edit().rectangleDrag);
    }

    /// The work-space pixels where `shown` differs from the picture, but for the cross-hair's
    /// row and column through the pointer: what the ghost inverts.
    std::set<std::pair<int, int>> ghostPixels(const QImage& shown) { return differing(shown, picture()); }
    static QRect bounds(const std::set<std::pair<int, int>>& pixels) {
        QRect box;
        for (const auto& [x, y] : pixels) box |= QRect(x, y, 1, 1);
        return box;
    }
    /// The same between two pictures.
    std::set<std::pair<int, int>> differing(const QImage& a, const QImage& b) {
        std::set<std::pair<int, int>> pixels;
        const QRect ws = state().surface.layout.workSpace;
        const QPoint cross = ws.topLeft() + QPoint(edit().pointerPixel.x, edit().pointerPixel.y);
        for (int y = ws.top(); y <= ws.bottom(); ++y) {
            for (int x = ws.left(); x <= ws.right(); ++x) {
                if (x == cross.x() || y == cross.y()) continue;
                if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) pixels.insert({x, y});
            }
        }
        return pixels;
    }
};

// Escape from every situation the pointer can be in: the chain or the drag ends, nothing on
// the board changes, the Select tool is back and the next press acts as Select.
TEST_F(PointerKeysTest, EscapeEndsAChainOrADragAndReturnsToSelect) {
    clickTool(windowControls(*form).padButton);
    clickAt(200, 150);
    const BoardRect boardRect = state().document.board.boardRect;
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool held;  ///< The left button is still down when Escape comes.
    };
    const Case cases[] = {
        {"a track chain",
         [&] {
             clickTool(windowControls(*form).trackButton);
             clickAt(100, 100);
             moveTo(300, 250);
         },
         false},
        {"a Select drag",
         [&] {
             clickTool(windowControls(*form).selectButton);
             pressAt(150, 100);
             moveTo(260, 200);
         },
         true},
        {"a Board Size drag",
         [&] {
             clickTool(windowControls(*form).boardSizeButton);
             pressAt(40, 40);
             moveTo(400, 300);
         },
         true},
        {"the Move mode from Pad",
         [&] {
             clickTool(windowControls(*form).padButton);
             clickTool(windowControls(*form).moveButton);
             moveTo(300, 200);
         },
         false},
        {"the Copy mode from Track",
         [&] {
             clickTool(windowControls(*form).trackButton);
             clickTool(windowControls(*form).copyButton);
             moveTo(300, 200);
         },
         false},
        {"the Component tool",
         [&] {
             clickTool(windowControls(*form).componentButton);
             moveTo(350, 220);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        const QByteArray board = savedBytes();
        key(Qt::Key_Escape);
        expectSelectTool();
        expectScreenTrue("after Escape");
        if (c.held) {
            moveTo(300, 260);
            releaseAt(300, 260);
        }
        moveTo(320, 270);
        expectScreenTrue("moved on");
        EXPECT_EQ(savedBytes(), board);
        EXPECT_EQ(state().document.board.boardRect, boardRect);
        EXPECT_FALSE(state().document.board.isSelected(ObjectKind::Pad, 1));
        // The next press is a Select press: it starts a rectangle and places nothing.
        pressAt(320, 270);
        EXPECT_TRUE(edit().rectangleDrag);
        releaseAt(320, 270);
        EXPECT_EQ(savedBytes(), board);
        expectSelectTool();
    }
}

// R, X and Y while placing: the ghost changes at once, without a move, and the component the
// next press places is stored in the orientation the ghost showed and drawn on its pixels.
TEST_F(PointerKeysTest, TurnAndMirrorKeysStoreTheOrientationTheGhostShowed) {
    struct Case {
        const char* keys;
        ShapeOrientation stored;
        bool looksOtherwise;  ///< "DIP 8" is its own mirror image top to bottom.
    };
    // "DIP 8": pads at (0, 0) and (30, 0), a rectangle from (-10, -10) to (40, 10), the
    // reference point on the first pad.
    const Case cases[] = {
        {"R", {1, -1, true}, true},     {"RR", {-1, -1, false}, true}, {"RRR", {-1, 1, true}, true},
        {"RRRR", {1, 1, false}, false}, {"X", {-1, 1, false}, true},   {"Y", {1, -1, false}, false},
        {"XY", {-1, -1, false}, true},  {"RX", {1, 1, true}, true},    {"RY", {-1, -1, true}, true},
        {"XR", {-1, -1, true}, true},
    };
    // Outlines in a colour of their own: in the default one, the grid's, the dots they cover
    // would not change.
    state().settings.colors.componentColor = 0x0000FF00;
    int placed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        windowControls(*form).newAction->trigger();
        placed = 0;
        clickTool(windowControls(*form).componentButton);
        // Each case starts from the component as the picker left it.
        state().components.current.orientation = {};
        moveTo(250, 180);
        const QImage before = picture();
        const auto unturned = ghostPixels(testing::grabbedSurface(*form));
        ASSERT_FALSE(unturned.empty());
        for (const char* k = c.keys; *k != '\0'; ++k) {
            key(*k == 'R' ? Qt::Key_R : *k == 'X' ? Qt::Key_X : Qt::Key_Y);
        }
        EXPECT_EQ(state().components.current.orientation, c.stored);
        expectScreenTrue("the ghost at once");
        const auto ghost = ghostPixels(testing::grabbedSurface(*form));
        EXPECT_EQ(ghost != unturned, c.looksOtherwise) << "the ghost followed the keys";

        pressAt(250, 180);
        releaseAt(250, 180);
        ++placed;
        ASSERT_EQ(state().document.board.compCount, placed);
        // The ghost is the outline of what is placed: the placed pads are filled discs.
        const auto drawn = differing(picture(), before);
        EXPECT_TRUE(std::includes(drawn.begin(), drawn.end(), ghost.begin(), ghost.end()))
            << "the placed component covers every pixel of the ghost";
        EXPECT_EQ(bounds(drawn), bounds(ghost));

        const QString path = dir.file("turned.trx");
        SaveBoardFile(state().document.board, path);
        BoardModel saved;
        LoadBoardFile(saved, path);
        ASSERT_EQ(saved.compCount, 1);
        EXPECT_EQ(saved.comps[1].orientation(), c.stored);
    }
}

TEST_F(PointerKeysTest, TurnAndMirrorKeysChangeNothingInTheOtherTools) {
    for (SpeedButton* button :
         {windowControls(*form).selectButton, windowControls(*form).padButton,
          windowControls(*form).trackButton, windowControls(*form).moveButton}) {
        SCOPED_TRACE(button->objectName().toStdString());
        clickTool(button);
        moveTo(250, 180);
        for (Qt::Key k : {Qt::Key_R, Qt::Key_X, Qt::Key_Y}) key(k);
        EXPECT_EQ(state().components.current.orientation, ShapeOrientation{});
        if (button == windowControls(*form).moveButton) clickTool(windowControls(*form).moveButton);
    }
}

}  // namespace
}  // namespace veltrona
