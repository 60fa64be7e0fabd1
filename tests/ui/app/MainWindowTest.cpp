// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "model/BoardFile.h"
#include "platform/BinaryFile.h"

#include <cerrno>
#include "platform/ui/SpeedButton.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/ReadOutLabel.h"
#include "platform/ui/SurfaceWidget.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/StartupFiles.h"
#include "app/MainWindow.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using testing::ScopedWorkingDirectory;
using testing::ScriptedDialogs;

// Tests the window as it starts from the files in a temporary working folder: layout, drawing,
// menus, and opening and saving. Many tests change the editor state directly through state() and
// then run a command, so that one command can be checked without drawing a board by hand first.
class MainWindowTest : public ::testing::Test {
protected:
    // The start-up files must be there before startForm(), which reads them. Tests that need a
    // missing or different file change it in between.
    void SetUp() override { testing::writeStartupFiles(dir.path()); }

    // No search folders are set, so the window finds the files of the temporary working folder.
    // processEvents() lets the events queued by showing the window take effect before a test looks
    // at sizes.
    MainWindow& startForm() {
        form = std::make_unique<MainWindow>(&dialogs);
        form->start();
        QApplication::processEvents();
        return *form;
    }

    /// Gives the window the outer size W x H (client area plus the frame allowance).
    void resizeOuter(int w, int h) {
        form->setOuterSize({w, h});
        // The expected places below are computed from the outer size, so the size must really have
        // been reached. A failure leaves this helper but not the calling test.
        ASSERT_EQ(form->outerSize(), QSize(w, h));
    }

    Color workSpacePixel(int x, int y) { return form->state().surface.workSpace.pixel(x, y); }
    // The setting is resolved to a real colour and brought into the canvas's form, so that it can
    // be compared with a pixel read from the work space.
    Color boardColor() { return ColorFromRgb(ResolveColor(form->state().settings.colors.boardColor)); }

    ScopedWorkingDirectory dir;
    ScriptedDialogs dialogs;
    // Declared last and so destroyed first, while the dialogs it points to and the folder still
    // exist.
    std::unique_ptr<MainWindow> form;
};

TEST_F(MainWindowTest, StartsMaximisedWithSelectDownAndTheDesignedCaptions) {
    MainWindow& f = startForm();
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Untitled[*] \u2014 Veltrona"));
    EXPECT_FALSE(f.isWindowModified());
    EXPECT_TRUE(f.isMaximized());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    EXPECT_TRUE(windowControls(f).selectButton->isChecked());
    EXPECT_EQ(windowControls(f).inchReadOut->text(), "Ilabel");
    EXPECT_EQ(windowControls(f).mmReadOut->text(), "cmlabel");
    EXPECT_EQ(f.state().editing.pointer.tool, Tool::Select);
    EXPECT_EQ(f.state().components.library.componentCount, 2);
    EXPECT_EQ(f.state().components.library.shape(f.state().components.current.name.view()).pads.count, 2);  // DIP 8 is loaded
    // Both strips are drawn: the full-height line at their first pixel.
    EXPECT_EQ(f.state().surface.horzPos.pixel(0, 4), kBlack);
    EXPECT_EQ(f.state().surface.vertPos.pixel(4, 0), kBlack);
    // The work space fills the maximised window by the layout formulas.
    const QSize outer = f.outerSize();
    // The work space begins at (67, 59) and leaves 29 pixels free at the right and 66 at the
    // bottom, hence 67 + 29 = 96 and 59 + 66 = 125 less than the outer size.
    EXPECT_EQ(windowControls(f).workSpaceArea->geometry(),
              QRect(67, 59, outer.width() - 96, outer.height() - 125));
}

TEST_F(MainWindowTest, StartingWithoutConfigurationReportsItAndSkipsTheRest) {
    // Removed before the window starts, as start() reads the configuration first and stops there
    // if it is missing.
    QFile::remove(dir.file("board.cfg"));
    MainWindow& f = startForm();
    EXPECT_EQ(dialogs.messages, QStringList{"File not found."});
    EXPECT_EQ(f.state().components.library.componentCount, 0);  // the library was not read
    EXPECT_EQ(f.state().components.library.shape(f.state().components.current.name.view()).pads.count, 0);
    EXPECT_NE(f.state().surface.horzPos.pixel(0, 4), kBlack);  // strips blank
    // The settings stay at their defaults, and the window is still shown: a missing configuration
    // is reported but does not end the program.
    EXPECT_EQ(f.state().settings.colors, ColorSet{});
    EXPECT_TRUE(f.isVisible());
}

