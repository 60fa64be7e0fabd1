// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer's decorations on a real X server: the server's own pointer is moved and clicked
// with XTest, the server sends the motion and button events to the window, and Qt's xcb
// platform finds the widget under the pointer and sends it its leave, enter, move, press and
// release, as on a desktop. The pixels compared are read back from the server. After every
// step the screen shows the window's picture with exactly the decorations of the pointer state
// inverted over it, and the picture holds nothing of the pointer: after whole-work-space
// redraws it is a fresh full redraw, after steps that draw nothing it is as it was.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <utility>

#include "platform/ui/DirectPresent.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/ReadOutLabel.h"
#include "platform/ui/SurfaceWidget.h"
#include "ui/support/ScreenCheck.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/StartupFiles.h"
#include "app/MainWindow.h"
#include "app/MainWindowTestAdapter.h"

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace veltrona {
namespace {

/// Waits until the X server has processed every request Qt sent so far (the pixels of its
/// paints among them).
void roundTrip() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* c = x11->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

/// Counts the events `watched` gets that `counts` picks (every object's events when `watched` is
/// the application).
class EventCount final : public QObject {
public:
    EventCount(QObject* watched, std::function<bool(QObject*, QEvent*)> counts)
        : watched_(watched), counts_(std::move(counts)) {
        watched_->installEventFilter(this);
    }
    ~EventCount() override { watched_->removeEventFilter(this); }
    EventCount(const EventCount&) = delete;
    EventCount& operator=(const EventCount&) = delete;

    int count = 0;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (counts_(object, event)) ++count;
        return false;
    }

private:
    QObject* watched_;
    std::function<bool(QObject*, QEvent*)> counts_;
};

/// Whether the window system hands an application window a pointer event.
bool isPointerEvent(QObject* object, QEvent* event) {
    const QEvent::Type t = event->type();
    return object->isWindowType() && (t == QEvent::MouseMove || t == QEvent::MouseButtonPress ||
                                      t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick);
}

/// The server's pointer, moved and clicked with XTest on a connection of our own. Each call
/// returns once Qt has taken the event the server sent for it and the paints that followed
/// are on the server.
class ServerPointer {
public:
    ServerPointer() : display_(XOpenDisplay(nullptr)) {}
    ~ServerPointer() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    ServerPointer(const ServerPointer&) = delete;
    ServerPointer& operator=(const ServerPointer&) = delete;

    bool usable() const {
        int event = 0, error = 0, major = 0, minor = 0;
        return display_ != nullptr && XTestQueryExtension(display_, &event, &error, &major, &minor);
    }

    /// Straight to point p of the widget, in one motion event.
    void jumpTo(QWidget* widget, QPoint p) {
        const QPoint global = widget->mapToGlobal(p);
        if (global == at_) return;
        at_ = global;
        send([&] { XTestFakeMotionEvent(display_, -1, global.x(), global.y(), 0); });
    }
    void press(unsigned button = 1) { send([&] { XTestFakeButtonEvent(display_, button, True, 0); }); }
    void release(unsigned button = 1) { send([&] { XTestFakeButtonEvent(display_, button, False, 0); }); }
    void click(QWidget* widget, QPoint p, unsigned button = 1) {
        jumpTo(widget, p);
        press(button);
        release(button);
    }

private:
    template <typename Fake>
    void send(Fake fake) {
        const int wanted = events_.count + 1;
        fake();
        XSync(display_, False);
        QElapsedTimer clock;
        clock.start();
        while (events_.count < wanted && clock.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_GE(events_.count, wanted) << "the server's event never reached the window";
        settle();
    }
    /// The paints the event asked for, done and on the server.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents);
            roundTrip();
        }
    }

    Display* display_;
    EventCount events_{qApp, isPointerEvent};
    QPoint at_{-1, -1};
};

class DecorationsOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(pointer.usable()) << "no XTest on the X server";
        testing::writeStartupFiles(dir.path());
        form = std::make_unique<MainWindow>(&dialogs);
        form->start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->setOuterSize({646, 486});
        form->move(0, 0);
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            roundTrip();
        }
        // Start away from the window's controls, over its background by the tool bar.
        pointer.jumpTo(form->centralWidget(), QPoint(300, 25));
    }

    EditorState& state() { return form->state(); }
    PointerState& edit() { return state().editing.pointer; }
    QImage picture() { return state().surface.image.copy(); }
    QWidget* ws() { return windowControls(*form).workSpaceArea; }

    /// The screen, read back from the server, is the picture with the decorations.
    void expectScreenTrue(const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(testing::screenMismatch(*form, testing::grabbedSurface(*form)), "");
    }
    /// The same, and the picture is a fresh full redraw.
    void expectFreshScreen(const char* where) {
        expectScreenTrue(where);
        SCOPED_TRACE(where);
        EXPECT_EQ(testing::pictureMismatch(*form), "");
    }
    /// The same, and the picture is as it was before.
    void expectPictureUnchanged(const QImage& before, const char* where) {
        expectScreenTrue(where);
        SCOPED_TRACE(where);
        EXPECT_EQ(testing::pictureChange(*form, before), "");
    }
    void clickTool(SpeedButton* button) { pointer.click(button, QPoint(5, 5)); }

    testing::ScopedWorkingDirectory dir;
    testing::ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> form;
    ServerPointer pointer;
};

// The cross-hair shown, the pointer jumps straight onto a scroll bar's track, the Cut button, a
// scroll-bar arrow and the menu bar, and clicks there; then it comes back.
TEST_F(DecorationsOnScreenTest, JumpsOntoOtherControlsLeaveNoCrossHairBehind) {
    clickTool(windowControls(*form).padButton);
    pointer.click(ws(), QPoint(300, 200));  // something for the redraws to draw
    clickTool(windowControls(*form).selectButton);

    pointer.jumpTo(ws(), QPoint(210, 210));
    EXPECT_FALSE(edit().decorationsHidden);
    expectScreenTrue("cross-hair shown");
    QScrollBar* bar = windowControls(*form).horizontalScrollBar;
    pointer.click(bar, bar->rect().center() + QPoint(bar->width() / 4, 0));
    EXPECT_TRUE(edit().decorationsHidden);
    ASSERT_GT(bar->value(), 0);
    expectFreshScreen("after the scroll");
    pointer.jumpTo(ws(), QPoint(100, 120));
    expectFreshScreen("back in the work space");

    pointer.jumpTo(ws(), QPoint(210, 210));
    pointer.click(windowControls(*form).cutButton, QPoint(5, 5));
    expectFreshScreen("after Cut");
    pointer.jumpTo(ws(), QPoint(211, 211));
    QScrollBar* vertical = windowControls(*form).verticalScrollBar;
    pointer.click(vertical, QPoint(vertical->width() / 2, vertical->height() - 4));
    EXPECT_EQ(vertical->value(), 1);
    expectFreshScreen("after the arrow");
    pointer.jumpTo(ws(), QPoint(220, 220));
    expectFreshScreen("back again");

    QMenuBar* menuBar = form->menuBar();
    pointer.click(menuBar, menuBar->actionGeometry(menuBar->actions().at(0)).center());
    EXPECT_TRUE(edit().decorationsHidden);
    // The open menu is a window of its own over the work space; once it is closed, what it
    // covered is shown again.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Escape);
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        roundTrip();
    }
    expectFreshScreen("the menu closed");
    pointer.jumpTo(ws(), QPoint(230, 150));
    expectFreshScreen("back after the menu");
}

// In 8-pixel steps from the work space towards the vertical scroll bar, from every start
// offset, and a click on the bar at the end: the bar is reached over the gap or straight.
TEST_F(DecorationsOnScreenTest, StepsTowardsTheScrollBarFromEveryOffsetLeaveNoTrace) {
    QWidget* central = form->centralWidget();
    const QRect area = ws()->geometry();
    QScrollBar* bar = windowControls(*form).verticalScrollBar;
    const int barX = bar->geometry().center().x();
    const int y = area.top() + 150;
    for (int offset = 0; offset < 8; ++offset) {
        SCOPED_TRACE(offset);
        for (int x = area.right() - 40 + offset; x < barX; x += 8) pointer.jumpTo(central, QPoint(x, y));
        pointer.click(central, QPoint(barX, y));
        expectFreshScreen("clicked on the bar");
        pointer.jumpTo(central, QPoint(area.left() + 200, y));
        expectFreshScreen("back in the work space");
    }
}

