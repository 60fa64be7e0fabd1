// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <functional>

#include "components/ComponentPickerDialog.h"
#include "core/components/ShapeDrawingTestSupport.h"
#include "workspace/Renderer.h"

namespace veltrona {
namespace {

using testing::PixelSet;
using testing::pixelsOf;
using testing::ShapeRecords;

// Drives the component picker dialog the way a user does and checks both what it paints and what
// it writes back. SetUp builds an editor state with a five-shape library, open() shows a dialog
// working on that state, and the helpers click entries, send keys and grab the preview as an
// image. The dialog changes the state's picked name as soon as an entry is picked, but the current
// component's name and orientation only on OK, so the tests compare the state before and after
// each way of closing. A test that needs other settings or a different orientation must set them
// before open().
class ComponentPickerDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        state = testing::makeDrawingState();
        state->settings.colors.padColor = RgbColor(0, 200, 0);
        // Listed out of alphabetical order on purpose.
        testing::readLibrary(state->components.library,
                             testing::libraryFile({
                                 {"ZETA", ShapeRecords().ellipse(-30, -20, 30, 20)},
                                 {"alpha", ShapeRecords().rectangle(-10, -10, 10, 10).fill(3, 5)},
                                 {"DIP 8", ShapeRecords().pad(0, 0, 3).pad(30, 0, 3)},
                                 {"LINE", ShapeRecords().line(0, 0, 20, 0)},
                                 {"Beta", ShapeRecords().pad(0, 0, 5)},
                             }));
        // Name and orientation both differ from a fresh component, so a test can tell "kept" from
        // "reset": Flip Y is in effect and the other two are not.
        state->components.current.name = "DIP 8";
        state->components.current.orientation = ShapeOrientation{1, -1, false};
        // A copy taken before a dialog exists, compared later to show that the library's shape is
        // not flipped or replaced. The pad count check below proves that the lookup found the real
        // shape and not an empty one.
        dip8 = state->components.library.shape("DIP 8");
        ASSERT_EQ(dip8.pads.count, 2);
    }

