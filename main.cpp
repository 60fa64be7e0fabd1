// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFileInfo>
#include <QSet>

#include "platform/FontFamily.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"

namespace {

/// The program's own arguments: argv without the options Qt's application object takes
/// (-platform NAME, -reverse ...), which QApplication reads from argv itself.
QStringList programArguments(int argc, char** argv) {
    static const QSet<QString> withValue{
        "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-display",
        "-geometry", "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-style",
        "-stylesheet", "-session", "-screen"};
    static const QSet<QString> alone{"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (i > 0 && withValue.contains(argument)) {
            ++i;
            continue;
        }
        if (i > 0 && alone.contains(argument)) continue;
        arguments << argument;
    }
    return arguments;
}

}  // namespace

// Without arguments: the editor. With a board file: the editor with that board open. The
// export commands, --help and --version run without a window.
int main(int argc, char** argv) {
    const veltrona::CommandLineRequest request =
        veltrona::ParseCommandLine(programArguments(argc, argv));
    if (request.kind != veltrona::CommandKind::Editor) {
        return veltrona::RunWithoutWindow(request, argc, argv);
    }
    // The font configuration is read while the application connects to the display.
    const std::jthread fonts = veltrona::StartReadingFontConfiguration();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veltrona"));
    QApplication::setApplicationVersion(QStringLiteral(VELTRONA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.veltrona.Veltrona"));
    veltrona::MainWindow form;
    // The other windows (dialogs, print preview) show the main window's icon, built once.
    QApplication::setWindowIcon(form.windowIcon());
    form.handleTerminationSignals();
    // The board named on the command line is opened with the recovery copies in view, so a
    // copy of its unsaved changes is put on it, never under it.
    form.start(request.boardToOpen.isEmpty() ? QString()
                                             : QFileInfo(request.boardToOpen).absoluteFilePath());
    return QApplication::exec();
}
