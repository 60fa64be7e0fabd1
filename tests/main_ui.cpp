#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

// The window tests drive real widgets on the offscreen platform; the application is created
// once for the whole executable.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