    // Shows the dialog without running a modal loop, so the test keeps control and can click and
    // grab while it is open. The dialog works on the fixture's own components, so `state` has to
    // outlive it.
    std::unique_ptr<ComponentPickerDialog> open() {
        auto dialog = std::make_unique<ComponentPickerDialog>(
            state->components, state->settings.colors, state->settings.display.componentWidth, nullptr);
        dialog->show();
        return dialog;
    }
    // A missing child is recorded as a failure but the null pointer is still returned, so a caller
    // that goes on to use it must expect that or assert first.
    template <typename W>
    static W* child(QWidget& dialog, const char* name) {
        W* w = dialog.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QListWidget* list(QWidget& d) { return child<QListWidget>(d, "componentList"); }
    static QCheckBox* box(QWidget& d, const char* name) { return child<QCheckBox>(d, name); }

    /// Picks a list entry with the pointer, as the user does.
    static void clickEntry(QWidget& dialog, const QString& text) {
        // The assertion on the number of matches leaves only this helper, not the calling test;
        // the test then runs on without a pick.
        QListWidget* l = list(dialog);
        const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // visualItemRect is in viewport coordinates, so the events go to the viewport and not to
        // the list itself. The release carries no held buttons, as a real one does once the only
        // button is up.
        const QPoint p = l->visualItemRect(found.front()).center();
        const QPoint g = l->viewport()->mapToGlobal(p);
        QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &release);
    }
    static void pressKey(QWidget* target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
    /// What the preview paint box shows on the screen.
    static QImage shownPreview(QWidget& dialog) {
        // RGB32 gives each pixel one plain format, so colours can be compared exactly whatever
        // format the grab came in.
        return child<QWidget>(dialog, "workSpaceArea")
            ->grab()
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The white grid the preview is expected to carry: every pixel whose x and y are both
    // multiples of 10, starting at 0. For the 393 x 201 preview that is x = 0 to 390 and y = 0 to
    // 200, or 40 x 21 = 840 dots.
    static PixelSet dots(QSize size) {
        PixelSet set;
        for (int y = 0; y < size.height(); y += 10) {
            for (int x = 0; x < size.width(); x += 10) set.insert({x, y});
        }
        return set;
    }
    // Grid dots and outlines are both white, so a dot lying on an outline cannot be told from it.
    // Removing the grid positions from both the actual and the expected set leaves only pixels
    // that the outline alone decides.
    static PixelSet withoutDots(PixelSet set, QSize size) {
        for (const auto& d : dots(size)) set.erase(d);
        return set;
    }

    std::unique_ptr<EditorState> state;
    CompShape dip8;
};

TEST_F(ComponentPickerDialogTest, WindowAndControlsLieAtTheirDesignedPlaces) {
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "Select component");
    EXPECT_EQ(dialog->size(), QSize(429, 336));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "fixed frame";
    // The centre may be off by up to 40 pixels in x and y together, which leaves room for a window
    // frame and rounding.
    const QPoint screenCentre = dialog->screen()->availableGeometry().center();
    EXPECT_LE((dialog->geometry().center() - screenCentre).manhattanLength(), 40);

    struct Control {
        const char* name;
        QRect geometry;
        const char* caption;  ///< nullptr for controls without one
    } const controls[] = {
        {"Bevel1", {8, 8, 409, 217}, nullptr},       {"workSpaceArea", {16, 16, 393, 201}, nullptr},
        {"componentList", {8, 232, 137, 97}, nullptr}, {"flipXBox", {168, 240, 97, 17}, "Flip X"},
        {"flipYBox", {168, 264, 97, 17}, "Flip Y"},     {"swapBox", {168, 288, 97, 17}, "Flip X,Y"},
        {"okButton", {336, 256, 89, 33}, "OK"},       {"cancelButton", {336, 296, 89, 33}, "Cancel"},
    };
    for (const Control& c : controls) {
        QWidget* w = child<QWidget>(*dialog, c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.geometry) << c.name;
        if (c.caption != nullptr) {
            const auto* button = qobject_cast<QAbstractButton*>(w);
            ASSERT_NE(button, nullptr) << c.name;
            EXPECT_EQ(button->text(), c.caption);
        }
    }
    EXPECT_NE(qobject_cast<QFrame*>(child<QWidget>(*dialog, "Bevel1")), nullptr);
    EXPECT_TRUE(child<QPushButton>(*dialog, "okButton")->isDefault());
    QListWidget* l = list(*dialog);
    ASSERT_GT(l->count(), 0);
    EXPECT_EQ(l->visualItemRect(l->item(0)).height(), 16);
}

// A factor of -1 ticks the box of its axis and the swap flag ticks the third, so {-1, -1, true}
// shows all three. Reading the ticks back must give the same orientation, or opening and pressing
// OK would alter the component.
TEST_F(ComponentPickerDialogTest, TicksShowTheOrientationInEffect) {
    struct Case {
        ShapeOrientation orientation;
        bool fx, fy, fxy;
    } const cases[] = {
        {{1, 1, false}, false, false, false}, {{1, -1, false}, false, true, false},
        {{-1, 1, false}, true, false, false}, {{-1, -1, true}, true, true, true},
        {{1, 1, true}, false, false, true},
    };
    for (const Case& c : cases) {
        state->components.current.orientation = c.orientation;
        auto dialog = open();
        EXPECT_EQ(box(*dialog, "flipXBox")->isChecked(), c.fx);
        EXPECT_EQ(box(*dialog, "flipYBox")->isChecked(), c.fy);
        EXPECT_EQ(box(*dialog, "swapBox")->isChecked(), c.fxy);
        EXPECT_EQ(dialog->shownOrientation(), c.orientation);
        EXPECT_EQ(state->components.current.orientation, c.orientation) << "opening changes nothing";
    }
}

TEST_F(ComponentPickerDialogTest, OpensWithTheSortedNamesNothingPickedAndAnEmptyPreview) {
    // A name left from an earlier pick must not be selected or previewed on opening.
    state->components.pickedName = "ZETA";
    auto dialog = open();
    QListWidget* l = list(*dialog);
    QStringList shown;
    for (int i = 0; i < l->count(); ++i) shown.append(l->item(i)->text());
    // The order ignores case: by character code "alpha" would come last, after "ZETA".
    EXPECT_EQ(shown, (QStringList{"alpha", "Beta", "DIP 8", "LINE", "ZETA"}));
    EXPECT_TRUE(l->selectedItems().isEmpty());
    EXPECT_FALSE(dialog->previewDrawn());
    EXPECT_TRUE(testing::sameShape(state->components.library.shape("DIP 8"), dip8))
        << "opening changes no shape";
    const QImage shownNow = shownPreview(*dialog);
    EXPECT_TRUE(pixelsOf(shownNow, kWhite).empty()) << "no dots before the first preview";
}

// LINE runs from (0, 0) to (20, 0) and the shape's origin lies at (50, 50) in the preview, so
// unflipped it heads for (70, 50). The flips come before the swap: with both ticks (20, 0) becomes
// (-20, 0), then (0, -20), which ends at (50, 30). Swapping first would give (50, 70) instead.
TEST_F(ComponentPickerDialogTest, PreviewOfALineFollowsTheTicks) {
    struct Case {
        const char* what;
        std::vector<const char*> ticks;
        QPoint end;
    } const cases[] = {
        {"as stored", {}, {70, 50}},
        {"Flip X", {"flipXBox"}, {30, 50}},
        {"Flip X,Y", {"swapBox"}, {50, 70}},
        {"Flip Y changes nothing on a line along x", {"flipYBox"}, {70, 50}},
        {"Flip X and Flip X,Y", {"flipXBox", "swapBox"}, {50, 30}},
    };
    state->settings.display.componentWidth = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A click toggles a box, so each case has to start with all three clear for `ticks` to
        // name the boxes that end up ticked.
        state->components.current.orientation = ShapeOrientation{};
        auto dialog = open();
        clickEntry(*dialog, "LINE");
        for (const char* name : c.ticks) box(*dialog, name)->click();
        const QImage picture = shownPreview(*dialog);
        ASSERT_EQ(picture.size(), QSize(393, 201));

        const QPoint start(50, 50);
        // One pixel along the line, for example (20, 0) / 20 = (1, 0). The loop stops at k = 19
        // because the end point itself is not drawn: the last pixel of the unflipped line is (69,
        // 50).
        const QPoint step = (c.end - start) / 20;
        PixelSet expected;
        for (int k = 0; k < 20; ++k)
            expected.insert({(start + k * step).x(), (start + k * step).y()});
        EXPECT_EQ(withoutDots(pixelsOf(picture, kWhite), picture.size()),
                  withoutDots(expected, picture.size()));
        EXPECT_EQ(ColorFromRgb(picture.pixel(5, 5)), testing::drawnAs(kButtonFaceColor));
    }
}

