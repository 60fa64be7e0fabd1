// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pointer events go through the window system's queue, as the desktop delivers them: the
// widget under the pointer gets a move, the widget a press began in keeps the moves and the
// release of that press (pointer capture), and two quick presses make a double-click. The
// window tests are built with QTEST_QPA_MOUSE_HANDLING for that (tests/CMakeLists.txt): it
// must be the same in every file of the executable, since it changes QTest's inline code.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "model/BoardFile.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/PointerArea.h"
#include "ui/support/ScreenCheck.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/StartupFiles.h"
#include "app/MainWindow.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona::testing {

/// The real main window at its designed outer size 646 x 486 (work space 550 x 361 at
/// 67, 59), zoom 1 and origin 0, so that work-space pixels are board units. The pointer is
/// driven with real events: moves, presses and releases on the work space, moves over the
/// window's background and the rulers, clicks on the tool buttons.
class EditingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeStartupFiles(dir.path());
        form = std::make_unique<MainWindow>(&dialogs);
        form->start();
        QApplication::processEvents();
        resizeOuter(646, 486);
    }

    void TearDown() override {
        for (const QPointer<QTimer>& poll : pendingAnswers) {
            if (poll.isNull()) continue;
            if (poll->isActive()) ADD_FAILURE() << "a dialog the test answers never opened";
            delete poll.data();
        }
    }

    void resizeOuter(int w, int h) {
        form->setOuterSize({w, h});
        ASSERT_EQ(form->outerSize(), QSize(w, h));
    }

    EditorState& state() { return form->state(); }
    PointerState& edit() { return form->state().editing.pointer; }
    Tool tool() { return edit().tool; }

    void moveTo(int x, int y) {
        QTest::mouseMove(windowControls(*form).workSpaceArea, QPoint(x, y));
    }
    void pressAt(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        moveTo(x, y);
        QTest::mousePress(windowControls(*form).workSpaceArea, button, {}, QPoint(x, y));
    }
    void releaseAt(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(windowControls(*form).workSpaceArea, button, {}, QPoint(x, y));
    }
    void clickAt(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        pressAt(x, y, button);
        releaseAt(x, y, button);
    }
    /// A double-click at one point: press, release, the double-click press, release.
    void doubleClickAt(int x, int y) {
        moveTo(x, y);
        QTest::mouseDClick(windowControls(*form).workSpaceArea, Qt::LeftButton, {}, QPoint(x, y));
    }
    /// A drag with the button held, through the given points, released at the last.
    void dragThrough(std::initializer_list<QPoint> points) {
        const QPoint first = *points.begin();
        pressAt(first.x(), first.y());
        QPoint last = first;
        for (const QPoint& p : points) {
            QTest::mouseMove(windowControls(*form).workSpaceArea, p);
            last = p;
        }
        releaseAt(last.x(), last.y());
    }
    /// The pointer leaves the work space over the window's background, next to the tool bar.
    void leaveOverBackground() { QTest::mouseMove(form->centralWidget(), QPoint(300, 25)); }
    /// A tool button clicked the way the pointer reaches it: over the background first.
    void clickTool(SpeedButton* button) {
        leaveOverBackground();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    /// A double-click on a tool button: the first click selects the tool, the second opens its
    /// dialog while the button is down.
    void doubleClickTool(SpeedButton* button) {
        leaveOverBackground();
        QTest::mouseDClick(button, Qt::LeftButton);
    }

    /// Runs `answer` on the next modal dialog as soon as it is open (the events processed
    /// before it opens do not count); a dialog the answer leaves open is cancelled and
    /// reported, so a failing test never hangs.
    void whenModal(std::function<void(QDialog&)> answer) {
        auto* poll = new QTimer(qApp);
        pendingAnswers.emplace_back(poll);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            poll->stop();
            poll->deleteLater();
            answer(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog->reject();
            }
        });
        poll->start();
    }

    /// A pad placed at (100, 100) and selected with a rectangle drawn around it in the Select
    /// tool.
    void placeAndSelectPad() {
        clickTool(windowControls(*form).padButton);
        clickAt(100, 100);
        clickTool(windowControls(*form).selectButton);
        dragThrough({{90, 90}, {110, 110}});
        EXPECT_TRUE(state().document.board.isSelected(ObjectKind::Pad, 1));
    }

    /// The board as its file holds it.
    QByteArray savedBytes() {
        const QString path = dir.file("saved.trx");
        SaveBoardFile(state().document.board, path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    /// The screen is the picture plus the decorations of the pointer state, in the backing
    /// store and when the widgets paint themselves afresh.
    void expectScreenTrue(const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(testing::screenMismatch(*form, testing::grabbedSurface(*form)), "");
        EXPECT_EQ(testing::screenMismatch(*form, testing::renderedSurface(*form)), "");
    }

    QImage picture() { return state().surface.image.copy(); }
    /// The work space and both strips of `image` (a surface-sized picture), everything else
    /// black: the parts of the window the surface's picture shows.
    QImage surfaceAreas(const QImage& image) {
        const SurfaceLayout& l = state().surface.layout;
        QImage areas(image.size(), QImage::Format_RGB32);
        areas.fill(qRgb(0, 0, 0));
        for (const QRect& area : {l.workSpace, l.horzPos, l.vertPos}) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) areas.setPixel(x, y, image.pixel(x, y));
            }
        }
        return areas;
    }
    /// The work space and both strips as the window shows them (read back from the window
    /// after the pending paints): the picture with the decorations composed on it.
    QImage shownPicture() { return surfaceAreas(testing::grabbedSurface(*form)); }
    /// The same parts of the picture alone.
    QImage pictureAlone() { return surfaceAreas(state().surface.image); }
    Color workSpacePixel(int x, int y) { return state().surface.workSpace.pixel(x, y); }
    Color resolved(Color c) { return ColorFromRgb(ResolveColor(c)); }

    ScopedWorkingDirectory dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> form;
    std::vector<QPointer<QTimer>> pendingAnswers;
};

}  // namespace veltrona::testing