TEST_F(MainWindowTest, WorkSpaceStartsInTheConfiguredBoardColourWithTheGrid) {
    ColorSet colors;
    colors.boardColor = 0x00004000;
    DisplaySwitches display;
    PrintSettings print;
    // Replaces the configuration written by SetUp() while no window exists yet, so this colour
    // must be there from the first drawing.
    WriteConfiguration(dir.file("board.cfg"), colors, display, print);
    MainWindow& f = startForm();
    const QSize outer = f.outerSize();
    // The designed work space is 550 pixels wide. Only with a wider one do the points further
    // right prove that the added part is painted too.
    ASSERT_GT(outer.width() - 96, 600);  // maximised beyond the designed size
    // Two points between grid dots, one inside the designed size and one on its lower half, and a
    // third near the bottom right corner of the enlarged work space.
    for (QPoint p : {QPoint(5, 5), QPoint(305, 205), QPoint(outer.width() - 101, outer.height() - 131)}) {
        EXPECT_EQ(workSpacePixel(p.x(), p.y()), 0x00004000) << p.x() << "," << p.y();
    }
    EXPECT_EQ(workSpacePixel(0, 0), kWhite);
    // This grid dot lies beyond the designed width of 550, so the grid must cover the added part
    // as well.
    EXPECT_EQ(workSpacePixel(610, 300), kWhite);
    EXPECT_EQ(workSpacePixel(1, 1), kBlack);  // the board's corner mark
}

// The places hold for an outer size of 646 by 486, so the window is brought to it first. Widgets
// are found by their object names, which makes those names part of what is tested.
TEST_F(MainWindowTest, ControlsAtTheirDesignedPlacesWithHints) {
    MainWindow& f = startForm();
    resizeOuter(646, 486);
    struct Control {
        const char* name;
        QRect place;
        const char* hint;
    };
    // Each place is given as left, top, width and height; an empty hint means that the widget must
    // have no tool tip.
    const Control controls[] = {
        {"selectButton", {8, 8, 33, 25}, "Select object/Selection mode"},
        {"textButton", {8, 40, 33, 25}, "Put text/Select font"},
        {"componentButton", {8, 72, 33, 25}, "Put component/Select component"},
        {"trackButton", {8, 104, 33, 25}, "Put track/Change track width"},
        {"padButton", {8, 136, 33, 25}, "Put pad/Change pad size"},
        {"viaButton", {8, 168, 33, 25}, "Put via/Change via sizes"},
        {"fillButton", {8, 200, 33, 25}, "Put fill"},
        {"boardSizeButton", {8, 240, 33, 25}, "Change board size"},
        {"cutButton", {8, 280, 33, 25}, "Cut selected object(s)"},
        {"copyButton", {8, 312, 33, 25}, "Copy selected object(s)"},
        {"moveButton", {8, 344, 33, 25}, "Move selected object(s)"},
        {"newButton", {56, 8, 25, 25}, "New (Clear)"},
        {"openButton", {88, 8, 25, 25}, "Open zodi file"},
        {"saveButton", {120, 8, 25, 25}, "Save zodi file"},
        {"printButton", {160, 8, 25, 25}, "Print board"},
        {"zoomInButton", {200, 8, 25, 25}, "Zoom in"},
        {"zoomOutButton", {232, 8, 25, 25}, "Zoom out"},
        {"horizontalRuler", {67, 46, 550, 9}, "Horizontal position"},
        // The size-change formula gives the strip the work space's height, 361.
        {"verticalRuler", {54, 59, 9, 361}, "Vertical positon"},
        {"workSpaceArea", {67, 59, 550, 361}, ""},
        {"Bevel6", {64, 56, 557, 367}, ""},
        {"horizontalScrollBar", {64, 424, 561, 17}, ""},
        {"verticalScrollBar", {622, 56, 17, 369}, ""},
        {"Bevel5", {408, 16, 89, 17}, ""},
        {"Bevel4", {544, 16, 89, 17}, ""},
        {"Bevel1", {47, 0, 2, 457}, ""},
        {"Bevel2", {47, 40, 593, 2}, ""},
        {"Bevel11", {0, 376, 49, 2}, ""},
    };
    for (const Control& c : controls) {
        auto* widget = f.findChild<QWidget*>(c.name);
        // The next lines use the pointer, so a renamed or missing widget stops the test here and
        // its name is printed.
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->geometry(), c.place) << c.name;
        EXPECT_EQ(widget->toolTip(), QString(c.hint)) << c.name;
    }
    EXPECT_EQ(windowControls(f).inchLabel->text(), "Inch*100");
    EXPECT_EQ(windowControls(f).mmLabel->text(), "mm");
    EXPECT_EQ(windowControls(f).inchReadOut->pos(), QPoint(416, 18));
    EXPECT_EQ(windowControls(f).mmReadOut->pos(), QPoint(552, 18));
    // The bars run from 0 to 100 whatever the zoom or the window size; their value is a position
    // on that scale and not a board coordinate.
    for (QScrollBar* bar :
         {windowControls(f).horizontalScrollBar, windowControls(f).verticalScrollBar}) {
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 100);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_EQ(bar->pageStep(), 1);
    }
}

