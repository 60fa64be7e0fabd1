// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

// The screen tests show real windows on the X server in DISPLAY through the xcb platform
// (tests/screen/run-on-xvfb starts one without a window manager).
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
