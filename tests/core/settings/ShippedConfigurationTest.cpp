// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "settings/ConfigFile.h"
#include "app/EditorState.h"

namespace veltrona {
namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// packaging/board.cfg is installed with the program and put into run/ by scripts/run: it is
// the configuration that "Save configuration" writes for the built-in settings, except that
// its board resolution is 100 pixels per inch, so a new user prints at true size. The
// built-in default itself stays 96.
TEST(ShippedConfiguration, HoldsTheBuiltInSettingsAtTrueSize) {
    EditorState state;
    state.setDefaults();
    ASSERT_EQ(state.settings.print.boardPpi, 96);
    state.settings.print.boardPpi = kTrueSizeBoardPpi;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteConfiguration(dir.filePath("board.cfg"), state.settings.colors, state.settings.display, state.settings.print);
    const QByteArray shipped = bytesOf(QStringLiteral(VELTRONA_SHIPPED_CONFIGURATION));
    ASSERT_EQ(shipped.size(), kConfigFileSize);
    EXPECT_EQ(shipped.toHex(' '), bytesOf(dir.filePath("board.cfg")).toHex(' '));
    ColorSet colors;
    DisplaySwitches display;
    PrintSettings print;
    ReadConfiguration(QStringLiteral(VELTRONA_SHIPPED_CONFIGURATION), {colors, display, print});
    EXPECT_EQ(print.boardPpi, 100);
    EXPECT_EQ(print.printerDpi, 300);
}

}  // namespace
}  // namespace veltrona