// The formulas are checked at three sizes, each set from the one before, so that an error
// depending on the previous size would show. At 800 by 600 the work space is 704 by 475.
TEST_F(MainWindowTest, LayoutFollowsTheOuterSize) {
    MainWindow& f = startForm();
    for (QSize outer : {QSize(800, 600), QSize(700, 500), QSize(646, 486)}) {
        resizeOuter(outer.width(), outer.height());
        const int w = outer.width(), h = outer.height();
        EXPECT_EQ(windowControls(f).workSpaceArea->geometry(), QRect(67, 59, w - 96, h - 125));
        EXPECT_EQ(windowControls(f).horizontalRuler->geometry(), QRect(67, 46, w - 96, 9));
        EXPECT_EQ(windowControls(f).verticalRuler->geometry(), QRect(54, 59, 9, h - 125));
        // The bevel frames the work space: it begins 3 pixels before it on both axes and is 7
        // pixels wider and 6 higher.
        EXPECT_EQ(windowControls(f).workSpaceBevel->geometry(), QRect(64, 56, w - 89, h - 119));
        EXPECT_EQ(windowControls(f).verticalScrollBar->geometry(), QRect(w - 24, 56, 17, h - 117));
        EXPECT_EQ(windowControls(f).horizontalScrollBar->geometry(), QRect(64, h - 62, w - 85, 17));
        // The canvas drawn on must have the same size as the widget showing it, or the two would
        // drift apart after a resize.
        EXPECT_EQ(f.state().surface.workSpace.width(), w - 96);
        EXPECT_EQ(f.state().surface.workSpace.height(), h - 125);
    }
}

// A size change moves the strips' ends but draws no new ticks, and it draws on the work space
// without clearing it. The ticks catch up at the next command that redraws the strips.
TEST_F(MainWindowTest, EnlargingDoesNotExtendTheTicksOrClearTheWorkSpace) {
    MainWindow& f = startForm();
    // The strips were drawn at the designed size before the window was maximised.
    EXPECT_EQ(f.state().surface.horzPos.pixel(548, 8), kBlack);
    // Position 560 would carry a tick, as the last check shows, but the ticks stop at the designed
    // 550 pixels.
    EXPECT_NE(f.state().surface.horzPos.pixel(560, 8), kBlack);
    resizeOuter(646, 486);
    f.zoomNormal();  // draws the strips at 550 pixels
    Canvas& ws = f.state().surface.workSpace;
    // The mark is off the grid dots, so only a clearing of the work space could remove it.
    ws.setPixel(101, 101, 0x00123456);  // something drawn before the size change
    resizeOuter(800, 600);
    EXPECT_EQ(ws.pixel(101, 101), 0x00123456);  // the size change draws, but does not clear
    EXPECT_EQ(ws.pixel(100, 100), kWhite);      // and puts the grid on
    // The horizontal strip now reaches to 704 pixels, its ticks still end at 550.
    EXPECT_EQ(f.state().surface.horzPos.width(), 704);
    EXPECT_EQ(f.state().surface.horzPos.pixel(548, 8), kBlack);
    EXPECT_NE(f.state().surface.horzPos.pixel(560, 8), kBlack);
    // Zoom Normal redraws the strips at their present width of 704, so the tick at 560 appears
    // now.
    f.zoomNormal();
    EXPECT_EQ(f.state().surface.horzPos.pixel(560, 8), kBlack);
}