TEST_F(ComponentPickerDialogTest, PreviewOutlineWidthIsComponentWidthWhateverTheMainZoom) {
    for (const int width : {1, 2}) {
        SCOPED_TRACE(width);
        state->settings.display.componentWidth = static_cast<uint8_t>(width);
        state->view.zoom = 3;
        auto dialog = open();
        clickEntry(*dialog, "LINE");
        const QImage picture = shownPreview(*dialog);
        int thickness = 0;
        // Column 55 crosses the line, which covers x = 50 to 69, and is not a multiple of 10, so
        // no grid dot is counted as outline.
        for (int y = 40; y <= 60; ++y) thickness += ColorFromRgb(picture.pixel(55, y)) == kWhite;
        EXPECT_EQ(thickness, width);
    }
}

TEST_F(ComponentPickerDialogTest, PreviewFillsPadsAndFillPointsAndPutsTheDotsOnTop) {
    // The main work space's settings play no part in the preview.
    state->view.zoom = -1;
    // Zoom and pen mode are set to values that would visibly spoil the picture if the preview took
    // them over from the main work space.
    state->surface.workSpace.setPenMode(PenMode::Not);
    auto dialog = open();

    clickEntry(*dialog, "Beta");
    QImage picture = shownPreview(*dialog);
    const Color green = RgbColor(0, 200, 0);
    // A disc of radius 5 about (50, 50) in the Pad colour, with the white dot at its centre.
    EXPECT_EQ(ColorFromRgb(picture.pixel(50, 50)), kWhite);
    EXPECT_EQ(ColorFromRgb(picture.pixel(51, 50)), green);
    EXPECT_EQ(ColorFromRgb(picture.pixel(45, 50)), green);
    EXPECT_EQ(ColorFromRgb(picture.pixel(54, 50)), green);
    EXPECT_NE(ColorFromRgb(picture.pixel(56, 50)), green);
    EXPECT_NE(ColorFromRgb(picture.pixel(43, 50)), green);

    clickEntry(*dialog, "alpha");
    picture = shownPreview(*dialog);
    // The outline runs from 40 to 60 on both axes and the fill point (3, 5) lands at (53, 55). A
    // white pixel at (45, 45), off the outline and off the grid, therefore comes from the fill.
    EXPECT_EQ(ColorFromRgb(picture.pixel(45, 45)), kWhite) << "flooded up to the white outline";
    // Outside the outline the background is unchanged: the fill stopped at the edge, and nothing
    // of the previous preview remains here.
    EXPECT_EQ(ColorFromRgb(picture.pixel(63, 45)), testing::drawnAs(kButtonFaceColor));
    EXPECT_EQ(state->surface.workSpace.penMode(), PenMode::Not);
}

