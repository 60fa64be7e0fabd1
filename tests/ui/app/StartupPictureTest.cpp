// SPDX-License-Identifier: GPL-3.0-or-later
// What the work space shows right after start-up, before any redraw the user asked for.
#include <gtest/gtest.h>

#include <QApplication>

#include "settings/ConfigFile.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/StartupFiles.h"
#include "app/MainWindow.h"
#include "platform/Color.h"

namespace veltrona {
namespace {

TEST(StartupPicture, TheWholeWorkSpaceShowsTheConfiguredBoardColour) {
    testing::ScopedWorkingDirectory dir;
    testing::writeStartupFiles(dir.path());
    ColorSet colors;
    colors.boardColor = 0x00406020;  // not the default
    DisplaySwitches display;
    PrintSettings print;
    WriteConfiguration(dir.file("board.cfg"), colors, display, print);

    testing::ScriptedDialogs dialogs;
    MainWindow form(&dialogs);
    form.start();
    QApplication::processEvents();
    const EditorState& s = form.state();
    const QRect workSpace = s.surface.layout.workSpace;
    ASSERT_GT(workSpace.width(), 550 + 21) << "the window is larger than its designed size";
    ASSERT_GT(workSpace.height(), 361 + 21);
    const QRgb board = ResolveColor(colors.boardColor);
    const QRgb grey = ResolveColor(kButtonFaceColor);
    ASSERT_NE(board & 0xFFFFFF, grey & 0xFFFFFF);
    // No pixel keeps the surface's default grey (grid dots, corner marks and the Board colour
    // are all there may be), in particular not in the band right of and below the designed
    // 550 x 361.
    const QImage shown = s.surface.image.copy(workSpace);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            ASSERT_NE(shown.pixel(x, y) & 0xFFFFFF, grey & 0xFFFFFF) << "at " << x << "," << y;
        }
    }
    EXPECT_EQ(shown.pixel(563, 373) & 0xFFFFFF, board & 0xFFFFFF);
    EXPECT_EQ(shown.pixel(shown.width() - 2, shown.height() - 2) & 0xFFFFFF, board & 0xFFFFFF);
}

}  // namespace
}  // namespace veltrona
