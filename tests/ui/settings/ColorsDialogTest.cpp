// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

#include "settings/ColorsDialog.h"
#include "ui/settings/ModalDialogTestSupport.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

// Tests the colour window, first alone and then through the main window's colorsAction. A radio
// button chooses which colour of the set is edited, a click in the 4 by 4 grid changes that colour
// in a working copy, and OK alone copies the result to the caller's ColorSet. The window tests
// therefore compare workingColors() with the set passed in, while the command tests also probe
// work space pixels to see whether a redraw took place. Colour values hold red in the low byte and
// blue in the third, so 0x00800000 is navy.
Color drawnAs(Color color) {
    return ColorFromRgb(ResolveColor(color));
}

/// Clicks a radio button on its indicator, as the user does.
void clickRadio(QRadioButton* radio) {
    // A radio button reacts only on its indicator and caption. These are 113 pixels wide, so with
    // a short caption such as "Pad" a click in the middle could miss.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

// For cell 5, whose rectangle starts at (38, 34) and measures 38 by 34, this gives (56, 50),
// because QRect::center() rounds down here.
QPoint cellCentre(const ColorGrid& grid, int cell) {
    return grid.cellRect(cell).center();
}

void clickCell(ColorGrid* grid, int cell, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(grid, button, {}, cellCentre(*grid, cell));
}

TEST(CellOfColorTest, FindsTheCellOfAnEqualPaletteColourElseCellZero) {
    // This also requires the 16 palette entries to differ, since a colour can map to one cell
    // only.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(CellOfColor(GridPalette[static_cast<std::size_t>(i)]), i);
    struct Case {
        Color color;
        int cell;
    };
    // Cell 0 is both a real match and the fallback. If the top byte were ignored, 0x010000FF would
    // give cell 9, the cell of plain red; the last case shows that a true match still gets its own
    // cell.
    const Case cases[] = {
        {kButtonFaceColor, 0},  // a system colour
        {0x00808081, 0},        // close to grey, but not equal
        {0x010000FF, 0},        // red in the low 24 bits only: all 32 bits count
        {static_cast<Color>(0xFF0000FFu), 0},
        {0x0000FFFF, 11},
    };
    for (const Case& c : cases) EXPECT_EQ(CellOfColor(c.color), c.cell) << std::hex << c.color;
}

class ColorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<ColorsDialog>(colors, nullptr);
        window->show();
        // Lets the events caused by show() run before a test reads geometry or sends clicks.
        QApplication::processEvents();
    }
    // Declared before window and so destroyed after it, because the window writes the accepted
    // colours back into this object.
    ColorSet colors;
    std::unique_ptr<ColorsDialog> window;
};

TEST_F(ColorWindowTest, ControlsAtTheirDesignedPlaces) {
    ColorsDialog& w = *window;
    EXPECT_EQ(w.windowTitle(), "Colors");
    EXPECT_EQ(w.size(), QSize(302, 240));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.changeColorLabel->text(), "Change color to:");
    // At its designed place, widened where its caption needs more.
    EXPECT_EQ(w.changeColorLabel->geometry(), QRect(8, 16, std::max(105, w.changeColorLabel->sizeHint().width()), 16));
    struct Radio {
        const char* name;
        const char* caption;
        int top;
    };
    // The tops are 16 pixels apart but each button is 17 high, so neighbours share one row of
    // pixels. clickRadio aims at half the height and stays clear of that row.
    const Radio radios[] = {{"SelectRadio", "Selection", 40},
                            {"TextRadio", "Text", 56},
                            {"ComponentRadio", "Component", 72},
                            {"TrackRadio", "Track", 88},
                            {"PadRadio", "Pad", 104},
                            {"ViaRadio", "Via", 120},
                            {"FillRadio", "Fill", 136},
                            {"GridRadio", "Grid", 152},
                            {"BoardRadio", "Board", 168}};
    for (const Radio& r : radios) {
        auto* radio = w.findChild<QRadioButton*>(r.name);
        ASSERT_NE(radio, nullptr) << r.name;
        EXPECT_EQ(radio->text(), r.caption);
        EXPECT_EQ(radio->geometry(), QRect(8, r.top, 113, 17)) << r.name;
        // The string_view compares the characters; comparing the two const char pointers would
        // compare addresses.
        EXPECT_EQ(radio->isChecked(), std::string_view(r.name) == "SelectRadio") << r.name;
    }
    EXPECT_EQ(w.findChild<ColorGrid*>("colorGrid")->geometry(), QRect(144, 40, 152, 136));
    EXPECT_EQ(w.findChild<QPushButton*>("okButton")->geometry(), QRect(96, 200, 89, 33));
    EXPECT_EQ(w.findChild<QPushButton*>("okButton")->text(), "OK");
    EXPECT_EQ(w.findChild<QPushButton*>("cancelButton")->geometry(), QRect(200, 200, 89, 33));
    EXPECT_EQ(w.findChild<QPushButton*>("cancelButton")->text(), "Cancel");
    EXPECT_FALSE(w.colorsAccepted());
}

