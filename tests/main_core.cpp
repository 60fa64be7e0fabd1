#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLocale>

// The drawing tests need a Gui application for fonts; it is created once, offscreen.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale::c());
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
