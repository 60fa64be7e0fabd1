#include <QApplication>

#include "view/CommandLine.h"
#include "view/MainWindow.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const veltrona::CommandLineRequest request = veltrona::ParseCommandLine(arguments);
    if (request.kind != veltrona::CommandKind::Editor) {
        return veltrona::RunWithoutWindow(request, argc, argv);
    }
    QApplication app(argc, argv);
    veltrona::MainWindow form;
    form.start();
    if (!request.boardToOpen.isEmpty()) form.openBoard(request.boardToOpen);
    return QApplication::exec();
}
