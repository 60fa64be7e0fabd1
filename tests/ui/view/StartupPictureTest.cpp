// What the work space shows right after start-up, before any redraw the user asked for.
#include <gtest/gtest.h>

#include <QApplication>

#include "settings/ConfigFile.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/StartupFiles.h"
#include "view/MainWindow.h"
#include "platform/Color.h"

namespace veltrona {
namespace {

TEST(StartupPicture, TheWholeWorkSpaceShowsTheConfiguredBoardColour) {
    testing::ScopedWorkingDirectory dir;
    testing::writeStartupFiles(dir.path());
    ColorSet colors;
    colors.BoardColor = 0x00406020;  // not the default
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
    const QRgb board = ResolveColor(colors.BoardColor);
    const QRgb grid = ResolveColor(colors.GridColor);
    // Every pixel is the Board colour or a grid dot: none keeps the surface's default grey,
    // in particular not in the band right of and below the designed 550 x 361.
    const QImage shown = s.surface.image.copy(workSpace);
    int other = 0;
    QPoint firstOther;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb c = shown.pixel(x, y) & 0xFFFFFF;
            if (c != (board & 0xFFFFFF) && c != (grid & 0xFFFFFF) && ++other == 1) firstOther = {x, y};
        }
    }
    // The corner marks of the board outline are drawn too: allow their pixels.
    EXPECT_LT(other, 2000) << "first at " << firstOther.x() << "," << firstOther.y();
    EXPECT_EQ(shown.pixel(563, 373) & 0xFFFFFF, board & 0xFFFFFF);
    EXPECT_EQ(shown.pixel(shown.width() - 2, shown.height() - 2) & 0xFFFFFF, board & 0xFFFFFF);
}

}  // namespace
}  // namespace veltrona