TEST_F(ColorWindowTest, EachRadioButtonMarksTheCellOfItsWorkingColour) {
    ColorsDialog& w = *window;
    EXPECT_EQ(w.colorGrid->markedCell(), 11);  // yellow Selection colour
    struct Case {
        QRadioButton* radio;
        int cell;
    };
    // Selection is checked at the start, so it comes last, when clicking it is a real change
    // again.
    const Case cases[] = {{w.trackRadio, 9}, {w.boardRadio, 0}, {w.componentRadio, 15},
                          {w.textRadio, 9},  {w.gridRadio, 15}, {w.padRadio, 9},
                          {w.viaRadio, 9},   {w.fillRadio, 9},  {w.selectionRadio, 11}};
    for (const Case& c : cases) {
        clickRadio(c.radio);
        // Pad, Via and Fill follow each other and all mark cell 9, so a click that missed would
        // not show in the marked cell.
        ASSERT_TRUE(c.radio->isChecked()) << c.radio->objectName().toStdString();
        EXPECT_EQ(w.colorGrid->markedCell(), c.cell) << c.radio->objectName().toStdString();
    }
    EXPECT_EQ(w.workingColors(), ColorSet{});  // checking a radio button changes no colour
}

// The default board colour is a system colour with no cell of its own, so cell 0 is marked only as
// a fallback. OK must store the working colour and not the colour of the marked cell, or the board
// would turn into GridPalette[0].
TEST_F(ColorWindowTest, BoardMarksCellZeroAndOkKeepsTheSystemColour) {
    clickRadio(window->boardRadio);
    EXPECT_EQ(window->colorGrid->markedCell(), 0);
    QTest::mouseClick(window->okButton, Qt::LeftButton);
    EXPECT_TRUE(window->colorsAccepted());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(colors.boardColor, kButtonFaceColor);
    EXPECT_EQ(colors, ColorSet{});
}

TEST_F(ColorWindowTest, PicksForTwoSlotsAreStoredTogetherByOk) {
    ColorsDialog& w = *window;
    clickRadio(w.trackRadio);
    clickCell(w.colorGrid, 12);
    EXPECT_EQ(w.colorGrid->markedCell(), 12);
    clickRadio(w.padRadio);
    EXPECT_EQ(w.colorGrid->markedCell(), 9);  // the Pad colour is still red
    clickCell(w.colorGrid, 10);
    EXPECT_EQ(colors, ColorSet{});  // nothing reaches the colours before OK
    // Going back to Track shows cell 12 again: a pick is kept per slot while another slot is
    // edited.
    clickRadio(w.trackRadio);
    EXPECT_EQ(w.colorGrid->markedCell(), 12);

    QTest::mouseClick(w.okButton, Qt::LeftButton);
    // Starts from the defaults, so the comparison also proves that the other slots were left
    // alone. Cell 12 is blue and cell 10 is green.
    ColorSet expected;
    expected.trackColor = 0x00FF0000;
    expected.padColor = 0x0000FF00;
    EXPECT_EQ(colors, expected);
}

