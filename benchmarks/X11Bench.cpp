// SPDX-License-Identifier: GPL-3.0-or-later
// The editor on a real X server (the xcb platform): a pointer move from a real X pointer event
// to the pixels it changes on the server, in the "Comp" and "Move" tools over the busy board,
// beside a bare window that shows the pointer position in one label; and the start-up to the
// first drawn work space beside a bare window with a menu bar and three labels.
//
// How a pointer move is measured: XTest moves the server's pointer (on a connection of our
// own), the server sends the motion event to the window, Qt's xcb platform reads it and
// delivers a mouse move to the widget under the pointer; its handler draws, and either sends
// the change to the server itself (the editor's surface and read-outs) or asks for a repaint
// (Qt paints and flushes the backing store, which sends the changed pixels to the server),
// which is waited for; then a round trip on Qt's own connection (GetInputFocus) returns only
// when the server has processed every request sent on it before, the pixels included. The time
// from the fake motion to the round trip's reply is the figure.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "benchmarks/BenchSupport.h"
#include "platform/ui/DirectPresent.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/PointerArea.h"
#include "app/MainWindow.h"
#include "app/MainWindowTestAdapter.h"

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace veltrona::bench {
namespace {

/// Waits until the X server has processed every request Qt sent so far.
void roundTrip() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) Fail(QStringLiteral("not on xcb"));
    xcb_connection_t* c = x11->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

/// The server's pointer, moved with XTest on a connection of our own.
class FakePointer {
public:
    FakePointer() : display_(XOpenDisplay(nullptr)) {
        int event = 0, error = 0, major = 0, minor = 0;
        if (display_ == nullptr || !XTestQueryExtension(display_, &event, &error, &major, &minor)) {
            Fail(QStringLiteral("no X server with the XTest extension"));
        }
    }
    ~FakePointer() { XCloseDisplay(display_); }
    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;

    void moveTo(QPoint global) {
        XTestFakeMotionEvent(display_, -1, global.x(), global.y(), 0);
        XFlush(display_);
    }

private:
    Display* display_;
};

/// Counts the mouse moves that reach the target widget and the paints of any widget after the
/// latest of them.
class MoveWatch final : public QObject {
public:
    explicit MoveWatch(QWidget* target) : target_(target) { qApp->installEventFilter(this); }
    ~MoveWatch() override { qApp->removeEventFilter(this); }

    int moves = 0;
    int paintsSinceMove = 0;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::MouseMove && object == target_) {
            ++moves;
            paintsSinceMove = 0;
        } else if (event->type() == QEvent::Paint) {
            ++paintsSinceMove;
        }
        return false;
    }

private:
    QWidget* target_;
};

/// Pointer moves over a widget, each waited for until its pixels are on the server.
class PointerDriver {
public:
    explicit PointerDriver(QWidget* target) : target_(target), watch_(target) {
        // Wakes the event loop now and then, so that a lost event ends in a failure, not a hang.
        wake_.start(50);
    }

    /// Moves the pointer to (x, y) of the target and waits for the repaint on the server.
    void move(int x, int y) {
        const int wanted = watch_.moves + 1;
        const uint64_t presented = DirectPresentCount();
        QElapsedTimer clock;
        clock.start();
        pointer_.moveTo(target_->mapToGlobal(QPoint(x, y)));
        while (watch_.moves < wanted) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (clock.elapsed() > 5000) Fail(QStringLiteral("the pointer move never arrived"));
        }
        // The handler has run and has either sent its change to the server itself or asked for
        // the repaint that is delivered next.
        while (watch_.paintsSinceMove == 0 && DirectPresentCount() == presented) {
            QApplication::processEvents(QEventLoop::AllEvents);
            if (clock.elapsed() > 5000) Fail(QStringLiteral("the move was never painted"));
        }
        QApplication::processEvents(QEventLoop::AllEvents);
        roundTrip();
    }

private:
    QWidget* target_;
    MoveWatch watch_;
    FakePointer pointer_;
    QTimer wake_;
};

/// Shows a window on the server and waits until it is there.
void showAndSettle(QWidget& window) {
    window.show();
    for (int i = 0; i < 50; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        roundTrip();
    }
}

/// The main window with its work space 1920 x 1080 and the busy board opened.
struct BusyWindow {
    StartupFolder folder;
    CurrentFolder current{folder.path()};
    SilentDialogs dialogs;
    std::unique_ptr<MainWindow> form;

    BusyWindow() {
        dialogs.openPath = FixturePath();
        form = std::make_unique<MainWindow>(&dialogs);
        form->start();
        QApplication::processEvents();
        form->setOuterSize(kWorkSpaceSize + QSize(96, 125));
        form->move(0, 0);
        if (form->state().surface.workSpace.width() != kWorkSpaceSize.width() ||
            form->state().surface.workSpace.height() != kWorkSpaceSize.height()) {
            Fail(QStringLiteral("the work space is not 1920 x 1080 (the X screen is too small)"));
        }
        form->openBoard();
        showAndSettle(*form);
        if (form->state().document.board.trackCount != kMaxTracks || dialogs.messages != 0) {
            Fail(QStringLiteral("the busy board did not open"));
        }
    }
};

/// Gives a pointer benchmark a fixed number of moves when VELTRONA_BENCH_MOVES is set, for
/// scripts/x11-instructions, which counts the instructions of two runs that differ by a known
/// number of moves; otherwise the benchmark library finds the number as for any figure.
void FixedMoves(benchmark::internal::Benchmark* benchmark) {
    const int moves = qEnvironmentVariableIntValue("VELTRONA_BENCH_MOVES");
    if (moves > 0) benchmark->Iterations(moves);
}

