// A long seeded random session on the real main window: tool clicks, pointer moves, presses
// and releases of every button, zoom and scroll commands, cut, copy and move, board size
// drags and New. After every event no count exceeds its table, and pointer moves leave no
// trace: whenever the decorations are hidden, the surface is exactly what it was the last
// time they were hidden, unless a press, a completed drag, a command or a redraw came in
// between. The seed is printed; VELTRONA_RANDOM_SEED replays it and VELTRONA_RANDOM_EVENTS
// sets the number of events (100000 by default).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/BoardEquality.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/SurfaceWidgets.h"
#include "ui/hardening/HardeningSupport.h"

namespace veltrona {
namespace {

using namespace veltrona::testing;

uint64_t envNumber(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::strtoull(text, nullptr, 10);
}

constexpr std::array<Tool, 10> kTools = {Tool::Select, Tool::Text,  Tool::Component, Tool::Track,
                                         Tool::Pad,    Tool::Via,   Tool::Fill,      Tool::Move,
                                         Tool::Copy,   Tool::BoardSize};

class RandomSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.start();
        form().showNormal();
        form().resize(646 - MainWindow::kFrameWidth,
                      486 - MainWindow::kFrameHeight + form().menuBar()->sizeHint().height());
        QApplication::processEvents();
        const QSize outer = form().outerSize();
        form().resize(form().width() + (646 - outer.width()),
                      form().height() + (486 - outer.height()));
        QApplication::processEvents();
        ASSERT_EQ(form().outerSize(), MainWindow::kDesignedOuterSize);
    }

    MainWindow& form() { return *h.form; }
    EditorState& state() { return h.state(); }

    /// A real mouse event sent to the widget (no double-click synthesis: every press is one).
    void send(QWidget* widget, QEvent::Type type, QPoint p, Qt::MouseButton button) {
        const QPointF local(p);
        QMouseEvent event(type, local, widget->mapToGlobal(local), button, held_, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    MainWindowHarness h;
    Qt::MouseButtons held_ = Qt::NoButton;
};

TEST_F(RandomSessionTest, NoTableOverflowsAndPointerMovesLeaveNoTrace) {
    // A safety net: a modal dialog the session opened by mistake is closed and reported, so
    // the test never hangs.
    QTimer modalGuard;
    QObject::connect(&modalGuard, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the session opened a modal dialog: "
                          << dialog->windowTitle().toStdString();
            dialog->reject();
        }
    });
    modalGuard.start(200);

    const uint64_t seed = envNumber("VELTRONA_RANDOM_SEED", 20240611);
    const uint64_t events = envNumber("VELTRONA_RANDOM_EVENTS", 100000);
    std::cout << "[ random   ] seed " << seed << ", " << events
              << " events (replay: VELTRONA_RANDOM_SEED=" << seed << ")\n";
    std::mt19937_64 rng(seed);
    auto pick = [&](uint64_t n) { return static_cast<int>(rng() % n); };

    MainWindow& f = form();
    SpeedButton* const groupOne[] = {f.selectButton, f.textButton, f.componentButton, f.trackButton,
                                     f.padButton,    f.viaButton,  f.fillButton};
    SpeedButton* const others[] = {f.boardSizeButton, f.moveButton, f.copyButton, f.cutButton};
    QAction* const commands[] = {f.zoomInAction, f.zoomOutAction, f.zoomNormalAction, f.redrawAction};
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const QSize ws = f.workSpaceArea->size();
    // The pointer leaves the work space over the background or a ruler: on its own, and on
    // its way to every button and menu (which lie outside the work space).
    QWidget* const leaveTargets[] = {f.centralWidget(), f.horizontalRuler, f.verticalRuler};
    auto leave = [&] {
        QWidget* target = leaveTargets[pick(3)];
        const QPoint p = target == f.centralWidget() ? QPoint(300, 25) : QPoint(2, 2);
        send(target, QEvent::MouseMove, p, Qt::NoButton);
    };

    QImage hiddenPicture;  // the surface the last time the decorations were hidden
    bool changed = true;   // a press, a completed drag, a command or a redraw since then
    uint64_t hiddenChecks = 0;
    std::vector<std::string> trail;  // the events since the last hidden picture, for a report
    uint64_t presses = 0;
    const auto started = std::chrono::steady_clock::now();