// Compares the surface and the real screen after strips get shorter. The part given up must show
// plain background, even where a cross-hair line crossed it, and the part kept must hold the same
// pixels as before.
TEST_F(MainWindowTest, ShrinkingClearsTheStripsBeyondTheirNewEnds) {
    MainWindow& f = startForm();
    resizeOuter(800, 600);
    f.zoomNormal();  // ticks along the whole of both strips: 704 and 475 pixels
    // The top byte is masked off because QImage::pixel() returns an alpha value there, which has
    // no part in the comparison.
    const QRgb background = ResolveColor(kButtonFaceColor) & 0xFFFFFFu;
    struct Step {
        QSize outer;
        QPoint pointer;  ///< Where the pointer is before the size changes (work-space pixels).
    };
    // Both strips shorter, the cross-hair's line across the horizontal one in the part that
    // goes; then the horizontal one longer and the vertical one shorter, the cross-hair's
    // line across the vertical one in the part that goes.
    for (const Step& step : {Step{{646, 486}, {561, 201}}, Step{{700, 420}, {301, 301}}}) {
        // Adds the target size to any failure message, since both steps run through the same
        // checks.
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(step.outer.width()).arg(step.outer.height()).toStdString());
        QTest::mouseMove(windowControls(f).workSpaceArea, step.pointer);
        QApplication::processEvents();
        // Taken as a copy, because the resize changes the layout in place and the old strips are
        // needed afterwards.
        const SurfaceLayout before = f.state().surface.layout;
        // The position is read back from the editor instead of being taken from `step`, as the
        // lines are drawn where the editor puts the pointer.
        const Point16 pointer = f.state().editing.pointer.pointerPixel;
        // The vertical line of the cross-hair crosses the horizontal strip at the pointer's x, and
        // the horizontal line crosses the vertical strip at its y. Adding the work space's corner
        // turns both into surface coordinates.
        const QPoint crossings[] = {{before.workSpace.left() + pointer.x, before.horzPos.center().y()},
                                    {before.vertPos.center().x(), before.workSpace.top() + pointer.y}};
        const QImage drawnBefore = f.state().surface.image.copy();
        resizeOuter(step.outer.width(), step.outer.height());
        // The pointer moves on in the smaller work space: the cross-hair goes from where it
        // was to there.
        QTest::mouseMove(windowControls(f).workSpaceArea, {101, 101});
        QApplication::processEvents();
        const SurfaceLayout& after = f.state().surface.layout;
        const QImage& surface = f.state().surface.image;
        auto* surfaceWidget = f.findChild<SurfaceWidget*>();
        ASSERT_NE(surfaceWidget, nullptr);
        // Grabbing the window shows what was really repainted. A surface that is right but was not
        // refreshed on the screen would fail here.
        const QImage screen = surfaceWidget->screen()->grabWindow(f.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        // The picture grabbed covers the whole window, so surface coordinates have to be moved by
        // the surface widget's place in it.
        const QPoint origin = surfaceWidget->mapTo(&f, QPoint(0, 0));
        // What the strips covered before and no longer cover shows the window's background,
        // in the surface and on the screen.
        const QRegion dropped = (QRegion(before.horzPos) + QRegion(before.vertPos))
                                    .subtracted(QRegion(after.horzPos) + QRegion(after.vertPos))
                                    .intersected(surface.rect());
        // Guards the test itself: if neither crossing lay in the part given up, the background
        // check would pass without trying the case it is meant for.
        ASSERT_TRUE(dropped.contains(crossings[0]) || dropped.contains(crossings[1]));
        // The wrong pixels are counted, so a failure gives one number instead of a message for
        // each pixel.
        int notBackground = 0;
        for (const QRect& part : dropped) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                for (int x = part.left(); x <= part.right(); ++x) {
                    if ((surface.pixel(x, y) & 0xFFFFFFu) != background ||
                        (screen.pixel(origin + QPoint(x, y)) & 0xFFFFFFu) != background) {
                        ++notBackground;
                    }
                }
            }
        }
        EXPECT_EQ(notBackground, 0);
        // The part each strip keeps keeps its ticks, apart from the cross-hair's lines across
        // it: at the pointer's old place in the picture before, at its new place now.
        const Point16 moved = f.state().editing.pointer.pointerPixel;
        // Both pointer places in surface coordinates: the old one is where the earlier picture has
        // lines, the new one where the present picture has them.
        const QPoint was = before.workSpace.topLeft() + QPoint(pointer.x, pointer.y);
        const QPoint is = after.workSpace.topLeft() + QPoint(moved.x, moved.y);
        for (const QRect& strip : {before.horzPos, before.vertPos}) {
            // The united rectangle spans both new strips, and cutting an old strip with it removes
            // what lies past the new end. A strip that became longer is kept whole.
            const QRect kept = strip.intersected(after.horzPos.united(after.vertPos));
            for (int y = kept.top(); y <= kept.bottom(); ++y) {
                for (int x = kept.left(); x <= kept.right(); ++x) {
                    // Rows and columns of either cross-hair are left out, because a line may be in
                    // one picture and not in the other there.
                    if (x == was.x() || y == was.y() || x == is.x() || y == is.y()) continue;
                    ASSERT_EQ(surface.pixel(x, y), drawnBefore.pixel(x, y)) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(MainWindowTest, MenusInOrderWithShortcutsAndSeparators) {
    MainWindow& f = startForm();
    // Turns a menu into a list of texts: "-" for a separator, the short-cut in brackets and " >"
    // for a submenu. One comparison then covers order, wording and keys together.
    auto describe = [](QMenu* menu) {
        QStringList items;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) {
                items << "-";
            } else {
                QString text = a->text();
                if (!a->shortcut().isEmpty()) text += " [" + a->shortcut().toString() + "]";
                if (a->menu()) text += " >";
                items << text;
            }
        }
        return items;
    };
    QList<QMenu*> menus;
    for (QAction* a : f.menuBar()->actions()) menus << a->menu();
    // The lines below index five menus, so a different number has to stop the test.
    ASSERT_EQ(menus.size(), 5);
    EXPECT_EQ(f.menuBar()->actions()[0]->text(), "File");
    EXPECT_EQ(f.menuBar()->actions()[1]->text(), "Edit");
    EXPECT_EQ(f.menuBar()->actions()[2]->text(), "Setup");
    EXPECT_EQ(f.menuBar()->actions()[3]->text(), "View");
    EXPECT_EQ(f.menuBar()->actions()[4]->text(), "Help");
    EXPECT_EQ(describe(menus[0]), QStringList({"New", "-", "Open [Ctrl+O]", "Save [Ctrl+S]", "Save As...",
                                 "Open recent >", "-", "Print >", "Export >", "-", "Exit [Alt+X]"}));
    EXPECT_EQ(describe(menus[1]), QStringList({"Undo [Ctrl+Z]", "Redo [Ctrl+Y]"}));
    // With Edit taken out, the indexes move up: menus[1] is Setup, menus[2] View and menus[3] Help
    // from here on.
    menus.removeAt(1);
    EXPECT_EQ(describe(f.findChild<QMenu*>("exportMenu")), QStringList({"Gerber and drill files...", "-", "PDF...", "SVG...", "PNG..."}));
    EXPECT_EQ(describe(f.findChild<QMenu*>("Print1")),
              QStringList({"Print...", "Print setup", "Printer setup", "What to print?", "Print preview"}));
    EXPECT_EQ(describe(menus[1]), QStringList({"Colors...", "Show components", "Component Width [2:1] >", "-",
                                  "Open configuration", "Save configuration"}));
    EXPECT_TRUE(windowControls(f).showComponentsAction->isChecked());
    // The text and the short-cut are joined without a space, so "Single" and "Alt+1" make
    // "SingleAlt+1".
    EXPECT_EQ(windowControls(f).singleWidthAction->text() +
                  windowControls(f).singleWidthAction->shortcut().toString(),
              "SingleAlt+1");
    EXPECT_EQ(windowControls(f).doubleWidthAction->text() +
                  windowControls(f).doubleWidthAction->shortcut().toString(),
              "DoubleAlt+2");
    EXPECT_EQ(describe(menus[2]), QStringList({"Normal [F4]", "-", "Zoom In [F6]", "Zoom Out [F5]", "-",
                                               "Redraw grid [F7]"}));
    EXPECT_EQ(describe(menus[3]), QStringList({"Info...", "-", "About"}));
}

TEST_F(MainWindowTest, ZoomCommandsAndTheirEnabling) {
    MainWindow& f = startForm();
    // The zoom has no value 0: one step out from 1 gives -1, and one step in from there gives 1
    // again.
    QTest::keyClick(&f, Qt::Key_F5);  // Zoom Out from 1: half size
    EXPECT_EQ(f.state().view.zoom, -1);
    EXPECT_FALSE(windowControls(f).zoomOutButton->isEnabled());
    // The tool button and the menu action must be disabled together, as both run the same command.
    EXPECT_FALSE(windowControls(f).zoomOutAction->isEnabled());
    QTest::keyClick(&f, Qt::Key_F5);  // disabled: nothing happens
    EXPECT_EQ(f.state().view.zoom, -1);
    QTest::mouseClick(windowControls(f).zoomInButton, Qt::LeftButton);
    EXPECT_EQ(f.state().view.zoom, 1);
    EXPECT_TRUE(windowControls(f).zoomOutButton->isEnabled());
    EXPECT_TRUE(windowControls(f).zoomOutAction->isEnabled());
    for (int i = 0; i < 4; ++i) QTest::keyClick(&f, Qt::Key_F6);
    // Four steps in from zoom 1 make 5.
    EXPECT_EQ(f.state().view.zoom, 5);
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_EQ(f.state().view.zoom, 1);
    // The zoom has a cap; at it "Zoom In" is disabled.
    for (int i = 0; i < kMaxZoom + 3; ++i) f.zoomIn();
    // The loop asks for more steps than the range has, so the zoom must stop exactly at the limit
    // and not run past it.
    EXPECT_EQ(f.state().view.zoom, kMaxZoom);
    EXPECT_FALSE(windowControls(f).zoomInAction->isEnabled());
    // One step down must be enough to make Zoom In available again.
    f.zoomOut();
    EXPECT_TRUE(windowControls(f).zoomInAction->isEnabled());
}

TEST_F(MainWindowTest, ZoomRedrawsTheRulersAndScrollingMovesTheOrigin) {
    MainWindow& f = startForm();
    f.zoomIn();  // zoom 2: ticks 4 pixels apart
    EXPECT_EQ(f.state().surface.horzPos.pixel(4, 8), kBlack);
    // At zoom 1 the ticks are 2 pixels apart; finding none at pixel 2 shows that the old ticks
    // were cleared and not drawn over.
    EXPECT_NE(f.state().surface.horzPos.pixel(2, 8), kBlack);
    windowControls(f).horizontalScrollBar->setValue(2);
    // The origins in this test follow -160 x zoom x bar position: at zoom 2 and position 2 that is
    // -640, and at zoom 2 and position 1 it is -320.
    EXPECT_EQ(f.state().view.originX, -640);
    windowControls(f).verticalScrollBar->setValue(1);
    EXPECT_EQ(f.state().view.originY, -320);
    f.zoomIn();  // zoom 3 keeps the origin until the bar moves again
    EXPECT_EQ(f.state().view.originX, -640);
    windowControls(f).horizontalScrollBar->setValue(1);
    // At zoom 3 and position 1 the same rule gives -480. The bar's movement makes the new zoom
    // count, while zooming alone left -640 in place.
    EXPECT_EQ(f.state().view.originX, -480);
}

// Counts, one selection, the board rectangle and the file name are set directly, so that New has
// something to clear and something to keep.
TEST_F(MainWindowTest, NewEmptiesTheTablesAndKeepsRectangleAndView) {
    MainWindow& f = startForm();
    EditorState& s = f.state();
    s.document.board.padCount = 3;
    s.document.board.trackCount = 2;
    // isSelected() gives access to the stored flag itself, so it can be assigned here and read
    // again below.
    s.document.board.isSelected(ObjectKind::Pad, 2) = true;
    s.document.board.boardRect = {10, 10, 200, 100};
    s.document.fileName = "other.trx";
    f.zoomIn();
    QTest::mouseClick(windowControls(f).newButton, Qt::LeftButton);
    // Goes through the object kinds by number, so a kind whose count New forgot to reset would be
    // found here.
    for (int k = 0; k < kObjectKindCount; ++k) EXPECT_EQ(s.document.board.count(static_cast<ObjectKind>(k)), 0);
    EXPECT_FALSE(s.document.board.isSelected(ObjectKind::Pad, 2));
    EXPECT_EQ(s.document.board.boardRect, (BoardRect{10, 10, 200, 100}));
    EXPECT_EQ(s.view.zoom, 2);
    EXPECT_EQ(s.document.fileName, "NONAME.TRX");
    // No corner marks until the next full redraw: the corner pixel shows the board colour.
    EXPECT_EQ(workSpacePixel(2 * 10 + 5, 2 * 10), boardColor());
    EXPECT_EQ(workSpacePixel(0, 0), kWhite);  // the grid is drawn
}

// Ctrl+S on a board without a file leads to Save As. Cancelling there must write nothing and keep
// the placeholder name; a given name is used for the file and the title.
TEST_F(MainWindowTest, TheFirstSaveOfAnUnnamedBoardAsksForAName) {
    MainWindow& f = startForm();
    dialogs.saveAnswers.push_back(std::nullopt);  // the user cancels Save As
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(QFile::exists(dir.file("NONAME.TRX")));
    EXPECT_EQ(f.state().document.fileName, "NONAME.TRX");

    dialogs.saveAnswers.push_back(dir.file("first.trx"));
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
    QFile saved(dir.file("first.trx"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // An empty board is compared byte for byte, so any change in the written form shows here.
    EXPECT_EQ(saved.readAll().toHex(' '), QByteArray("01 00 01 00 c2 01 2c 01 00 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_FALSE(QFile::exists(dir.file("NONAME.TRX")));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("first.trx[*] \u2014 Veltrona"));
}

TEST_F(MainWindowTest, SaveAsThenOpenRestoresTheBoard) {
    MainWindow& f = startForm();
    EditorState& s = f.state();
    s.document.board.padCount = 1;
    s.document.board.pads[1] = {100, 50, 5};
    // The rectangle differs from the one set before the file is opened again, so the later check
    // can tell a loaded rectangle from a left-over one.
    s.document.board.boardRect = {5, 6, 300, 200};
    dialogs.saveAnswers.push_back(dir.file("board1.trx"));
    f.saveBoardAs();
    EXPECT_EQ(dialogs.lastFilter, "Zodi File (*.trx)");
    EXPECT_EQ(dialogs.lastSuffix, "trx");
    EXPECT_EQ(s.document.fileName, dir.file("board1.trx"));
    // New keeps the board rectangle, so it is changed by hand in the next line; otherwise the old
    // value would match without being read from the file.
    f.newBoard();
    s.document.board.boardRect = {1, 1, 450, 300};
    dialogs.openAnswers.push_back(dir.file("board1.trx"));
    QTest::mouseClick(windowControls(f).openButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastFilter, "Zodi Files (*.trx)");
    EXPECT_EQ(s.document.board.padCount, 1);
    EXPECT_EQ(s.document.board.pads[1].x, 100);
    EXPECT_EQ(s.document.board.boardRect, (BoardRect{5, 6, 300, 200}));
    EXPECT_EQ(s.document.fileName, dir.file("board1.trx"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A failed open must leave the name, the objects and the rectangle as they were. The short file
// matters most, because there the reading begins and fails partway, when data might already have
// been taken over.
TEST_F(MainWindowTest, FailedOpenChangesNothing) {
    MainWindow& f = startForm();
    EditorState& s = f.state();
    s.document.board.padCount = 1;
    s.document.board.pads[1] = {7, 8, 9};
    s.document.fileName = "mine.trx";
    testing::writeFile(dir.file("short.trx"), QByteArray::fromHex("0100010010001000000000000100000000000000"));
    struct Case {
        QString file;
        QString message;
    };
    for (const Case& c : {Case{dir.file("missing.trx"), "File not found."},
                          Case{dir.file("short.trx"), "Read beyond end of file."}}) {
        // The whole message list is compared, so messages of the case before have to go first.
        dialogs.messages.clear();
        dialogs.openAnswers.push_back(c.file);
        f.openBoard();
        EXPECT_EQ(dialogs.messages, QStringList{c.message});
        EXPECT_EQ(s.document.fileName, "mine.trx");
        EXPECT_EQ(s.document.board.padCount, 1);
        EXPECT_EQ(s.document.board.pads[1].radius, 9);
        // The rectangle was never set in this test, so the default value must still be there.
        EXPECT_EQ(s.document.board.boardRect, BoardRect{});
    }
    dialogs.messages.clear();
    // No answer is queued, which the scripted dialogs treat as cancelling.
    f.openBoard();  // cancelled: nothing at all
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(s.document.fileName, "mine.trx");
}

TEST_F(MainWindowTest, FailedSaveReportsAndKeepsTheOldFile) {
    MainWindow& f = startForm();
    // The folder does not exist, so the file cannot be created and the error is reported like a
    // missing file.
    dialogs.saveAnswers.push_back(dir.file("no/such/folder/x.trx"));
    f.saveBoardAs();
    EXPECT_EQ(dialogs.messages, QStringList{"File not found."});

    // A board file that exists stays as it was when its replacement cannot be written, and
    // the file name is the one chosen.
    testing::writeFile(dir.file("old.trx"), "previous");
    dialogs.messages.clear();
    dialogs.saveAnswers.push_back(dir.file("old.trx"));
    {
        // Makes the first write operation fail with ENOSPC, the system's error for a full disk,
        // without having to fill one.
        FailNthFileOp diskFull(FileOp::Write, 1, ENOSPC);
        // The fault is in force inside this block only, so the old file can be read normally
        // afterwards.
        ScopedFileFaults faults(diskFull);
        f.saveBoardAs();
    }
    EXPECT_EQ(dialogs.messages, QStringList{"Disk full."});
    QFile old(dir.file("old.trx"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old content is still complete, so a replacement that fails must not have emptied or
    // shortened the file first.
    EXPECT_EQ(old.readAll(), QByteArray("previous"));
    // The full list of files shows that the failed save left no partly written file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"board.cfg", "board.lib", "old.trx"}));
}

TEST_F(MainWindowTest, DisplayCommandsRedrawTheWorkSpace) {
    MainWindow& f = startForm();
    EditorState& s = f.state();
    // Each trigger flips the setting and the check mark together, so both are looked at after the
    // first one.
    windowControls(f).showComponentsAction->trigger();
    EXPECT_FALSE(s.settings.display.showComponents);
    EXPECT_FALSE(windowControls(f).showComponentsAction->isChecked());
    windowControls(f).showComponentsAction->trigger();
    EXPECT_TRUE(s.settings.display.showComponents);
    // The keys go to the window itself, so this tests the short-cuts as well as the command behind
    // them.
    QTest::keyClick(&f, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(s.settings.display.componentWidth, 1);
    QTest::keyClick(&f, Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(s.settings.display.componentWidth, 2);
    // A mark in a colour of its own, which a redraw that clears the work space must remove.
    s.surface.workSpace.setPixel(3, 3, 0x00123456);
    f.setComponentOutlineWidth(1);
    EXPECT_EQ(workSpacePixel(3, 3), boardColor());  // cleared by the full redraw
}

// A command given by key redraws while the pointer is still over the work space, with its
// cross-hair drawn. Once the pointer has moved on and left, the surface must be the same as after
// a full redraw without it.
TEST_F(MainWindowTest, KeyboardRedrawsLeaveNoTraceOfThePointer) {
    MainWindow& f = startForm();
    QTest::mouseMove(windowControls(f).workSpaceArea, QPoint(101, 101));
    QTest::mouseMove(windowControls(f).workSpaceArea,
                     QPoint(121, 81));  // the cross-hair is on the surface
    QTest::keyClick(&f, Qt::Key_1, Qt::AltModifier);
    QTest::mouseMove(windowControls(f).workSpaceArea, QPoint(201, 151));
    f.backgroundPointerMoved();  // the pointer leaves: the decorations come off
    // A copy is needed because the next command draws into the same image.
    const QImage after = f.state().surface.image.copy();
    f.setComponentOutlineWidth(1);  // a fresh full redraw with nothing of the pointer on it
    EXPECT_EQ(f.state().surface.image, after);
}

TEST_F(MainWindowTest, TheScreenShowsTheSurfaceAfterPartialUpdates) {
    MainWindow& f = startForm();
    // The component tool draws a ghost of the component beside the cross-hair, so the moves below
    // change both.
    windowControls(f).componentButton->click();
    f.backgroundPointerMoved();
    // Moves in the Comp tool change only the cross-hair and the ghost; each refresh repaints
    // just those parts of the window.
    for (int i = 0; i < 12; ++i) {
        // Moves from (150, 120) to (227, 175) in steps of 7 and 5 pixels, so that old and new
        // places of the ghost overlap.
        QTest::mouseMove(windowControls(f).workSpaceArea, QPoint(150 + 7 * i, 120 + 5 * i));
        // Handled after each move, so that each one gets its own partial repaint; otherwise Qt
        // could join several into one larger update and hide a part that was left out.
        QApplication::processEvents();
    }
    QTest::mouseMove(windowControls(f).workSpaceArea, QPoint(301, 201));
    QApplication::processEvents();
    auto* surfaceWidget = f.findChild<SurfaceWidget*>();
    ASSERT_NE(surfaceWidget, nullptr);
    const QImage screen = surfaceWidget->screen()->grabWindow(f.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = surfaceWidget->mapTo(&f, QPoint(0, 0));
    // The picture with the pointer's decorations composed on it.
    const QImage surface = f.state().surface.composed();
    // The surface must lie wholly within the picture grabbed, as QImage::copy() fills anything
    // outside it with blank pixels.
    ASSERT_GE(screen.width(), origin.x() + surface.width());
    ASSERT_GE(screen.height(), origin.y() + surface.height());
    // The work space and both strips as they are on the screen and in the surface.
    const SurfaceLayout& layout = f.state().surface.layout;
    // The areas are given in surface coordinates and moved by `origin` for the picture of the
    // whole window.
    for (const QRect& area : {layout.workSpace, layout.horzPos, layout.vertPos}) {
        EXPECT_EQ(screen.copy(area.translated(origin)), surface.copy(area)) << area.x() << "," << area.y();
    }
}

TEST_F(MainWindowTest, ConfigurationSavedAndOpenedAgain) {
    MainWindow& f = startForm();
    EditorState& s = f.state();
    s.settings.colors.boardColor = 0x00800000;
    windowControls(f).showComponentsAction->trigger();  // hidden
    f.saveConfiguration();
    QFile cfg(dir.file("board.cfg"));
    ASSERT_TRUE(cfg.open(QIODevice::ReadOnly));
    const QByteArray bytes = cfg.readAll();
    // The size is checked before byte 36 is read and before the file is cut to 39 bytes.
    ASSERT_EQ(bytes.size(), 43);
    // The components were hidden before saving, and the byte is 0 for that.
    EXPECT_EQ(bytes[36], 0);
    cfg.close();

    // The colour, the outline width and the components switch are all changed, so that the values
    // found after opening can only come from the file.
    s.settings.colors.boardColor = kBlack;
    s.settings.display.componentWidth = 1;
    windowControls(f).showComponentsAction->trigger();
    f.openConfiguration();
    EXPECT_EQ(s.settings.colors.boardColor, 0x00800000);
    // The width was 2 when the file was saved and has been 1 since, so this shows that it was read
    // back.
    EXPECT_EQ(s.settings.display.componentWidth, 2);
    EXPECT_FALSE(windowControls(f).showComponentsAction->isChecked());
    EXPECT_EQ(workSpacePixel(5, 5), 0x00800000);  // redrawn in the saved colours

    // A short configuration: the fields present are taken, the redraw is skipped.
    testing::writeFile(dir.file("board.cfg"), bytes.left(39));
    // With 39 of 43 bytes the reading ends before this field, so the value set here has to
    // survive.
    s.settings.print.printerDpi = 600;
    s.surface.workSpace.setPixel(5, 5, 0x00123456);
    f.openConfiguration();
    EXPECT_EQ(dialogs.messages, QStringList{"Read beyond end of file."});
    EXPECT_EQ(s.settings.print.printerDpi, 600);
    // The mark is still there because a failed read ends the command before it redraws.
    EXPECT_EQ(workSpacePixel(5, 5), 0x00123456);
}

TEST_F(MainWindowTest, ExitClosesAtOnce) {
    MainWindow& f = startForm();
    f.state().document.board.padCount = 4;  // unsaved work
    // Alt+X is the short-cut of Exit in the File menu. Closing hides the window but does not
    // destroy it, since the fixture owns it, so it can still be asked afterwards.
    QTest::keyClick(&f, Qt::Key_X, Qt::AltModifier);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.file("NONAME.TRX")));
}

}  // namespace
}  // namespace veltrona