/// Moves back and forth by a few grid steps near the middle of the target.
void movePointer(benchmark::State& run, PointerDriver& driver) {
    for (int i = 0; i < 4; ++i) driver.move(900 + 4 * i, 500 + 2 * i);
    bool odd = false;
    for (auto _ : run) {
        odd = !odd;
        driver.move(odd ? 960 : 966, odd ? 540 : 544);
    }
}

void BM_X11PointerMoveComp(benchmark::State& run) {
    BusyWindow window;
    windowControls(*window.form).componentButton->click();
    if (window.form->state().editing.pointer.tool != Tool::Component) Fail(QStringLiteral("no Comp tool"));
    PointerDriver driver(windowControls(*window.form).workSpaceArea);
    movePointer(run, driver);
}
BENCHMARK(BM_X11PointerMoveComp)
    ->Name("X11/PointerMove/Comp")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Apply(FixedMoves);

void BM_X11PointerMoveMove(benchmark::State& run) {
    BusyWindow window;
    // Select the whole board with a rectangle drag in the Select tool, then take the Move
    // tool: the block ghost is the selection rectangle, as wide as the work space.
    MainWindow& form = *window.form;
    form.workSpacePointerMoved(2, 2);
    form.workSpacePressed(Qt::LeftButton, 2, 2);
    form.workSpacePointerMoved(1912, 1062);
    form.workSpaceReleased(Qt::LeftButton, 1912, 1062);
    QApplication::processEvents();
    if (!form.state().document.board.isSelected(ObjectKind::Track, kMaxTracks)) {
        Fail(QStringLiteral("the rectangle did not select the board"));
    }
    windowControls(form).moveButton->click();
    if (form.state().editing.pointer.tool != Tool::Move) Fail(QStringLiteral("no Move tool"));
    PointerDriver driver(windowControls(form).workSpaceArea);
    movePointer(run, driver);
}
BENCHMARK(BM_X11PointerMoveMove)
    ->Name("X11/PointerMove/Move")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Apply(FixedMoves);

/// A bare window of the editor's size whose one label shows the pointer position.
class LabelWindow final : public QWidget {
public:
    LabelWindow() {
        setMouseTracking(true);
        label_ = new QLabel(QStringLiteral("0, 0"), this);
        label_->setGeometry(10, 10, 120, 20);
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint p = event->position().toPoint();
        label_->setText(QString::number(p.x()) + QStringLiteral(", ") + QString::number(p.y()));
    }

private:
    QLabel* label_;
};

void BM_X11LabelRepaint(benchmark::State& run) {
    LabelWindow window;
    window.setGeometry(0, 0, kWorkSpaceSize.width() + 96, kWorkSpaceSize.height() + 125);
    showAndSettle(window);
    PointerDriver driver(&window);
    movePointer(run, driver);
}
BENCHMARK(BM_X11LabelRepaint)
    ->Name("X11/Baseline/LabelRepaint")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Apply(FixedMoves);

/// Baseline: a process showing a bare main window with a menu bar and three labels.
void BM_X11StartUpWithText(benchmark::State& run) {
    for (auto _ : run) run.SetIterationTime(SpawnStartupChild("bare-text"));
}
BENCHMARK(BM_X11StartUpWithText)
    ->Name("X11/Baseline/StartUpWithText")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

/// The editor's start-up: a process that creates the main window (reading board.cfg and
/// board.lib), shows it maximised and ends when its first drawn work space is on the server.
void BM_X11StartUp(benchmark::State& run) {
    StartupFolder folder;
    CurrentFolder current(folder.path());
    for (auto _ : run) run.SetIterationTime(SpawnStartupChild("editor"));
}
BENCHMARK(BM_X11StartUp)->Name("X11/StartUp")->Unit(benchmark::kMillisecond)->UseManualTime();

/// Notes the first paint event that reaches a widget.
class PaintWatch final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

/// Processes events until the watched widget has been painted, then waits for the server.
void waitForPaint(const PaintWatch& watch) {
    for (int rounds = 0; !watch.painted; ++rounds) {
        if (rounds > 100000) Fail(QStringLiteral("the window was never painted"));
        QApplication::processEvents(QEventLoop::AllEvents);
    }
    QApplication::processEvents(QEventLoop::AllEvents);
    roundTrip();
}

}  // namespace

int RunX11StartupChild(const QString& kind) {
    PaintWatch watch;
    if (kind == QLatin1String("bare-text")) {
        QMainWindow window;
        QMenuBar* bar = window.menuBar();
        for (const char* title : {"&File", "&Edit", "&View", "&Help"}) {
            QMenu* menu = bar->addMenu(QString::fromLatin1(title));
            menu->addAction(QStringLiteral("First"));
            menu->addAction(QStringLiteral("Second"));
        }
        auto* central = new QWidget(&window);
        auto* layout = new QHBoxLayout(central);
        for (const char* text : {"Ilabel", "cmlabel", "Position 0, 0"}) {
            layout->addWidget(new QLabel(QString::fromLatin1(text), central));
        }
        layout->addStretch();
        window.setCentralWidget(central);
        central->installEventFilter(&watch);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            window.setGeometry(screen->availableGeometry());
        }
        window.showMaximized();
        waitForPaint(watch);
        ReportStartupDrawn();
        std::_Exit(0);
    }
    if (kind == QLatin1String("editor")) {
        SilentDialogs dialogs;
        MainWindow form(&dialogs);
        form.centralWidget()->installEventFilter(&watch);
        form.start();
        waitForPaint(watch);
        ReportStartupDrawn();
        std::_Exit(dialogs.messages == 0 ? 0 : 1);
    }
    return 2;
}

}  // namespace veltrona::bench