TEST_F(ComponentPickerDialogTest, OkMakesThePickAndTheTicksTheCurrentComponent) {
    state->components.current.name = "LINE";
    state->components.current.orientation = ShapeOrientation{};
    auto dialog = open();
    clickEntry(*dialog, "DIP 8");
    box(*dialog, "flipXBox")->click();
    EXPECT_EQ(dialog->shownOrientation(), (ShapeOrientation{-1, 1, false})) << "at once";
    // The dialog keeps the ticked orientation to itself until OK, which is what lets Cancel drop
    // it without undoing anything.
    EXPECT_EQ(state->components.current.orientation, ShapeOrientation{}) << "not before OK";
    child<QPushButton>(*dialog, "okButton")->click();

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state->components.current.name.view(), "DIP 8");
    EXPECT_EQ(state->components.current.orientation, (ShapeOrientation{-1, 1, false}));
    EXPECT_EQ(dialog->shownOrientation(), (ShapeOrientation{-1, 1, false}));
    // The orientation is stored beside the name; the library's shape stays as it was read, so a
    // later pick does not start from a flipped one.
    EXPECT_TRUE(testing::sameShape(
        state->components.library.shape(state->components.current.name.view()), dip8));
}

TEST_F(ComponentPickerDialogTest, CancelEscapeAndTheCloseBoxLeaveNoTrace) {
    const std::pair<const char*, std::function<void(ComponentPickerDialog&)>> ways[] = {
        {"Cancel", [](ComponentPickerDialog& d) { child<QPushButton>(d, "cancelButton")->click(); }},
        {"close box", [](ComponentPickerDialog& d) { d.close(); }},
        {"Escape", [](ComponentPickerDialog& d) { pressKey(&d, Qt::Key_Escape); }},
    };
    // The ways run one after another on the same state, so each round also starts from what the
    // one before left behind.
    for (const auto& [what, close] : ways) {
        SCOPED_TRACE(what);
        auto dialog = open();
        clickEntry(*dialog, "LINE");
        box(*dialog, "flipXBox")->click();
        box(*dialog, "swapBox")->click();
        // Makes sure the pick took effect in the dialog, so that the unchanged component below is
        // the result of closing and not of a click that did nothing.
        ASSERT_EQ(dialog->previewedShape().lines.count, 1);
        close(*dialog);

        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(state->components.current.name.view(), "DIP 8");
        EXPECT_EQ(state->components.current.orientation, (ShapeOrientation{1, -1, false}));
        EXPECT_TRUE(testing::sameShape(
            state->components.library.shape(state->components.current.name.view()), dip8));
        EXPECT_EQ(state->components.pickedName.view(), "LINE") << "the pick itself survives";
    }
}

