// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks' main: a QApplication on the offscreen platform (a 1920 x 1080 screen), the
// benchmarks, then each figure as a ratio to its baseline measured in the same run.
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

#include "benchmarks/BenchReport.h"
#include "benchmarks/BenchSupport.h"
#include "platform/FontFamily.h"

namespace {

/// The offscreen platform says at every window that it cannot propagate size hints; that
/// says nothing about the measurements, so it is not shown.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

using veltrona::bench::Figure;

const Figure kFigures[] = {
    {"Baseline/ClearWorkSpace", "Baseline/ImageFill", 1.1, 0},
    {"RedrawWorkSpace/Zoom1", "Baseline/ClearWorkSpace", 100, 16},
    {"RedrawWorkSpace/Zoom3", "Baseline/ClearWorkSpace", 100, 16},
    {"RedrawWorkSpace/HalfSize", "Baseline/ClearWorkSpace", 100, 16},
    {"RedrawWorkSpace/Zoom1", "Baseline/ImageFill", 0, 0},
    {"RedrawWorkSpace/Zoom3", "Baseline/ImageFill", 0, 0},
    {"RedrawWorkSpace/HalfSize", "Baseline/ImageFill", 0, 0},
    {"RedrawWorkSpace/WorstCase", "RedrawWorkSpace/Zoom1", 2, 0},
    {"RedrawWorkSpace/WorstCaseZoom20", "RedrawWorkSpace/Zoom1", 0, 0},
    {"PointerMove/Comp", "Baseline/ClearWorkSpace", 0, 0.2},
    {"PointerMove/Move", "Baseline/ClearWorkSpace", 0, 0.2},
    {"PointerMove/CompHandlerOnly", "Baseline/ClearWorkSpace", 0, 0},
    {"PointerMove/MoveHandlerOnly", "Baseline/ClearWorkSpace", 0, 0},
    {"FloodFill/OpenArea", "Baseline/ClearWorkSpace", 12, 0},
    {"FloodFill/Obstacles", "Baseline/ClearWorkSpace", 0, 0},
    {"FloodFill/OpenAreaOtherColour", "Baseline/ClearWorkSpace", 0, 0},
    {"FloodFill/OpenArea", "Reference/OpenCVFloodFill/OpenArea", 1.0, 0},
    {"FloodFill/Obstacles", "Reference/OpenCVFloodFill/Obstacles", 1.0, 0},
    {"FloodFill/BusyCopper", "Reference/OpenCVFloodFill/BusyCopper", 1.0, 0},
    {"FloodFill/BusyFills", "Reference/OpenCVFloodFill/BusyFills", 1.0, 0},
    {"Primitive/WideLine15", "Reference/QPainter/WideLine15", 1.0, 0},
    {"Primitive/WideLine80", "Reference/QPainter/WideLine80", 1.0, 0},
    {"Primitive/FilledEllipse100", "Reference/QPainter/FilledEllipse100", 1.0, 0},
    {"Primitive/WideLineOffClip", "Primitive/ThinLineInside", 1.0, 0},
    {"BuildBoardPicture/300:96", "Baseline/CreatePicture/300:96", 0, 150},
    {"BuildBoardPicture/600:100", "Baseline/CreatePicture/600:100", 0, 0},
    {"GerberExport/Busy", "BuildBoardPicture/300:96", 5, 0},
    {"ArtworkExport/LargeBoardSvg", "ArtworkExport/BusySvg", 0, 0},
    {"LoadBoardFile", "Baseline/ReadFileBytes", 0, 0},
    {"SaveBoardFile", "Baseline/WriteFileBytes", 0, 0},
    {"RecordUndoStep", "SaveBoardFile", 0.1, 0},
    {"StartUp/FirstDrawnWorkSpace", "Baseline/BareMainWindowStartUp", 1.3, 0},
};

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform with one 1920 x 1080 screen at 96 dots per inch.
    QTemporaryDir configDir;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (configDir.isValid() && (platform.isEmpty() || platform == "offscreen")) {
        const QString config = configDir.filePath(QStringLiteral("screens.json"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920,)"
                       R"( "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            file.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QLocale::setDefault(QLocale::c());
    qInstallMessageHandler(quietMessages);
    std::jthread fonts;
    if (veltrona::bench::IsEditorStartupChild(argc, argv)) {
        fonts = veltrona::StartReadingFontConfiguration();  // as the editor's main does
    }
    QApplication app(argc, argv);

    // The start-up benchmarks run this program again as a child that shows one window.
    const QString childFlag = QStringLiteral("--startup-child=");
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(childFlag))
            return veltrona::bench::RunStartupChild(arg.mid(childFlag.size()));
    }

    return veltrona::bench::RunBenchmarks(argc, argv, kFigures);
}