// The component ghost and a track chain's rubber line, and the pointer goes straight to a
// tool button and clicks it.
TEST_F(DecorationsOnScreenTest, AToolButtonClickedStraightFromTheWorkSpaceLeavesNoGhostOrLine) {
    const QImage before = picture();
    clickTool(windowControls(*form).componentButton);
    pointer.jumpTo(ws(), QPoint(400, 300));
    ASSERT_EQ(edit().tool, Tool::Component);
    expectPictureUnchanged(before, "ghost shown");
    pointer.click(windowControls(*form).padButton, QPoint(5, 5));
    EXPECT_EQ(edit().tool, Tool::Pad);
    expectPictureUnchanged(before, "after the Pad button");

    clickTool(windowControls(*form).trackButton);
    pointer.click(ws(), QPoint(100, 100));
    pointer.jumpTo(ws(), QPoint(250, 180));
    ASSERT_TRUE(edit().trackInProgress);
    expectPictureUnchanged(before, "rubber line shown");
    pointer.click(windowControls(*form).viaButton, QPoint(5, 5));
    EXPECT_FALSE(edit().trackInProgress);
    expectPictureUnchanged(before, "after the Via button");
    pointer.jumpTo(ws(), QPoint(260, 190));
    expectPictureUnchanged(before, "back with the Via tool");
}

// A right press and release in the middle of a Select or Board Size drag.
TEST_F(DecorationsOnScreenTest, ASecondButtonDuringARectangleDragLeavesNoRectangle) {
    for (SpeedButton* start :
         {windowControls(*form).selectButton, windowControls(*form).boardSizeButton}) {
        SCOPED_TRACE(start->objectName().toStdString());
        clickTool(start);
        const QImage before = picture();
        pointer.jumpTo(ws(), QPoint(100, 100));
        pointer.press();
        pointer.jumpTo(ws(), QPoint(200, 150));
        ASSERT_TRUE(edit().rectangleDrag);
        expectPictureUnchanged(before, "rectangle shown");
        pointer.press(3);
        pointer.jumpTo(ws(), QPoint(260, 180));
        pointer.release(3);
        pointer.release();
        EXPECT_FALSE(edit().rectangleDrag);
        expectFreshScreen("after both releases");
        pointer.jumpTo(ws(), QPoint(300, 200));
        expectFreshScreen("moved on");
    }
}

// At zoom 2 a rubber line along the cross-hair's row, and the Move ghost with its top and left
// edges on the cross-hair's lines: every pixel of each is shown inverted on the screen.
TEST_F(DecorationsOnScreenTest, DecorationsOnTheCrossHairsLinesAreShownInverted) {
    pointer.click(windowControls(*form).zoomInButton, QPoint(5, 5));
    ASSERT_EQ(state().view.zoom, 2);
    clickTool(windowControls(*form).trackButton);
    pointer.click(ws(), QPoint(160, 280));
    pointer.jumpTo(ws(), QPoint(260, 280));
    expectScreenTrue("line on the row");
    const QPoint o = state().surface.layout.workSpace.topLeft();
    QImage shown = testing::grabbedSurface(*form);
    for (int x = 160; x < 260; ++x) {
        ASSERT_EQ(shown.pixel(o.x() + x, o.y() + 280) & 0xFFFFFF,
                  ~state().surface.image.pixel(o.x() + x, o.y() + 280) & 0xFFFFFF)
            << x;
    }
    pointer.click(ws(), QPoint(260, 280), 3);

    clickTool(windowControls(*form).selectButton);
    pointer.jumpTo(ws(), QPoint(20, 20));
    pointer.press();
    pointer.jumpTo(ws(), QPoint(80, 60));
    pointer.release();
    clickTool(windowControls(*form).moveButton);
    pointer.jumpTo(ws(), QPoint(300, 200));
    expectScreenTrue("block ghost");
    shown = testing::grabbedSurface(*form);
    for (int x = 300; x < 360; ++x) {
        ASSERT_EQ(shown.pixel(o.x() + x, o.y() + 200) & 0xFFFFFF,
                  ~state().surface.image.pixel(o.x() + x, o.y() + 200) & 0xFFFFFF)
            << x;
    }
    for (int y = 200; y < 240; ++y) {
        ASSERT_EQ(shown.pixel(o.x() + 300, o.y() + y) & 0xFFFFFF,
                  ~state().surface.image.pixel(o.x() + 300, o.y() + y) & 0xFFFFFF)
            << y;
    }
}