TEST_F(ComponentPickerDialogTest, ThePickSurvivesIntoTheNextOpening) {
    {
        auto first = open();
        clickEntry(*first, "LINE");
        first->close();
    }
    auto second = open();
    // No entry is highlighted, yet OK still takes the remembered name: the pick lives in the state
    // and not in the list's selection.
    EXPECT_TRUE(list(*second)->selectedItems().isEmpty());
    child<QPushButton>(*second, "okButton")->click();
    EXPECT_EQ(state->components.current.name.view(), "LINE");
    // One line and no pads identify LINE; the former component, DIP 8, has two pads and would fail
    // both checks.
    const CompShape& placed = state->components.library.shape(state->components.current.name.view());
    EXPECT_EQ(placed.lines.count, 1);
    EXPECT_EQ(placed.pads.count, 0);
}

TEST_F(ComponentPickerDialogTest, ToggleBeforeAnyPickPreviewsTheEmptyName) {
    ASSERT_TRUE(state->components.pickedName.empty());
    auto dialog = open();
    // The fixture starts with Flip Y in effect, so this click clears the box and the factor goes
    // from -1 to 1.
    box(*dialog, "flipYBox")->click();
    EXPECT_EQ(dialog->shownOrientation(), (ShapeOrientation{1, 1, false})) << "Flip Y untouched";
    EXPECT_TRUE(dialog->previewDrawn());
    EXPECT_TRUE(testing::sameShape(dialog->previewedShape(), CompShape{})) << "an empty shape";
    const QImage picture = shownPreview(*dialog);
    // Compares the complete set of white pixels, so an outline left anywhere or a missing dot
    // fails.
    EXPECT_EQ(pixelsOf(picture, kWhite), dots(picture.size())) << "only the dots";
}

TEST_F(ComponentPickerDialogTest, OkBeforeAnyPickKeepsTheCurrentComponent) {
    state->components.current.name = "DIP 8";
    state->components.current.orientation = ShapeOrientation{};
    ASSERT_TRUE(state->components.pickedName.empty());
    auto dialog = open();
    box(*dialog, "swapBox")->click();
    // With no picked name OK must not overwrite the current name with an empty one, while the
    // ticks are still taken over: the swap flag changes and DIP 8 stays.
    child<QPushButton>(*dialog, "okButton")->click();
    EXPECT_EQ(state->components.current.name.view(), "DIP 8");
    EXPECT_EQ(state->components.current.orientation, (ShapeOrientation{1, 1, true}));
    EXPECT_TRUE(testing::sameShape(
        state->components.library.shape(state->components.current.name.view()), dip8));
}

TEST_F(ComponentPickerDialogTest, KeyboardPicksToo) {
    auto dialog = open();
    QListWidget* l = list(*dialog);
    // The click gives the list a current row for the Down key to move from; in the sorted order
    // the next one is "Beta".
    clickEntry(*dialog, "alpha");
    l->setFocus();
    pressKey(l, Qt::Key_Down);
    EXPECT_EQ(state->components.pickedName.view(), "Beta");
    EXPECT_EQ(dialog->previewedShape().pads.count, 1);
    // The third value of the first pad is its radius, the 5 given to Beta in SetUp, so the preview
    // followed the key and did not stay on "alpha", which has no pads.
    EXPECT_EQ(dialog->previewedShape().pads.at(2, 1), 5);
}

}  // namespace
}  // namespace veltrona
