// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter dialogs of the placing tools, opened the way the user opens them.
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <ostream>
#include <string>

#include "editing/ToolDialogParts.h"
#include "editing/PadSizeDialog.h"
#include "editing/TextDialog.h"
#include "editing/TrackWidthDialog.h"
#include "editing/ViaSizeDialog.h"
#include "selection/SelectionFilterDialog.h"
#include "ui/editing/EditingWindow.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using testing::EditingWindowTest;
using DialogTest = EditingWindowTest;

// Finds a control by its object name and reports a failure naming it when it is missing or of
// another type. The failure does not stop the test and the result is then null, so the table loops
// below check for null before they go on. The default type QWidget is enough for comparing
// geometry.
template <typename T = QWidget>
T* child(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

/// Replaces the spin edit's text by typing, as the user would; an empty text deletes it.
void typeInto(SpinEdit* spin, const QString& text) {
    // The typed keys replace the old value because it is selected first. Without the selection the
    // digits would be added to the value already shown.
    spin->setFocus();
    spin->selectAll();
    // An empty string makes keyClicks send no key at all, so the selected text has to be deleted
    // by a key of its own.
    if (text.isEmpty()) QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, text);
}

// Presses and releases the left button at the middle of the named button, so a dialog closes
// through its own button handling rather than by a direct call to accept or reject.
void click(QWidget& dialog, const char* button) {
    QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
}