// A pointer move's change reaches the server from its handler, without a repaint of the
// surface: the screen is true after each move, a repaint of the whole window between two moves
// and right before one leaves it true, and once the pointer rests the read-outs' text is the
// caption they show.
TEST_F(DecorationsOnScreenTest, PointerMovesGoStraightToTheScreen) {
    auto* surface = form->findChild<SurfaceWidget*>();
    ASSERT_NE(surface, nullptr);
    clickTool(windowControls(*form).componentButton);
    pointer.jumpTo(ws(), QPoint(100, 80));
    const uint64_t presentsBefore = DirectPresentCount();
    {
        EventCount paints(surface, [](QObject*, QEvent* e) { return e->type() == QEvent::Paint; });
        for (const QPoint p : {QPoint(120, 90), QPoint(126, 94), QPoint(300, 200), QPoint(301, 203)}) {
            pointer.jumpTo(ws(), p);
            expectScreenTrue("after a move");
        }
        EXPECT_EQ(paints.count, 0);
    }
    EXPECT_GE(DirectPresentCount() - presentsBefore, 4u);

    form->update();
    pointer.jumpTo(ws(), QPoint(200, 150));
    expectScreenTrue("a repaint asked for right before the move");
    form->repaint();
    pointer.jumpTo(ws(), QPoint(206, 153));
    expectScreenTrue("after a repaint between two moves");

    QTest::qWait(250);
    roundTrip();
    for (ReadOutLabel* readOut :
         {windowControls(*form).inchReadOut, windowControls(*form).mmReadOut}) {
        EXPECT_EQ(readOut->text(), readOut->caption());
    }
    expectScreenTrue("the read-outs' text caught up");
}

/// A caption as the painter's own text drawing shows it in a widget of the label's size, font
/// and palette.
QImage drawnAsText(const QLabel& label, const QString& caption) {
    class Reference final : public QWidget {
    public:
        Reference(const QLabel& shown, const QString& caption) : shown_(shown), caption_(caption) {}

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.fillRect(rect(), shown_.palette().color(QPalette::Window));
            painter.setFont(shown_.font());
            painter.setPen(Qt::black);
            const QFontMetrics metrics(shown_.font());
            painter.drawText(QPoint(0, (shown_.height() - metrics.height()) / 2 + metrics.ascent()),
                             caption_);
        }

    private:
        const QLabel& shown_;
        QString caption_;
    };
    Reference reference(label, caption);
    reference.resize(label.size());
    QImage image(label.size(), QImage::Format_RGB32);
    reference.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The position read-outs, whose captions are put together from each glyph's kept pixels, show
// on the server what the painter's text drawing shows for them.
TEST_F(DecorationsOnScreenTest, TheReadOutsShowTheirCaptionsAsTextDrawingDoes) {
    for (const QPoint p : {QPoint(100, 80), QPoint(333, 251), QPoint(517, 20), QPoint(3, 301)}) {
        pointer.jumpTo(ws(), p);
        for (ReadOutLabel* readOut :
             {windowControls(*form).inchReadOut, windowControls(*form).mmReadOut}) {
            SCOPED_TRACE(qPrintable(readOut->caption()));
            EXPECT_TRUE(readOut->stampsGlyphs());
            const QImage shot =
                readOut->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QRect place(readOut->mapTo(form.get(), QPoint(0, 0)), readOut->size());
            EXPECT_EQ(shot.copy(place), drawnAsText(*readOut, readOut->caption()));
        }
    }
}

}  // namespace
}  // namespace veltrona