TEST_F(ColorWindowTest, TheRightButtonDoesNothingAndDraggingWithTheLeftPicksEachCellReached) {
    ColorsDialog& w = *window;
    clickRadio(w.textRadio);
    clickCell(w.colorGrid, 3, Qt::RightButton);
    EXPECT_EQ(w.colorGrid->markedCell(), 9);
    EXPECT_EQ(w.workingColors().textColor, 0x000000FF);

    // Press on cell 0, drag over cells 1 and 5 with the left button held, release on 5.
    ColorGrid* grid = w.colorGrid;
    QTest::mousePress(grid, Qt::LeftButton, {}, cellCentre(*grid, 0));
    // The press itself picks the cell; no release is needed.
    EXPECT_EQ(w.workingColors().textColor, GridPalette[0]);
    for (int cell : {1, 5}) {
        const QPoint p = cellCentre(*grid, cell);
        // A move event names no button of its own and passes the held ones in the next argument.
        // That argument is what separates this drag from the hover further down.
        QMouseEvent move(QEvent::MouseMove, QPointF(p), grid->mapToGlobal(QPointF(p)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the result can be checked at once.
        QApplication::sendEvent(grid, &move);
        EXPECT_EQ(w.workingColors().textColor, GridPalette[static_cast<std::size_t>(cell)]);
        EXPECT_EQ(grid->markedCell(), cell);
    }
    QTest::mouseRelease(grid, Qt::LeftButton, {}, cellCentre(*grid, 5));
    // A move without the button held picks nothing.
    const QPoint p = cellCentre(*grid, 14);
    QMouseEvent hover(QEvent::MouseMove, QPointF(p), grid->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &hover);
    EXPECT_EQ(w.workingColors().textColor, GridPalette[5]);
    EXPECT_EQ(grid->markedCell(), 5);
}

TEST_F(ColorWindowTest, AColourOutsideThePaletteStaysUntilACellIsPicked) {
    colors.selectionColor = 0x00123456;
    colors.gridColor = 0x00123456;
    // The fixture's window was already built from the default colours, so a second one is needed
    // to start from the changed set.
    ColorsDialog w(colors, nullptr);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.colorGrid->markedCell(), 0);
    clickRadio(w.gridRadio);
    clickCell(w.colorGrid, 2);
    // Closes the window as accepted without a click on OK. The selection colour was never picked,
    // so it must come back as 0x00123456 although cell 0 was marked for it.
    w.accept();
    EXPECT_EQ(colors.selectionColor, 0x00123456);
    EXPECT_EQ(colors.gridColor, 0x00008000);
}

TEST_F(ColorWindowTest, TheCellsShowExactlyThePaletteColoursAndTheMarkedOneCarriesFg) {
    ColorsDialog& w = *window;
    clickCell(w.colorGrid, 7);
    EXPECT_EQ(w.workingColors().selectionColor, 0x00808080);
    clickRadio(w.textRadio);
    // The mark was in cell 7 for Selection and is now in cell 8 for Text, so the scan below also
    // shows that the old mark was wiped.
    clickCell(w.colorGrid, 8);
    EXPECT_EQ(w.workingColors().textColor, 0x00C0C0C0);

    const QImage image = w.colorGrid->grab().toImage();
    // Holds at a device pixel ratio of 1; at 2 the grabbed image would be 304 by 272 and the cell
    // coordinates would not match its pixels.
    ASSERT_EQ(image.size(), QSize(152, 136));
    for (int cell = 0; cell < 16; ++cell) {
        SCOPED_TRACE(cell);
        const QRect r = w.colorGrid->cellRect(cell);
        EXPECT_EQ(r.size(), QSize(38, 34));
        // Cells run row by row, four to a row: cell 6 is column 2 of row 1 and starts at (76, 34).
        EXPECT_EQ(r.topLeft(), QPoint(38 * (cell % 4), 34 * (cell / 4)));
        const Color expected = GridPalette[static_cast<std::size_t>(cell)];
        // The cell's corners show its colour; only the marked cell has other pixels (its mark).
        for (QPoint p : {r.topLeft() + QPoint(1, 1), r.bottomRight() - QPoint(1, 1)}) {
            EXPECT_EQ(ColorFromRgb(image.pixel(p)), expected);
        }
        int otherPixels = 0;
        // QRect's right and bottom are the last pixels inside it, so <= visits all 38 * 34 = 1292
        // pixels of the cell.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                otherPixels += ColorFromRgb(image.pixel(x, y)) != expected;
            }
        }
        if (cell == 8) {
            // The limit is loose because the number of pixels in the letters depends on the font.
            EXPECT_GT(otherPixels, 10);  // "FG" in the marked cell
        } else {
            EXPECT_EQ(otherPixels, 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The "Colors..." command of the main window

class ColorsCommandTest : public testing::MainWindowFixture {};

TEST_F(ColorsCommandTest, OkRedrawsTheWorkSpaceInTheNewColours) {
    startForm();
    ASSERT_EQ(workSpacePixel(10, 10), kWhite);  // a grid dot
    // Plants a stray pixel that a redraw paints over, which makes the redraw itself visible to the
    // test.
    state().surface.workSpace.setPixel(15, 15, 0x00123456);
    testing::answerNextModal([](QDialog& dialog) {
        // The cast is unchecked, so the next modal dialog to open has to be the ColorsDialog.
        auto& w = static_cast<ColorsDialog&>(dialog);
        EXPECT_EQ(w.colorGrid->markedCell(), 11);
        clickRadio(w.gridRadio);
        clickCell(w.colorGrid, 4);
        QTest::mouseClick(w.okButton, Qt::LeftButton);
    });
    windowControls(*form).colorsAction->trigger();
    EXPECT_EQ(state().settings.colors.gridColor, 0x00800000);
    EXPECT_EQ(workSpacePixel(10, 10), 0x00800000);  // navy dots
    EXPECT_EQ(workSpacePixel(20, 30), 0x00800000);
    // The board colour is still a system colour, so drawnAs turns it into the RGB value that a
    // pixel can hold.
    EXPECT_EQ(workSpacePixel(15, 15), drawnAs(state().settings.colors.boardColor));  // redrawn
}

TEST_F(ColorsCommandTest, CancelChangesNothingAndDoesNotRedraw) {
    startForm();
    state().surface.workSpace.setPixel(15, 15, 0x00123456);
    testing::answerNextModal([](QDialog& dialog) {
        auto& w = static_cast<ColorsDialog&>(dialog);
        clickRadio(w.gridRadio);
        clickCell(w.colorGrid, 4);
        clickRadio(w.boardRadio);
        // Two slots are changed before Cancel, so both working colours have to be dropped.
        clickCell(w.colorGrid, 1);
        QTest::mouseClick(w.cancelButton, Qt::LeftButton);
    });
    windowControls(*form).colorsAction->trigger();
    EXPECT_EQ(state().settings.colors, ColorSet{});
    EXPECT_EQ(workSpacePixel(10, 10), kWhite);
    // The planted pixel is still there, so nothing was redrawn.
    EXPECT_EQ(workSpacePixel(15, 15), 0x00123456);

    // Each opening starts again from the colours in force, with Selection checked.
    testing::answerNextModal([](QDialog& dialog) {
        auto& w = static_cast<ColorsDialog&>(dialog);
        EXPECT_TRUE(w.selectionRadio->isChecked());
        EXPECT_EQ(w.workingColors(), ColorSet{});
        dialog.close();  // the close box is Cancel too
    });
    windowControls(*form).colorsAction->trigger();
    EXPECT_EQ(workSpacePixel(15, 15), 0x00123456);
}

}  // namespace
}  // namespace veltrona
