// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "app/BoardInfoDialog.h"
#include "ui/settings/ModalDialogTestSupport.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

// Checks the board information window from its arithmetic up to what the user sees. Two table
// tests cover the rounding division and the caption built from two corners and a resolution. The
// fixture tests then open the window through its menu action and read its labels, first for the
// start-up board, then after changing the board and print settings held in the form's state. Those
// changes are made before the window is opened.
TEST(DivRoundHalfDownTest, RoundsToTheNearestAndAnExactHalfDown) {
    struct Case {
        int32_t numerator, denominator, expected;
    };
    // The ties 3600 / 96 = 37.5 and 150 / 100 = 1.5 expect 37 and 1, which rules out rounding half
    // to even as well as half up. The 163800 case needs more than 16 bits to pass through
    // unchanged.
    const Case cases[] = {
        {0, 96, 0},      {1100, 96, 11},  // 11.46
        {700, 96, 7},                     // 7.29
        {1200, 96, 12},                   // 12.5 exactly: down
        {1201, 96, 13},                   // 12.51
        {3600, 96, 37},                   // 37.5 exactly: down
        {6000, 96, 62},                   // 62.5 exactly: down
        {2500, 100, 25}, {50, 100, 0},    // 0.5: down
        {51, 100, 1},    {149, 100, 1},  {150, 100, 1}, {151, 100, 2}, {163800, 1, 163800},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DivRoundHalfDown(c.numerator, c.denominator), c.expected)
            << c.numerator << " / " << c.denominator;
    }
}

TEST(BoardSizeCaptionTest, CentimetresOfBothSides) {
    struct Case {
        // Corners are signed 16-bit, but a side can be up to 65535 units long, so the difference
        // has to be taken as unsigned 16-bit: 50 - 100 wraps to 65486.
        int16_t x1, y1, x2, y2;
        uint16_t ppi;
        const char* caption;
    };
    // A unit is a thousandth of an inch, and the length is scaled by 100 / ppi. In the first case
    // 450 - 1 = 449 units are 11.40 cm, times 100 / 96 gives 11.88, shown as 12; 299 units give
    // 7.91, shown as 8. A resolution of 0 has to yield the text instead of a division.
    const Case cases[] = {
        {1, 1, 450, 300, 96, "12x8 cm"},       // 449 and 299 units: 11.40 and 7.59 cm at 100
        {0, 0, 39, 80, 96, "1x2 cm"},          // 39 units are 0.99 cm, scaled 1.03
        {0, 0, 1000, 400, 100, "25x10 cm"},    // 25.4 and 10.16 cm
        {0, 0, 2500, 3, 100, "63x0 cm"},       // 63.5 cm exactly rounds down; 0.076 cm
        {0, 0, 2520, 0, 96, "67x0 cm"},        // 64.008 cm * 100 / 96 = 66.675
        {100, 0, 50, 40, 96, "1733x1 cm"},     // x2 < x1: 65486 units as unsigned
        {0, 0, -1, 0, 96, "1734x0 cm"},        // the widest: 65535 units = 1664.59 cm
        {0, 0, 32767, 0, 65535, "1x0 cm"},     // 832.28 cm * 100 / 65535 = 1.27
        {1, 1, 450, 300, 0, "not computable at 0 pixels/inch"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardSizeCaption(c.x1, c.y1, c.x2, c.y2, c.ppi), QString::fromLatin1(c.caption));
    }
}

class InfoCommandTest : public testing::MainWindowFixture {
protected:
    /// Chooses "Info..." and runs `script` on the window it opens; then clicks its OK.
    void openInfo(const std::function<void(BoardInfoDialog&)>& script) {
        bool seen = false;
        // Registered before the action is triggered, since the script has to be waiting when the
        // window opens. The callback captures locals by reference, which works because they live
        // until openInfo returns.
        testing::answerNextModal(
            [&](QDialog& dialog) {
                auto* window = qobject_cast<BoardInfoDialog*>(&dialog);
                ASSERT_NE(window, nullptr);
                // An ASSERT that fails in the script returns from the script only, so OK is still
                // clicked and the window does not stay open.
                script(*window);
                QTest::mouseClick(window->okButton, Qt::LeftButton);
                EXPECT_FALSE(window->isVisible());
            },
            &seen);
        windowControls(*form).infoAction->trigger();
        // This ends openInfo alone; the test that called it carries on with its next statement.
        ASSERT_TRUE(seen) << "no window opened";
    }
    // The texts in the order texts, components, tracks, pads, vias, fills, which the expected
    // lists must follow. Being static, it can be called from the scripts' lambdas, which capture
    // nothing.
    static QStringList counts(const BoardInfoDialog& w) {
        return {w.textsValue->text(), w.componentsValue->text(), w.tracksValue->text(),
                w.padsValue->text(),  w.viasValue->text(),       w.fillsValue->text()};
    }
};