    for (uint64_t n = 0; n < events; ++n) {
        const ViewState viewBefore = state().view;
        const bool dragBefore = state().editing.pointer.RectangleDrag || state().editing.pointer.tool == Tool::BoardSize;
        const int roll = pick(1000);
        std::string what;
        if (roll < 500) {
            // A move over the work space; with a button held, the pointer is captured and
            // may be outside it.
            const int margin = held_ ? 40 : 0;
            const QPoint p(pick(ws.width() + 2 * margin) - margin,
                           pick(ws.height() + 2 * margin) - margin);
            send(f.workSpaceArea, QEvent::MouseMove, p, Qt::NoButton);
            what = "move to " + std::to_string(p.x()) + "," + std::to_string(p.y());
        } else if (roll < 580) {
            if (held_) continue;  // captured: the moves go to the work space
            leave();
            what = "leave";
        } else if (roll < 680) {
            Qt::MouseButton button = buttons[pick(3)];
            // A right press in "Font" opens the Text dialog: the session uses the others. A
            // press in "Move" or "Copy" acts as the tool it restores as well.
            const PointerState& e = state().editing.pointer;
            const bool restores = e.tool == Tool::Move || e.tool == Tool::Copy;
            if ((restores ? e.savedTool : e.tool) == Tool::Text &&
                button == Qt::RightButton) {
                button = Qt::LeftButton;
            }
            held_ |= button;
            const QPoint p(pick(ws.width()), pick(ws.height()));
            send(f.workSpaceArea, QEvent::MouseButtonPress, p, button);
            what = "press " + std::to_string(int(button));
            ++presses;
            changed = true;
        } else if (roll < 780) {
            if (!held_) continue;
            Qt::MouseButton button = Qt::LeftButton;
            for (const Qt::MouseButton b : buttons) {
                if (held_ & b) button = b;
            }
            held_ &= ~button;
            send(f.workSpaceArea, QEvent::MouseButtonRelease,
                 QPoint(pick(ws.width()), pick(ws.height())), button);
            if (dragBefore) changed = true;  // a selection or a board size was completed
            what = "release";
        } else if (held_) {
            continue;  // tool buttons and commands are out of reach while the pointer is held
        } else if (roll < 880) {
            SpeedButton* button = groupOne[pick(7)];
            leave();
            button->click();
            what = "tool " + button->objectName().toStdString();
        } else if (roll < 950) {
            SpeedButton* button = others[pick(4)];
            leave();
            button->click();
            if (button == f.cutButton) changed = true;
            what = "block tool " + button->objectName().toStdString();
        } else if (roll < 975) {
            commands[pick(4)]->trigger();  // from their keyboard short-cuts
            changed = true;
            what = "view command";
        } else if (roll < 997) {
            QScrollBar* bar = pick(2) ? f.horizontalScrollBar : f.verticalScrollBar;
            bar->setValue(pick(bar->maximum() + 1));
            changed = true;
            what = "scroll";
        } else {
            leave();
            f.newAction->trigger();
            changed = true;
            what = "new";
        }
        const ViewState& view = state().view;
        if (view.zoom != viewBefore.zoom || view.originX != viewBefore.originX ||
            view.originY != viewBefore.originY) {
            changed = true;  // the view moved: the work space was redrawn
        }

        trail.push_back(what + " -> " + std::to_string(static_cast<int>(state().editing.pointer.tool)) +
                        (state().editing.pointer.TrackInProgress ? " chain" : "") +
                        (state().editing.pointer.RectangleDrag ? " drag" : "") + (held_ ? " held" : ""));
        SCOPED_TRACE("event " + std::to_string(n) + " (" + what + "), seed " +
                     std::to_string(seed));
        ASSERT_TRUE(fuzz::countsWithinCapacity(state().document.board));
        const CompShape& shape = state().components.shape;
        for (const int count :
             {int(shape.pads.count), int(shape.lines.count), int(shape.rectangles.count),
              int(shape.ellipses.count), int(shape.arcs.count), int(shape.fillPoints.count)}) {
            ASSERT_LE(count, kShapeMaxRecords);
        }
        bool knownMode = false;
        for (const Tool tool : kTools) knownMode = knownMode || state().editing.pointer.tool == tool;
        ASSERT_TRUE(knownMode) << static_cast<int>(state().editing.pointer.tool);

        if (state().editing.pointer.DecorationsHidden) {
            const QImage& now = state().surface.image;
            if (!changed) {
                ++hiddenChecks;
                if (now != hiddenPicture) {
                    QRect diff;
                    for (int y = 0; y < now.height(); ++y) {
                        for (int x = 0; x < now.width(); ++x) {
                            if (now.pixel(x, y) != hiddenPicture.pixel(x, y))
                                diff |= QRect(x, y, 1, 1);
                        }
                    }
                    std::string events;
                    for (const std::string& line : trail) events += "\n  " + line;
                    FAIL() << "a pointer move left a trace on the surface, in the pixels "
                           << diff.x() << "," << diff.y() << " " << diff.width() << "x"
                           << diff.height()
                           << "; the events since the decorations were last hidden:" << events;
                }
            } else {
                hiddenPicture = now.copy();
                changed = false;
            }
            trail.clear();
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "[ random   ] " << events << " events (" << presses << " presses, " << hiddenChecks
              << " no-trace checks) in " << seconds << " s; board: " << state().document.board.textCount
              << " texts, " << state().document.board.compCount << " components, "
              << state().document.board.trackCount << " tracks\n";
    EXPECT_GT(hiddenChecks, events / 100) << "the session compared the surface often enough";
}

}  // namespace
}  // namespace veltrona
