// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "platform/ui/SpeedButton.h"
#include "selection/Selection.h"
#include "selection/SelectionFilterDialog.h"
#include "ui/settings/ModalDialogTestSupport.h"
#include "workspace/Renderer.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

// Exercises the dialog that a double-click on the main window's Select button opens: its layout,
// what OK and Cancel do to the selection filter, and how rectangle selection then obeys that
// filter. A test calls startForm and hands openSelectOptions a script, which works the widgets
// while the dialog is up; the results are read afterwards from the main window's own state(). The
// stored filter outlives each dialog, so successive openings within one test build on each other.
// The last test uses the same fixture for the Cut button and opens no dialog.
class SelectOptionsTest : public testing::MainWindowFixture {
protected:
    /// Double-clicks the Select button and runs `script` on the dialog it opens.
    void openSelectOptions(const std::function<void(SelectionFilterDialog&)>& script) {
        bool seen = false;
        // The answer has to be registered before the double-click, because the dialog must open
        // and be answered within that call: seen is checked right after it.
        testing::answerNextModal(
            [&](QDialog& dialog) {
                auto* window = qobject_cast<SelectionFilterDialog*>(&dialog);
                // A fatal assertion returns only from the function it stands in. Here that skips
                // the script, while the test that called openSelectOptions carries on; the same
                // holds for the check of seen below.
                ASSERT_NE(window, nullptr);
                script(*window);
            },
            &seen);
        QTest::mouseDClick(windowControls(*form).selectButton, Qt::LeftButton);
        ASSERT_TRUE(seen) << "no dialog opened";
    }
    // The result has the layout of filter.take, so both can be compared with the same literal:
    // {true, true, false, true, true, true} means that Track alone is off.
    static std::array<bool, kObjectKindCount> ticks(const SelectionFilterDialog& w) {
        // In ObjectKind order: Text, Component, Track, Pad, Via, Fill.
        return {w.textsCheck->isChecked(), w.componentsCheck->isChecked(), w.tracksCheck->isChecked(),
                w.padsCheck->isChecked(),  w.viasCheck->isChecked(),  w.fillsCheck->isChecked()};
    }
};

