// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window under the offscreen platform: one pointer move over the busy board in
// the "Comp" and "Move" tools, shown on the screen, and the start-up to the first drawn work
// space against a bare Qt main window's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>

#include "benchmarks/BenchSupport.h"
#include "platform/ui/SpeedButton.h"
#include "app/MainWindow.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona::bench {
namespace {

/// Notes the first paint event that reaches a widget.
class PaintWatch final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

/// Processes events until the watched widget has been painted.
void waitForPaint(const PaintWatch& watch) {
    for (int rounds = 0; !watch.painted; ++rounds) {
        if (rounds > 100000) Fail(QStringLiteral("the window was never painted"));
        QApplication::processEvents(QEventLoop::AllEvents);
    }
    QApplication::processEvents(QEventLoop::AllEvents);
}

/// The main window started in a folder with the shipped files, its work space 1920 x 1080,
/// the busy board opened through File > Open.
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
        const QSize outer = kWorkSpaceSize + QSize(96, 125);
        form->setOuterSize(outer);
        if (form->state().surface.workSpace.width() != kWorkSpaceSize.width() ||
            form->state().surface.workSpace.height() != kWorkSpaceSize.height()) {
            Fail(QStringLiteral("the work space is not 1920 x 1080"));
        }
        form->openBoard();
        QApplication::processEvents();
        if (form->state().document.board.trackCount != kMaxTracks || dialogs.messages != 0) {
            Fail(QStringLiteral("the busy board did not open"));
        }
    }

    /// One pointer move to (x, y), shown on the screen.
    void move(int x, int y) {
        form->workSpacePointerMoved(x, y);
        QApplication::processEvents();
    }
};

/// Pointer moves back and forth by a few grid steps near the middle of the work space. With
/// `shown`, each move is followed by the repaint that puts it on the screen; without, only the
/// handler is timed and the repaint runs outside the timing.
void movePointer(benchmark::State& run, BusyWindow& window, bool shown) {
    bool odd = false;
    for (int i = 0; i < 4; ++i) window.move(900 + 4 * i, 500 + 2 * i);
    for (auto _ : run) {
        odd = !odd;
        if (shown) {
            window.move(odd ? 960 : 966, odd ? 540 : 544);
        } else {
            window.form->workSpacePointerMoved(odd ? 960 : 966, odd ? 540 : 544);
            run.PauseTiming();
            QApplication::processEvents();
            run.ResumeTiming();
        }
    }
}

void BM_PointerMoveComp(benchmark::State& run) {
    BusyWindow window;
    windowControls(*window.form).componentButton->click();
    if (window.form->state().editing.pointer.tool != Tool::Component) Fail(QStringLiteral("no Comp tool"));
    movePointer(run, window, run.range(0) != 0);
}
BENCHMARK(BM_PointerMoveComp)->Name("PointerMove/Comp")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerMoveComp)
    ->Name("PointerMove/CompHandlerOnly")
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

void BM_PointerMoveMove(benchmark::State& run) {
    BusyWindow window;
    // Select the whole board with a rectangle drag in the Select tool, then take the Move
    // tool: the block ghost is the selection rectangle, as wide as the work space.
    window.move(2, 2);
    window.form->workSpacePressed(Qt::LeftButton, 2, 2);
    window.move(1912, 1062);
    window.form->workSpaceReleased(Qt::LeftButton, 1912, 1062);
    QApplication::processEvents();
    const EditorState& state = window.form->state();
    if (!state.document.board.isSelected(ObjectKind::Track, kMaxTracks)) {
        Fail(QStringLiteral("the rectangle did not select the board"));
    }
    windowControls(*window.form).moveButton->click();
    if (state.editing.pointer.tool != Tool::Move) Fail(QStringLiteral("no Move tool"));
    movePointer(run, window, run.range(0) != 0);
}
BENCHMARK(BM_PointerMoveMove)->Name("PointerMove/Move")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerMoveMove)
    ->Name("PointerMove/MoveHandlerOnly")
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

/// Baseline: a process that shows a bare Qt main window, maximised like the editor, and ends
/// at its first paint.
void BM_BareMainWindowStartUp(benchmark::State& run) {
    for (auto _ : run) run.SetIterationTime(SpawnStartupChild("bare"));
}
BENCHMARK(BM_BareMainWindowStartUp)
    ->Name("Baseline/BareMainWindowStartUp")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

/// The editor's start-up as a user sees it: a process that creates the main window (reading
/// board.cfg and board.lib), shows it maximised (drawing board and grid) and ends at the first
/// paint of its surface.
void BM_StartUp(benchmark::State& run) {
    StartupFolder folder;
    CurrentFolder current(folder.path());
    for (auto _ : run) run.SetIterationTime(SpawnStartupChild("editor"));
}
BENCHMARK(BM_StartUp)
    ->Name("StartUp/FirstDrawnWorkSpace")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

int RunStartupChild(const QString& kind) {
    PaintWatch watch;
    if (kind == QLatin1String("bare")) {
        QMainWindow window;
        auto* central = new QWidget(&window);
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