TEST_F(InfoCommandTest, TheWindowAsDesignedForTheStartUpBoard) {
    startForm();
    openInfo([](BoardInfoDialog& w) {
        EXPECT_EQ(w.windowTitle(), "Info");
        EXPECT_EQ(w.size(), QSize(229, 200));
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        EXPECT_EQ(w.minimumSize(), w.maximumSize());
        struct Label {
            const char* name;
            const char* caption;
            QRect place;
        };
        // The designed right edges lie between 91 and 97, left of the values' column at 104.
        const Label labels[] = {
            {"textsLabel", "Texts:", {56, 16, 40, 16}},
            {"componentsLabel", "Components:", {12, 32, 85, 16}},
            {"tracksLabel", "Tracks:", {50, 48, 47, 16}},
            {"padsLabel", "Pads:", {60, 64, 37, 16}},
            {"viasLabel", "Vias:", {64, 80, 32, 16}},
            {"fillsLabel", "Fills:", {64, 96, 32, 16}},
            {"boardSizeLabel", "Board size:", {16, 136, 75, 16}},
        };
        for (const Label& l : labels) {
            auto* label = w.findChild<QLabel*>(l.name);
            ASSERT_NE(label, nullptr) << l.name;
            EXPECT_EQ(label->text(), l.caption);
            // At its designed place, widened where its caption needs more.
            const QRect widened(l.place.topLeft(),
                                QSize(std::max(l.place.width(), label->sizeHint().width()),
                                      l.place.height()));
            EXPECT_EQ(label->geometry(), widened) << l.name;
        }
        // Each top equals that of the matching label above, so caption and value share a row. Only
        // the position is compared, not the size.
        const std::pair<const char*, int> values[] = {
            {"textsValue", 16}, {"componentsValue", 32}, {"tracksValue", 48}, {"padsValue", 64},
            {"viasValue", 80},  {"fillsValue", 96},      {"boardSizeValue", 136}};
        for (const auto& [name, top] : values) {
            auto* label = w.findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(label->pos(), QPoint(104, top)) << name;
        }
        EXPECT_EQ(w.okButton->geometry(), QRect(72, 160, 89, 33));
        EXPECT_EQ(w.okButton->text(), "OK");
        EXPECT_EQ(counts(w), (QStringList{"0", "0", "0", "0", "0", "0"}));
        EXPECT_EQ(w.boardSizeValue->text(), "12x8 cm");
    });
}

TEST_F(InfoCommandTest, ShowsTheCountsAndSizeOfTheMoment) {
    startForm();
    // A reference into the form's own state, so the assignments below are what the window reads
    // when it opens.
    BoardModel& board = state().document.board;
    board.textCount = 25;
    board.compCount = 200;
    board.trackCount = 600;
    board.padCount = 3;
    board.viaCount = 1;
    board.fillCount = 150;
    // At 100 pixels per inch no scaling remains: 1000 units are 25.4 cm, shown as 25, and 39 units
    // are 0.99 cm, shown as 1.
    board.boardRect = {0, 0, 1000, 39};
    state().settings.print.boardPpi = 100;
    openInfo([](BoardInfoDialog& w) {
        EXPECT_EQ(counts(w), (QStringList{"25", "200", "600", "3", "1", "150"}));
        EXPECT_EQ(w.boardSizeValue->text(), "25x1 cm");
    });
    board.padCount = 4;
    openInfo([](BoardInfoDialog& w) { EXPECT_EQ(w.padsValue->text(), "4"); });  // made anew
}

TEST_F(InfoCommandTest, AResolutionOfZeroStillShowsTheCountsAndSaysTheSizeCannotBeComputed) {
    startForm();
    state().document.board.padCount = 2;
    state().settings.print.boardPpi = 0;  // as Print setup or board.cfg may leave it
    openInfo([](BoardInfoDialog& w) {
        EXPECT_EQ(counts(w), (QStringList{"0", "0", "0", "2", "0", "0"}));
        EXPECT_EQ(w.boardSizeValue->text(), "not computable at 0 pixels/inch");
        // The whole note is shown, inside the window and above the OK button.
        EXPECT_LE(w.boardSizeValue->heightForWidth(w.boardSizeValue->width()), w.boardSizeValue->height());
        EXPECT_TRUE(w.rect().contains(w.boardSizeValue->geometry()));
        EXPECT_FALSE(w.boardSizeValue->geometry().intersects(w.okButton->geometry()));
        // The fills value is the lowest of the counts, so a note that grew upwards would run into
        // it first.
        EXPECT_FALSE(w.boardSizeValue->geometry().intersects(w.fillsValue->geometry()));
    });
    // The note inside the window is the only notice given; no message box comes with it.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

}  // namespace
}  // namespace veltrona
