// SPDX-License-Identifier: GPL-3.0-or-later
// A long seeded random session on the real main window, every pointer event through the window
// system (so the widgets get their enter and leave events as on a desktop): tool clicks,
// pointer moves, presses and releases of every button, jumps straight from the work space onto
// the scroll bars, the buttons and the menu bar (with clicks there), zoom and scroll commands,
// cut, copy and move, board size drags, New, undo and redo (keys, menu, buttons), Escape and the
// component keys R, X and Y. After every event no count exceeds its table, and the window, read
// back from its backing store, shows in the work space and both strips exactly its picture with
// the decorations of the pointer state inverted over it; events that draw nothing leave the
// picture as it was, and after every view command, scroll, undo and redo the picture is a fresh
// full redraw. Every change the history records is kept as the board's saved file; after every
// undo and redo the board saves to exactly the file kept for the step it went back or on to.
// The seed is printed; VELTRONA_RANDOM_SEED replays it and VELTRONA_RANDOM_EVENTS sets the
// number of events (100000 by default).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeySequence>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <deque>
#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/BoardEquality.h"
#include "model/BoardFile.h"
#include "model/DocumentHistory.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/SurfaceWidget.h"
#include "ui/hardening/HardeningSupport.h"
#include "ui/support/ScreenCheck.h"
#include "app/MainWindowTestAdapter.h"
#include <QMenu>
#include <QScreen>
#include <QTest>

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

    /// Whether the backing store shows, in the work space and both strips, the picture with
    /// the decorations of the pointer state: marked afresh, from the state alone, on the
    /// reference state's overlay. The reason when not.
    std::string screenMismatch() {
        QApplication::processEvents();
        EditorState& s = state();
        EditorState& r = *reference_;
        if (r.surface.image.size() != s.surface.image.size()) r.surface.setClientSize(s.surface.image.size());
        r.surface.setLayout(s.surface.layout);
        r.editing.pointer = s.editing.pointer;
        r.editing.overlay = DecorationOverlayRecord{};  // nothing drawn before: all afresh
        r.view = s.view;
        r.selection.rect = s.selection.rect;
        r.components = s.components;  // the ghost is the current component, in its library
        r.settings.display = s.settings.display;
        r.surface.workSpace.setPenWidth(s.surface.workSpace.penWidth());
        r.surface.workSpace.setPenStyle(s.surface.workSpace.penStyle());
        UpdateDecorationOverlay(r.decorationContext());
        auto* surfaceWidget = form().findChild<SurfaceWidget*>();
        const QImage shot = surfaceWidget->screen()->grabWindow(form().winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint origin = surfaceWidget->mapTo(&form(), QPoint(0, 0));
        const QImage& picture = s.surface.image;
        const QImage& overlay = r.surface.overlay;
        const SurfaceLayout& l = s.surface.layout;
        for (const QRect& area : {l.workSpace, l.horzPos, l.vertPos}) {
            const int left = area.left();
            const int right = area.right();
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const auto* shown = reinterpret_cast<const QRgb*>(shot.constScanLine(y + origin.y())) + origin.x();
                const auto* p = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
                const auto* m = reinterpret_cast<const QRgb*>(overlay.constScanLine(y));
                for (int x = left; x <= right; ++x) {
                    if (((shown[x] ^ p[x] ^ m[x]) & 0x00FFFFFFu) != 0) {
                        return "the screen at " + std::to_string(x) + "," + std::to_string(y) + " shows " +
                               QString::number(shown[x] & 0xFFFFFF, 16).toStdString() + " where the picture is " +
                               QString::number(p[x] & 0xFFFFFF, 16).toStdString() +
                               ((m[x] & 0xFFFFFF) != 0 ? " under a decoration" : " and no decoration");
                    }
                }
            }
        }
        return {};
    }

    MainWindowHarness h;
    Qt::MouseButtons held_ = Qt::NoButton;
    std::unique_ptr<EditorState> reference_ = std::make_unique<EditorState>();
};