TEST_F(SelectOptionsTest, ADoubleClickOnSelectOpensTheDialogAsDesigned) {
    startForm();
    openSelectOptions([&](SelectionFilterDialog& w) {
        EXPECT_EQ(w.windowTitle(), "Select options");
        EXPECT_EQ(w.size(), QSize(216, 153));
        EXPECT_EQ(w.minimumSize(), w.maximumSize());  // a fixed dialog frame
        EXPECT_TRUE(w.isModal());
        EXPECT_EQ(w.parentWidget(), form.get());
        const QRect screen = w.screen()->availableGeometry();
        // QRect::center() rounds to whole pixels, so a centred window may be one pixel off.
        EXPECT_LE(std::abs(w.geometry().center().x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(w.geometry().center().y() - screen.center().y()), 1);
        struct Box {
            const char* name;
            const char* caption;
        };
        for (const Box& b :
             {Box{"TextBox", "Text"}, Box{"CompBox", "Component"}, Box{"TrackBox", "Track"},
              Box{"PadBox", "Pad"}, Box{"ViaBox", "Via"}, Box{"FillBox", "Fill"}}) {
            auto* box = w.findChild<QCheckBox*>(b.name);
            ASSERT_NE(box, nullptr) << b.name;
            EXPECT_EQ(box->text(), b.caption);
            EXPECT_TRUE(box->isChecked()) << b.name;  // the whole filter is on at start-up
            EXPECT_TRUE(w.rect().contains(box->geometry())) << b.name;
        }
        EXPECT_EQ(w.findChild<QPushButton*>("okButton")->text(), "OK");
        EXPECT_EQ(w.findChild<QPushButton*>("cancelButton")->text(), "Cancel");
    });
}

TEST_F(SelectOptionsTest, CancelKeepsTheFilterAndOkStoresTheTicks) {
    startForm();
    // Cancel after unticking Track and Via: nothing changes.
    openSelectOptions([&](SelectionFilterDialog& w) {
        // The click goes near the left edge, where the indicator is. A check box reacts only on
        // its indicator and caption, so the centre of a wide one could miss.
        QTest::mouseClick(w.tracksCheck, Qt::LeftButton, {}, QPoint(5, w.tracksCheck->height() / 2));
        QTest::mouseClick(w.viasCheck, Qt::LeftButton, {}, QPoint(5, w.viasCheck->height() / 2));
        // Shows that the click took effect; otherwise the filter would be unchanged after Cancel
        // for the wrong reason.
        ASSERT_FALSE(w.tracksCheck->isChecked());
        QTest::mouseClick(w.cancelButton, Qt::LeftButton);
    });
    EXPECT_EQ(state().selection.filter.take, (std::array<bool, 6>{true, true, true, true, true, true}));

    // The next opening shows the filter in force; untick Track and OK.
    openSelectOptions([&](SelectionFilterDialog& w) {
        EXPECT_EQ(ticks(w), (std::array<bool, 6>{true, true, true, true, true, true}));
        QTest::mouseClick(w.tracksCheck, Qt::LeftButton, {}, QPoint(5, w.tracksCheck->height() / 2));
        QTest::mouseClick(w.okButton, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(state().selection.filter.take,
              (std::array<bool, 6>{true, true, false, true, true, true}));

    // ... and the opening after shows it; Cancel keeps it.
    openSelectOptions([&](SelectionFilterDialog& w) {
        EXPECT_EQ(ticks(w), (std::array<bool, 6>{true, true, false, true, true, true}));
        QTest::mouseClick(w.componentsCheck, Qt::LeftButton, {}, QPoint(5, w.componentsCheck->height() / 2));
        QTest::mouseClick(w.cancelButton, Qt::LeftButton);
    });
    EXPECT_EQ(state().selection.filter.take,
              (std::array<bool, 6>{true, true, false, true, true, true}));

    // The stored filter is the one the rectangle selection uses.
    BoardModel& board = state().document.board;
    // Board items are counted from 1: the count is raised first and then used as the index, so the
    // first track is number 1, as in isSelected below.
    board.tracks[++board.trackCount] = TrackSegment{10, 10, 20, 20, 1};
    board.pads[++board.padCount] = BoardPad{15, 15, 3};
    // The track from (10, 10) to (20, 20) and the pad at (15, 15) both lie inside the rectangle
    // from 0 to 100, so only the filter, with Track off, can make their results differ.
    DrawBoardChange(state().workSpaceDrawing(),
                    SelectInRectangle(state().document.board, state().selection, state().view, 0, 0, 100, 100));
    EXPECT_FALSE(board.isSelected(ObjectKind::Track, 1));
    EXPECT_TRUE(board.isSelected(ObjectKind::Pad, 1));
}

TEST_F(SelectOptionsTest, TheCutButtonDeletesTheSelectionAndRedraws) {
    startForm();
    BoardModel& board = state().document.board;
    // The pads get x = 50, 100 and 150, all at y = 50.
    for (int16_t k = 1; k <= 3; ++k) board.pads[++board.padCount] = BoardPad{int16_t(k * 50), 50, 4};
    board.isSelected(ObjectKind::Pad, 2) = true;
    RedrawWorkSpace(state().workSpaceDrawing());
    // The pixel lies one step off the centre of pad 2. Seeing the selection colour here first
    // gives the later check for the board colour its meaning: the pad was drawn and is now gone.
    ASSERT_EQ(workSpacePixel(101, 51), ColorFromRgb(ResolveColor(state().settings.colors.selectionColor)));

    QTest::mouseClick(windowControls(*form).cutButton, Qt::LeftButton);
    ASSERT_EQ(board.padCount, 2);
    EXPECT_EQ(board.pads[1].x, 50);
    // The former pad 3 has moved down to index 2, so the remaining pads stay contiguous from 1.
    EXPECT_EQ(board.pads[2].x, 150);
    EXPECT_EQ(workSpacePixel(101, 51), ColorFromRgb(ResolveColor(state().settings.colors.boardColor)));
    EXPECT_EQ(workSpacePixel(151, 51), ColorFromRgb(ResolveColor(state().settings.colors.padColor)));
    EXPECT_EQ(state().editing.pointer.tool, Tool::Select);  // Cut is no tool
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

}  // namespace
}  // namespace veltrona