// Builds the dialogs without showing them and compares them with a table of literal values. The
// preview rectangles hold for the parameters a new window starts with: track width 5, pad size 5,
// via sizes 10 and 5.
TEST_F(DialogTest, DialogsHaveTheirDesignedCaptionsControlsAndLimits) {
    struct Control {
        const char* name;
        QRect place;
        const char* caption;  // buttons only
    };
    struct Spin {
        const char* name;
        int minimum, maximum;
    };
    struct Case {
        // The dialog is made inside the loop, after the trace is set, so failures while it is
        // built carry its caption. It has the window as parent, but the unique_ptr deletes it at
        // the end of the pass.
        std::function<std::unique_ptr<QDialog>()> make;
        const char* caption;
        QSize size;
        std::vector<Control> controls;
        std::vector<Spin> spins;
    };
    ToolParameters& tools = state().editing.tools;
    const Case cases[] = {
        {[&] { return std::make_unique<TrackWidthDialog>(tools, form.get()); },
         "Track width",
         {255, 127},
         {{"Bevel1", {8, 8, 145, 113}, nullptr},
          {"widthPreview", {16, 53, 129, 5}, nullptr},  // the preview for the width 5
          {"widthSpin", {160, 8, 73, 26}, nullptr},
          {"okButton", {160, 48, 89, 33}, "OK"},
          {"cancelButton", {160, 88, 89, 33}, "Cancel"}},
         {{"widthSpin", 1, 80}}},
        {[&] { return std::make_unique<PadSizeDialog>(tools, form.get()); },
         "Pad size",
         {262, 129},
         {{"Bevel1", {8, 8, 145, 113}, nullptr},
          {"sizePreview", {65, 50, 10, 10}, nullptr},  // the circle for the size 5
          {"sizeSpin", {160, 8, 73, 26}, nullptr},
          {"okButton", {160, 48, 89, 33}, "Ok"},
          {"cancelButton", {160, 88, 89, 33}, "Close"}},
         {{"sizeSpin", 1, 80}}},
        {[&] { return std::make_unique<ViaSizeDialog>(tools, form.get()); },
         "Via size",
         {265, 133},
         {{"Bevel1", {8, 8, 145, 113}, nullptr},
          {"outerPreview", {60, 45, 20, 20}, nullptr},  // outer size 10
          {"holePreview", {65, 50, 10, 10}, nullptr},  // hole size 5
          {"outerSizeSpin", {160, 8, 49, 26}, nullptr},
          {"holeSizeSpin", {216, 8, 49, 26}, nullptr},
          {"okButton", {168, 48, 89, 33}, "Ok"},
          {"cancelButton", {168, 88, 89, 33}, "Cancel"}},
         {{"outerSizeSpin", 1, 80}, {"holeSizeSpin", 1, 50}}},
        {[&] { return std::make_unique<TextDialog>(tools, form.get()); },
         "Text:",
         {246, 85},
         {{"textEdit", {8, 8, 233, 25}, nullptr},
          {"okButton", {8, 48, 89, 33}, "OK"},
          {"cancelButton", {144, 48, 89, 33}, "Cancel"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::unique_ptr<QDialog> dialog = c.make();
        EXPECT_EQ(dialog->windowTitle(), c.caption);
        EXPECT_EQ(dialog->size(), c.size);
        // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
        EXPECT_EQ(dialog->minimumSize(), c.size);
        EXPECT_EQ(dialog->maximumSize(), c.size);
        EXPECT_EQ(dialog->parent(), form.get());
        for (const Control& control : c.controls) {
            QWidget* w = child(*dialog, control.name);
            // The missing control has already been reported by child; skipping it lets the
            // remaining rows still be checked.
            if (w == nullptr) continue;
            EXPECT_EQ(w->geometry(), control.place) << control.name;
            if (control.caption != nullptr) {
                // A row may give a caption only if its control is a QPushButton, because the cast
                // result is used directly.
                EXPECT_EQ(qobject_cast<QPushButton*>(w)->text(), control.caption) << control.name;
            }
        }
        for (const Spin& s : c.spins) {
            auto* spin = child<SpinEdit>(*dialog, s.name);
            if (spin == nullptr) continue;
            EXPECT_EQ(spin->minimum(), s.minimum) << s.name;
            EXPECT_EQ(spin->maximum(), s.maximum) << s.name;
            EXPECT_EQ(spin->singleStep(), 1) << s.name;
        }
    }
    // The colours and the shape kind are read through the dialog's typed members, which the
    // table's QDialog pointers do not offer. The hole is filled with the button face colour and
    // outlined in red, so it looks like an opening in the red disc.
    ViaSizeDialog via(tools, form.get());
    EXPECT_EQ(via.outerPreview->brushColor(), kRed);
    EXPECT_EQ(via.holePreview->brushColor(), kButtonFaceColor);
    EXPECT_EQ(via.holePreview->penColor(), kRed);
    EXPECT_EQ(via.outerPreview->kind(), ShapeControl::Kind::Circle);
}

TEST_F(DialogTest, PadDialogShowsTheCircleForTheSizeAndFollowsTheSpinEdit) {
    bool opened = false;
    // The answer has to be armed before the double-click: the dialog runs modally inside the
    // second press, and doubleClickTool returns only once it is closed. That also keeps the locals
    // captured by reference alive while the answer runs.
    whenModal([&](QDialog& dialog) {
        opened = true;
        EXPECT_EQ(dialog.windowTitle(), "Pad size");
        // The circle stays centred on (70, 55) with the size as its radius: size 5 gives the
        // corner (65, 50) and a side of 10.
        EXPECT_EQ(child(dialog, "sizePreview")->geometry(), QRect(65, 50, 10, 10));
        auto* spin = child<SpinEdit>(dialog, "sizeSpin");
        QTest::keyClick(spin, Qt::Key_Up);  // one step with the arrow
        // From 5 to 6 the corner moves by one pixel to (64, 49) and the side grows by two to 12.
        EXPECT_EQ(child(dialog, "sizePreview")->geometry(), QRect(64, 49, 12, 12));
        typeInto(spin, "40");
        // At 40 the corner is 70 - 40 = 30 and 55 - 40 = 15, with a side of 80.
        EXPECT_EQ(child(dialog, "sizePreview")->geometry(), QRect(30, 15, 80, 80));
        click(dialog, "cancelButton");  // Close stores nothing
    });
    doubleClickTool(windowControls(*form).padButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(tool(), Tool::Pad);
    EXPECT_EQ(state().editing.tools.padRadius, 5);

    whenModal([&](QDialog& dialog) {
        typeInto(child<SpinEdit>(dialog, "sizeSpin"), "12");
        click(dialog, "okButton");
    });
    doubleClickTool(windowControls(*form).padButton);
    EXPECT_EQ(state().editing.tools.padRadius, 12);
    // The stored size must also reach the board: the next pad placed takes radius 12. The tool is
    // still Pad, since the double-click selected it.
    clickAt(200, 150);
    ASSERT_EQ(state().document.board.padCount, 1);
    // The board's tables count from 1, so the first pad is pads[1]. The count is asserted before
    // the entry is read.
    EXPECT_EQ(state().document.board.pads[1].radius, 12);
}

/// The two ways a size dialog is opened and closed with OK: from its tool button, as the user
/// does (a double-click opens it modal, a click on OK closes it), and made directly and
/// accepted.
enum class Door { ToolButton, Direct };

// These strings become part of the test names, so they must differ from each other and hold only
// characters GoogleTest accepts there, which excludes spaces and hyphens.
const char* doorName(Door door) {
    return door == Door::ToolButton ? "FromTheToolButton" : "MadeDirectly";
}

// GoogleTest finds this through the argument's namespace, so it must stay in the same namespace as
// Door. With it, failure messages show the door by name instead of as a number.
void PrintTo(Door door, std::ostream* os) { *os << doorName(door); }

// The window fixture derives from plain Test, so the parameter is added through
// WithParamInterface. The tests written with TEST_P then run once for each door.
class TypedSizeTest : public EditingWindowTest, public ::testing::WithParamInterface<Door> {
protected:
    /// Opens the dialog of the tool `button` through the door under test, lets `edit` type
    /// into it and closes it with OK.
    template <typename Dialog>
    void editAndOk(SpeedButton* button, const std::function<void(QDialog&)>& edit) {
        // Here the dialog is never shown and no button is clicked: accept alone has to store what
        // was typed. The dialog is destroyed on return, before the caller compares the parameters.
        if (GetParam() == Door::Direct) {
            Dialog dialog(state().editing.tools, form.get());
            edit(dialog);
            dialog.accept();
            return;
        }
        bool opened = false;
        whenModal([&](QDialog& dialog) {
            opened = true;
            // A wrong dialog is reported but still edited and closed with OK, so that the
            // double-click can return. The edit function takes a plain QDialog and finds its
            // fields by name, which lets one function serve both doors.
            EXPECT_NE(qobject_cast<Dialog*>(&dialog), nullptr) << "another dialog opened";
            edit(dialog);
            click(dialog, "okButton");
        });
        doubleClickTool(button);
        EXPECT_TRUE(opened);
    }
};

// Runs one list of typed texts through the three size dialogs. The preview is compared while the
// dialog is still open, the stored parameter after OK, and both must show the same limited value.
TEST_P(TypedSizeTest, PreviewsShowWhileTypingAndOkStoresTheValueBroughtIntoTheRange) {
    // What is typed, and the value OK stores from it in a field of 1 .. 80 and of 1 .. 50.
    struct Typed {
        const char* text;
        int upTo80, upTo50;
    };
    // "60" tells the two upper limits apart. "-7" must give 1, not 7 as it would if the minus sign
    // were dropped. Text that is no number, or none at all, gives the minimum, and twenty nines,
    // too large even for 64 bits, give the maximum.
    const Typed typed[] = {{"120", 80, 50}, {"12", 12, 12}, {"33", 33, 33},
                           {"60", 60, 50},  {"0", 1, 1},    {"-7", 1, 1},
                           {"abc", 1, 1},   {"", 1, 1},     {"99999999999999999999", 80, 50}};
    ToolParameters& tools = state().editing.tools;
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        const QString text = QString::fromLatin1(t.text);
        // Sizes no case stores, so that one OK failed to store shows.
        tools.trackWidth = 5;
        tools.padRadius = 5;
        tools.viaRadius = 10;
        tools.viaHoleRadius = 5;

        editAndOk<TrackWidthDialog>(windowControls(*form).trackButton, [&](QDialog& dialog) {
            typeInto(child<SpinEdit>(dialog, "widthSpin"), text);
            // The bar is centred on y = 55 with whole-number halving: 33 gives the top 55 - 16 =
            // 39, 80 gives 55 - 40 = 15, and 1 gives 55 - 0 = 55.
            EXPECT_EQ(child(dialog, "widthPreview")->geometry(),
                      QRect(16, 55 - t.upTo80 / 2, 129, t.upTo80));
        });
        EXPECT_EQ(tools.trackWidth, t.upTo80);

        editAndOk<PadSizeDialog>(windowControls(*form).padButton, [&](QDialog& dialog) {
            typeInto(child<SpinEdit>(dialog, "sizeSpin"), text);
            // The expected place comes from the helper here; the pad dialog's own test above
            // compares literal rectangles for 5, 6 and 40.
            EXPECT_EQ(child(dialog, "sizePreview")->geometry(), CirclePreviewPlace(t.upTo80));
        });
        EXPECT_EQ(tools.padRadius, t.upTo80);

        editAndOk<ViaSizeDialog>(windowControls(*form).viaButton, [&](QDialog& dialog) {
            typeInto(child<SpinEdit>(dialog, "outerSizeSpin"), text);
            typeInto(child<SpinEdit>(dialog, "holeSizeSpin"), text);
            // Both fields are typed before either preview is compared, so a change to the hole
            // size that disturbed the outer circle would show. For "60" the circles have the radii
            // 60 and 50.
            EXPECT_EQ(child(dialog, "outerPreview")->geometry(), CirclePreviewPlace(t.upTo80));
            EXPECT_EQ(child(dialog, "holePreview")->geometry(), CirclePreviewPlace(t.upTo50));
        });
        EXPECT_EQ(tools.viaRadius, t.upTo80);
        EXPECT_EQ(tools.viaHoleRadius, t.upTo50);
    }
}

// The generator gives the tests readable endings, such as FromTheToolButton, in place of the index
// 0 or 1, so one door can be chosen with a test filter.
INSTANTIATE_TEST_SUITE_P(Doors, TypedSizeTest, ::testing::Values(Door::ToolButton, Door::Direct),
                         [](const ::testing::TestParamInfo<Door>& info) {
                             return std::string(doorName(info.param));
                         });

TEST_F(DialogTest, TrackWidthPreviewFollowsTheTypingAndCancelStoresNothing) {
    // The bar's height follows the width as it is typed; Cancel stores nothing.
    state().editing.tools.trackWidth = 5;
    whenModal([&](QDialog& dialog) {
        EXPECT_EQ(child(dialog, "widthPreview")->geometry(), QRect(16, 53, 129, 5));
        typeInto(child<SpinEdit>(dialog, "widthSpin"), "33");
        // Width 33 puts the top at 55 - 33 / 2 = 39, while the left edge and the length of 129
        // stay as they were.
        EXPECT_EQ(child(dialog, "widthPreview")->geometry(), QRect(16, 39, 129, 33));
        click(dialog, "cancelButton");
    });
    doubleClickTool(windowControls(*form).trackButton);
    EXPECT_EQ(state().editing.tools.trackWidth, 5);
}

// Takes the glyphs of the Select options dialog as the reference and compares the four parameter
// dialogs' buttons with them.
TEST_F(DialogTest, OkAndCancelCarryTheGlyphsOfTheOtherDialogs) {
    // The glyphs the other dialogs' OK and Cancel buttons show (Select options, for one).
    SelectionFilterDialog other(state().selection.filter, form.get());
    // QIcon has no comparison of its own, so the icons are drawn at one common size and compared
    // as images.
    const auto glyph = [](const QPushButton* button) {
        return button->icon().pixmap(QSize(16, 16)).toImage();
    };
    const QImage okGlyph = glyph(other.findChild<QPushButton*>("okButton"));
    const QImage cancelGlyph = glyph(other.findChild<QPushButton*>("cancelButton"));
    // Two buttons without icons would give equal null images, so the reference glyphs must exist
    // for the comparisons below to mean anything. They must also differ, or swapped glyphs would
    // go unnoticed.
    ASSERT_FALSE(okGlyph.isNull());
    ASSERT_FALSE(cancelGlyph.isNull());
    ASSERT_NE(okGlyph, cancelGlyph);

    ToolParameters& tools = state().editing.tools;
    const std::function<std::unique_ptr<QDialog>()> makers[] = {
        [&] { return std::make_unique<TrackWidthDialog>(tools, form.get()); },
        [&] { return std::make_unique<PadSizeDialog>(tools, form.get()); },
        [&] { return std::make_unique<ViaSizeDialog>(tools, form.get()); },
        [&] { return std::make_unique<TextDialog>(tools, form.get()); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<QDialog> dialog = make();
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        auto* ok = child<QPushButton>(*dialog, "okButton");
        auto* cancel = child<QPushButton>(*dialog, "cancelButton");
        // These are assertions because the glyph function reads the button at once.
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(glyph(ok), okGlyph);
        EXPECT_EQ(glyph(cancel), cancelGlyph);
        // The dialog has not been shown, so Qt has not yet picked a default button by itself: this
        // is the one the dialog set, which Enter presses.
        EXPECT_TRUE(ok->isDefault());
        EXPECT_FALSE(cancel->isDefault());
    }
}

TEST_F(DialogTest, TrackValueIsCorrectedWhenTheFieldLosesTheFocus) {
    TrackWidthDialog dialog(state().editing.tools, form.get());
    dialog.show();
    // A widget receives the keyboard focus only in the active window. Without this, moving the
    // focus below might send no focus-out event to the field.
    QApplication::setActiveWindow(&dialog);
    typeInto(dialog.widthSpin, "120");
    // Only the focus moves and OK is not pressed, so the correction seen next comes from leaving
    // the field and not from storing the value.
    dialog.okButton->setFocus();
    EXPECT_EQ(dialog.widthSpin->text(), "80");
    EXPECT_EQ(dialog.widthSpin->value(), 80);
    dialog.reject();
}

TEST_F(DialogTest, CancellingTheViaDialogKeepsBothSizes) {
    whenModal([&](QDialog& dialog) {
        typeInto(child<SpinEdit>(dialog, "outerSizeSpin"), "30");
        typeInto(child<SpinEdit>(dialog, "holeSizeSpin"), "20");
        // The circles share the centre (70, 55): radius 30 starts at (40, 25) and radius 20 at
        // (50, 35).
        EXPECT_EQ(child(dialog, "outerPreview")->geometry(), QRect(40, 25, 60, 60));
        EXPECT_EQ(child(dialog, "holePreview")->geometry(), QRect(50, 35, 40, 40));
        click(dialog, "cancelButton");
    });
    doubleClickTool(windowControls(*form).viaButton);
    EXPECT_EQ(state().editing.tools.viaRadius, 10);
    EXPECT_EQ(state().editing.tools.viaHoleRadius, 5);

    // The hole may be larger than the outer size; OK stores both as they are.
    whenModal([&](QDialog& dialog) {
        typeInto(child<SpinEdit>(dialog, "outerSizeSpin"), "8");
        // 60 is above the hole field's own limit of 50, so 50 is stored. The outer size of 8 does
        // not lower it further.
        typeInto(child<SpinEdit>(dialog, "holeSizeSpin"), "60");
        click(dialog, "okButton");
    });
    doubleClickTool(windowControls(*form).viaButton);
    EXPECT_EQ(state().editing.tools.viaRadius, 8);
    EXPECT_EQ(state().editing.tools.viaHoleRadius, 50);
}

TEST_F(DialogTest, RightPressInFontModeEditsTheTextOfAtMost14Characters) {
    clickTool(windowControls(*form).textButton);
    bool opened = false;
    whenModal([&](QDialog& dialog) {
        opened = true;
        auto* edit = child<QLineEdit>(dialog, "textEdit");
        EXPECT_EQ(edit->text(), "Text");
        EXPECT_EQ(edit->toolTip(), "At most 14 characters: a board file keeps no more");
        edit->selectAll();
        // Twenty letters are typed, A to T; the first fourteen end at N and the rest are refused.
        QTest::keyClicks(edit, "ABCDEFGHIJKLMNOPQRST");
        EXPECT_EQ(edit->text(), "ABCDEFGHIJKLMN") << "the field takes 14 characters";
        // The right button that opened the dialog is let go over it first.
        QTest::mouseRelease(&dialog, Qt::RightButton);
        click(dialog, "okButton");
    });
    // The dialog runs inside this press, so the call returns only after OK. No release on the work
    // space follows, because the answer has already sent it to the dialog.
    pressAt(200, 150, Qt::RightButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(state().editing.tools.currentText.view(), "ABCDEFGHIJKLMN");
    EXPECT_EQ(state().document.board.textCount, 0);  // nothing placed by the right press
    // The work space never saw the release, yet the press must not count as still held, or later
    // moves would be taken for a drag.
    EXPECT_FALSE(edit().buttonHeld);

    clickAt(100, 100);
    ASSERT_EQ(state().document.board.textCount, 1);
    // The left click places the edited text, which shows that the dialog changed the parameter
    // used for new texts.
    EXPECT_EQ(state().document.board.texts[1].text.view(), "ABCDEFGHIJKLMN");

    whenModal([&](QDialog& dialog) {
        child<QLineEdit>(dialog, "textEdit")->setText("Other");
        QTest::mouseRelease(&dialog, Qt::RightButton);
        click(dialog, "cancelButton");
    });
    pressAt(200, 150, Qt::RightButton);
    EXPECT_EQ(state().editing.tools.currentText.view(), "ABCDEFGHIJKLMN");
}

TEST_F(DialogTest, TheFontDialogSetsTheFontOfNewTextsAndCancelKeepsIt) {
    QFont chosen(QStringLiteral("Courier"), 12);
    chosen.setBold(true);
    chosen.setItalic(true);
    // The font dialog is answered from a scripted queue instead of by whenModal, so the answer
    // must be queued before the double-click that asks for it.
    dialogs.fontAnswers.push_back(chosen);
    doubleClickTool(windowControls(*form).textButton);
    EXPECT_EQ(tool(), Tool::Text);
    EXPECT_EQ(state().editing.tools.font.name, "Courier");
    EXPECT_EQ(state().editing.tools.font.pointSize, 12);
    EXPECT_EQ(state().editing.tools.font.style, kFontBold | kFontItalic);

    dialogs.fontAnswers.push_back(std::nullopt);  // cancelled
    doubleClickTool(windowControls(*form).textButton);
    // An empty queue proves that the second double-click did ask for a font; otherwise the
    // unchanged size below would prove nothing.
    EXPECT_TRUE(dialogs.fontAnswers.empty());
    EXPECT_EQ(state().editing.tools.font.pointSize, 12);

    clickAt(100, 100);
    ASSERT_EQ(state().document.board.textCount, 1);
    EXPECT_EQ(state().document.board.texts[1].fontName.view(), "Courier");
    EXPECT_EQ(state().document.board.texts[1].fontSize, 12);
    EXPECT_EQ(state().document.board.texts[1].fontStyle, kFontBold | kFontItalic);

    QFont huge(QStringLiteral("Courier"));
    huge.setPointSize(400);
    dialogs.fontAnswers.push_back(huge);
    doubleClickTool(windowControls(*form).textButton);
    clickAt(100, 200);
    ASSERT_EQ(state().document.board.textCount, 2);
    // The size 400 is limited to 255 in the board. Merely cutting it to eight bits would have
    // given 400 - 256 = 144.
    EXPECT_EQ(state().document.board.texts[2].fontSize, 255);
}

// Places one object with each of four tools in a fresh window, without opening a dialog, and reads
// the parameters back from the board.
TEST_F(DialogTest, PlacementsStartWithTheDefaultParameters) {
    clickTool(windowControls(*form).padButton);
    clickAt(100, 100);
    clickTool(windowControls(*form).viaButton);
    clickAt(150, 100);
    clickTool(windowControls(*form).trackButton);
    // A track needs two clicks, the first for its start and the second for its end, so these two
    // make one track.
    clickAt(200, 100);
    clickAt(260, 100);
    clickTool(windowControls(*form).textButton);
    clickAt(300, 100);
    const BoardModel& b = state().document.board;
    ASSERT_EQ(b.padCount, 1);
    EXPECT_EQ(b.pads[1].radius, 5);
    ASSERT_EQ(b.viaCount, 1);
    EXPECT_EQ(b.vias[1].radius, 10);
    EXPECT_EQ(b.vias[1].holeRadius, 5);
    ASSERT_EQ(b.trackCount, 1);
    EXPECT_EQ(b.tracks[1].width, 5);
    ASSERT_EQ(b.textCount, 1);
    EXPECT_EQ(b.texts[1].text.view(), "Text");
    EXPECT_EQ(b.texts[1].fontName.view(), "System");
    EXPECT_EQ(b.texts[1].fontSize, 10);
    EXPECT_EQ(b.texts[1].fontStyle, 0);
    // Position and click agree because the fixture keeps zoom 1 and origin 0. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::array{b.texts[1].x, b.texts[1].y}), (std::array<int16_t, 2>{300, 100}));
}

}  // namespace
}  // namespace veltrona
