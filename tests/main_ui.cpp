// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

// The window tests drive real widgets on the offscreen platform; the application is created
// once for the whole executable.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's data and configuration folders of this run are its own, empty ones: the
    // windows find no board.lib or board.cfg there that the tests did not put there, and a
    // saved configuration and the program's own settings file stay in the run.
    QTemporaryDir userFolders;
    if (!userFolders.isValid()) return 2;
    qputenv("XDG_DATA_HOME", QFile::encodeName(userFolders.filePath("data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(userFolders.filePath("config")));
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
