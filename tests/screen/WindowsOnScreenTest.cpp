// SPDX-License-Identifier: GPL-3.0-or-later
// Windows as they come out on an X server without a window manager: nothing there acts on a
// request to maximise, so a window that is to fill the screen has to size itself.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "printing/PrintPreviewWindow.h"
#include "ui/printing/ModalAnswer.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/StartupFiles.h"
#include "app/MainWindow.h"
#include "app/MainWindowTestAdapter.h"

// Rectangles in failure messages as their place and size.
static void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace veltrona {
namespace {

TEST(WindowsOnScreenTest, MainWindowAndPrintPreviewCoverTheScreensAvailableArea) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    testing::ScopedWorkingDirectory dir;
    testing::writeStartupFiles(dir.path());
    testing::ScriptedDialogs dialogs;
    MainWindow form(&dialogs);
    form.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect available = form.screen()->availableGeometry();
    // Smaller than the screen is what the windows come out as when left to their designed
    // sizes, so covering it is the windows' own doing.
    ASSERT_GT(available.width(), 1000);
    EXPECT_EQ(form.frameGeometry(), available);

    bool shown = false;
    testing::answerModal<PrintPreviewWindow>([&](PrintPreviewWindow& preview) {
        shown = QTest::qWaitForWindowExposed(&preview);
        EXPECT_TRUE(preview.isMaximized());
        EXPECT_EQ(preview.frameGeometry(), available);
        preview.close();
    });
    windowControls(form).printPreviewAction->trigger();
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace veltrona
