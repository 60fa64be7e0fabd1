#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

#include "view/MainWindow.h"
#include "view/ProgramIcon.h"

// Until the full command line arrives: "--version" prints the version and ends; a single
// further argument is a board file to open once the window is up.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("veltrona %s\n", VELTRONA_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);  // takes Qt's own options (-platform ...) out of argv
    QApplication::setApplicationName(QStringLiteral("veltrona"));
    QApplication::setApplicationVersion(QStringLiteral(VELTRONA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("veltrona"));
    QApplication::setWindowIcon(veltrona::ProgramIcon());
    veltrona::MainWindow form;
    form.start();
    if (argc >= 2) form.openBoardFile(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    return QApplication::exec();
}