TEST_F(RandomSessionTest, NoTableOverflowsAndTheScreenAlwaysShowsThePictureWithTheDecorations) {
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
    SpeedButton* const groupOne[] = {
        windowControls(f).selectButton,    windowControls(f).textButton,
        windowControls(f).componentButton, windowControls(f).trackButton,
        windowControls(f).padButton,       windowControls(f).viaButton,
        windowControls(f).fillButton};
    SpeedButton* const others[] = {windowControls(f).boardSizeButton, windowControls(f).moveButton,
                                   windowControls(f).copyButton, windowControls(f).cutButton};
    QAction* const commands[] = {windowControls(f).zoomInAction, windowControls(f).zoomOutAction,
                                 windowControls(f).zoomNormalAction,
                                 windowControls(f).redrawAction};
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const QSize ws = windowControls(f).workSpaceArea->size();
    QWidget* const central = f.centralWidget();
    // The pointer leaves the work space over the background or a ruler, or jumps straight
    // onto a scroll bar, a button or the menu bar.
    auto leave = [&] {
        switch (pick(6)) {
            case 0: QTest::mouseMove(central, QPoint(300, 25)); break;
            case 1:
                QTest::mouseMove(
                    windowControls(f).horizontalRuler,
                    QPoint(2 + pick(windowControls(f).horizontalRuler->width() - 4), 4));
                break;
            case 2:
                QTest::mouseMove(
                    windowControls(f).verticalRuler,
                    QPoint(4, 2 + pick(windowControls(f).verticalRuler->height() - 4)));
                break;
            case 3: {
                QScrollBar* bar = pick(2) ? windowControls(f).horizontalScrollBar
                                          : windowControls(f).verticalScrollBar;
                QTest::mouseMove(bar, QPoint(pick(bar->width()), pick(bar->height())));
                break;
            }
            case 4: {
                SpeedButton* button = pick(2) ? groupOne[pick(7)] : others[pick(4)];
                QTest::mouseMove(button, QPoint(2 + pick(button->width() - 4), 2 + pick(button->height() - 4)));
                break;
            }
            default: {
                QMenuBar* bar = f.menuBar();
                QTest::mouseMove(bar, bar->actionGeometry(bar->actions().at(pick(bar->actions().size()))).center());
                break;
            }
        }
    };

    // The board after each step of the history, as its saved file: boards[at] is the board now.
    QTemporaryDir snapshots;
    ASSERT_TRUE(snapshots.isValid());
    const QString snapshotPath = snapshots.filePath("snapshot.trx");
    auto savedBytes = [&] {
        SaveBoardFile(state().document.board, snapshotPath);
        QFile file(snapshotPath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    std::deque<QByteArray> boards{savedBytes()};
    std::size_t at = 0;
    int historyChanges = 0;  // steps recorded, undone or redone
    QObject::connect(&f.history(), &DocumentHistory::documentChanged, [&] { ++historyChanges; });
    uint64_t undoChecks = 0;
    // Undo or redo, one of four ways: its key, the window's own command, the Edit menu's
    // action or its button (the last only with no button held).
    auto stepHistory = [&](bool back) -> std::string {
        const int way = pick(held_ ? 3 : 4);
        switch (way) {
            case 0:
                if (back) {
                    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
                } else if (pick(2)) {
                    QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
                } else {
                    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                }
                return back ? "undo key" : "redo key";
            case 1:
                back ? f.undo() : f.redo();
                return back ? "undo" : "redo";
            case 2:
                (back ? windowControls(f).undoAction : windowControls(f).redoAction)->trigger();
                return back ? "Edit > Undo" : "Edit > Redo";
            default: {
                SpeedButton* button =
                    back ? windowControls(f).undoButton : windowControls(f).redoButton;
                QTest::mouseMove(button, QPoint(5, 5));
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
                return back ? "undo button" : "redo button";
            }
        }
    };

    QImage lastPicture = state().surface.image.copy();
    uint64_t screenChecks = 0;
    uint64_t unchangedChecks = 0;
    uint64_t freshChecks = 0;
    uint64_t presses = 0;
    std::vector<std::string> trail;  // the last events, for a report
    const auto started = std::chrono::steady_clock::now();

    for (uint64_t n = 0; n < events; ++n) {
        const ViewState viewBefore = state().view;
        const bool dragBefore = state().editing.pointer.rectangleDrag || state().editing.pointer.tool == Tool::BoardSize;
        const int roll = pick(1000);
        std::string what;
        enum class Step { None, Undo, Redo } step = Step::None;
        const int changesBefore = historyChanges;
        const bool couldUndo = f.history().canUndo();
        const bool couldRedo = f.history().canRedo();
        bool drawsNothing = false;  // an event after which the picture must be as it was
        bool redrawsAll = false;    // an event after which the picture must be a fresh full redraw
        // A press or release may scroll first (the pointer's move to its point, near an edge,
        // with a button held) and then place or select, drawing over the redraw.
        bool drawsAfterScroll = false;
        if (roll < 460) {
            // A move over the work space; with a button held, the pointer is captured and
            // may be outside it.
            const int margin = held_ ? 40 : 0;
            const QPoint p(pick(ws.width() + 2 * margin) - margin,
                           pick(ws.height() + 2 * margin) - margin);
            QTest::mouseMove(windowControls(f).workSpaceArea, p);
            what = "move to " + std::to_string(p.x()) + "," + std::to_string(p.y());
            drawsNothing = !held_;  // a held button may scroll
        } else if (roll < 530) {
            if (held_) continue;  // captured: the moves go to the work space
            leave();
            what = "leave";
            drawsNothing = true;
        } else if (roll < 620) {
            Qt::MouseButton button = buttons[pick(3)];
            if (held_ & button) continue;
            // A right press in "Font" opens the Text dialog: the session uses the others. A
            // press in "Move" or "Copy" acts as the tool it restores as well.
            const PointerState& e = state().editing.pointer;
            const bool restores = e.tool == Tool::Move || e.tool == Tool::Copy;
            if ((restores ? e.savedTool : e.tool) == Tool::Text && button == Qt::RightButton) {
                button = Qt::LeftButton;
                if (held_ & button) continue;
            }
            held_ |= button;
            const QPoint p(pick(ws.width()), pick(ws.height()));
            QTest::mousePress(windowControls(f).workSpaceArea, button, Qt::NoModifier, p);
            what = "press " + std::to_string(int(button)) + " at " + std::to_string(p.x()) + "," + std::to_string(p.y());
            ++presses;
            drawsAfterScroll = true;
        } else if (roll < 700) {
            if (!held_) continue;
            Qt::MouseButton button = Qt::LeftButton;
            for (const Qt::MouseButton b : buttons) {
                if (held_ & b) button = b;
            }
            held_ &= ~button;
            const QPoint p(pick(ws.width()), pick(ws.height()));
            QTest::mouseRelease(windowControls(f).workSpaceArea, button, Qt::NoModifier, p);
            what = "release " + std::to_string(int(button)) + " at " + std::to_string(p.x()) + "," + std::to_string(p.y());
            drawsNothing = !dragBefore;
            drawsAfterScroll = true;
        } else if (roll < 745) {
            // Undo or redo; the keys and commands come while a button is held too.
            const bool back = pick(3) != 0;
            step = back ? Step::Undo : Step::Redo;
            what = stepHistory(back);
            drawsNothing = back ? !couldUndo : !couldRedo;
            redrawsAll = !drawsNothing;
        } else if (roll < 770) {
            // Escape, and the component keys (which act in the Component tool only).
            static constexpr std::array<Qt::Key, 4> keys = {Qt::Key_Escape, Qt::Key_R, Qt::Key_X, Qt::Key_Y};
            const Qt::Key key = keys[std::size_t(pick(4))];
            QTest::keyClick(&f, key);
            what = "key " + QKeySequence(key).toString().toStdString();
            drawsNothing = true;
        } else if (held_) {
            continue;  // tool buttons and commands are out of reach while the pointer is held
        } else if (roll < 840) {
            // Straight from where the pointer is onto a tool button, and a click.
            SpeedButton* button = groupOne[pick(7)];
            QTest::mouseMove(button, QPoint(5, 5));
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            what = "tool " + button->objectName().toStdString();
            drawsNothing = true;
        } else if (roll < 890) {
            SpeedButton* button = others[pick(4)];
            QTest::mouseMove(button, QPoint(5, 5));
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            what = "block tool " + button->objectName().toStdString();
            drawsNothing = button != windowControls(f).cutButton;
        } else if (roll < 915) {
            QAction* command = commands[pick(4)];
            // A disabled command (Zoom Out at half size, Zoom In at the largest zoom) does
            // nothing and redraws nothing.
            const bool enabled = command->isEnabled();
            command->trigger();  // from their keyboard short-cuts: the pointer stays where it is
            what = "view command " + command->objectName().toStdString();
            redrawsAll = enabled && command != windowControls(f).redrawAction;
            drawsNothing = !enabled;
        } else if (roll < 945) {
            // A click on a scroll bar: its track or an arrow, reached straight from where the
            // pointer is.
            QScrollBar* bar = pick(2) ? windowControls(f).horizontalScrollBar
                                      : windowControls(f).verticalScrollBar;
            const QPoint p(pick(bar->width()), pick(bar->height()));
            QTest::mouseMove(bar, p);
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, p);
            what = "scroll bar click";
        } else if (roll < 970) {
            QScrollBar* bar = pick(2) ? windowControls(f).horizontalScrollBar
                                      : windowControls(f).verticalScrollBar;
            bar->setValue(pick(bar->maximum() + 1));
            what = "scroll";
        } else if (roll < 990) {
            // The menu bar: a menu opened with a click and closed with Escape.
            QMenuBar* bar = f.menuBar();
            const QPoint p = bar->actionGeometry(bar->actions().at(pick(bar->actions().size()))).center();
            QTest::mouseMove(bar, p);
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, p);
            QApplication::processEvents();
            if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
            QApplication::processEvents();
            what = "menu opened and closed";
            drawsNothing = true;
        } else {
            leave();
            windowControls(f).newAction->trigger();
            what = "new";
        }
        const ViewState& view = state().view;
        const bool viewMoved = view.zoom != viewBefore.zoom || view.originX != viewBefore.originX ||
                               view.originY != viewBefore.originY;
        if (viewMoved) {
            drawsNothing = false;
            redrawsAll = !drawsAfterScroll;
        }

        trail.push_back(what + " -> " + std::to_string(static_cast<int>(state().editing.pointer.tool)) +
                        (state().editing.pointer.trackInProgress ? " chain" : "") +
                        (state().editing.pointer.rectangleDrag ? " drag" : "") +
                        (state().editing.pointer.decorationsHidden ? " hidden" : "") + (held_ ? " held" : ""));
        if (trail.size() > 12) trail.erase(trail.begin());
        std::string events;
        for (const std::string& line : trail) events += "\n  " + line;
        SCOPED_TRACE("event " + std::to_string(n) + " (" + what + "), seed " + std::to_string(seed) +
                     "; the last events:" + events);
        ASSERT_TRUE(fuzz::countsWithinCapacity(state().document.board));
        const CompShape& shape =
            state().components.library.shape(state().components.current.name.view());
        for (const int count :
             {int(shape.pads.count), int(shape.lines.count), int(shape.rectangles.count),
              int(shape.ellipses.count), int(shape.arcs.count), int(shape.fillPoints.count)}) {
            ASSERT_LE(count, kShapeMaxRecords);
        }
        bool knownMode = false;
        for (const Tool tool : kTools) knownMode = knownMode || state().editing.pointer.tool == tool;
        ASSERT_TRUE(knownMode) << static_cast<int>(state().editing.pointer.tool);

        // The history: a change recorded is kept, an undo or redo gives back what was kept.
        const int stepped = historyChanges - changesBefore;
        if (step == Step::None) {
            ASSERT_LE(stepped, 1) << "one event, one step at most";
            if (stepped == 1) {
                boards.resize(at + 1);
                boards.push_back(savedBytes());
                ++at;
            }
        } else {
            ASSERT_EQ(stepped, (step == Step::Undo ? couldUndo : couldRedo) ? 1 : 0);
            if (stepped == 1) {
                if (step == Step::Undo) {
                    ASSERT_GT(at, 0u);
                    --at;
                } else {
                    ++at;
                    ASSERT_LT(at, boards.size());
                }
                ASSERT_EQ(savedBytes(), boards[at]) << "the board is not the one of that step";
                ++undoChecks;
            }
        }
        const QUndoStack& stack = f.history().stack();
        while (boards.size() > std::size_t(stack.count()) + 1) {  // the oldest steps dropped
            boards.pop_front();
            --at;
        }
        ASSERT_EQ(at, std::size_t(stack.index()));

        ASSERT_EQ(screenMismatch(), "");
        ++screenChecks;
        const QImage& now = state().surface.image;
        if (drawsNothing) {
            ASSERT_TRUE(now == lastPicture) << "an event that draws nothing changed the picture";
            ++unchangedChecks;
        } else {
            lastPicture = now.copy();
        }
        if (redrawsAll) {
            ASSERT_EQ(testing::pictureMismatch(f), "");
            ++freshChecks;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "[ random   ] " << events << " events (" << presses << " presses, " << screenChecks
              << " screen checks, " << unchangedChecks << " unchanged pictures, " << freshChecks
              << " fresh redraws, " << undoChecks << " boards after undo or redo) in " << seconds << " s; board: " << state().document.board.textCount
              << " texts, " << state().document.board.compCount << " components, "
              << state().document.board.trackCount << " tracks\n";
    EXPECT_GT(freshChecks, events / 100) << "the session compared with fresh redraws often enough";
    EXPECT_GT(undoChecks, events / 200) << "the session undid and redid often enough";
}

}  // namespace
}  // namespace veltrona
