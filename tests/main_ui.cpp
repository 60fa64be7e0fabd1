#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

// The window tests drive real widgets on the offscreen platform; the application is created
// once for the whole executable.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's settings file lives in the user's configuration folder: point that at a
    // folder of this run, so no test reads or changes the real one.
    QTemporaryDir configHome(QDir::tempPath() + QStringLiteral("/veltrona-config-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
