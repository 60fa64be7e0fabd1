// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

// The drawing tests need a Gui application for fonts; it is created once, offscreen.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's settings file lives in the user's configuration folder: point that at a
    // folder of this run, so no test reads or changes the real one.
    QTemporaryDir configHome(QDir::tempPath() + QStringLiteral("/veltrona-config-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QLocale::setDefault(QLocale::c());
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
