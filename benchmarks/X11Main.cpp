// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 benchmarks' main: a QApplication on the xcb platform of the X server in DISPLAY
// (scripts/bench starts Xvfb when there is none), the X11/ benchmarks, then each figure as a
// ratio to its baseline measured in the same run.
#include <QApplication>
#include <QLocale>
#include <cstdio>

#include "benchmarks/BenchReport.h"
#include "benchmarks/BenchSupport.h"
#include "platform/FontFamily.h"

namespace veltrona::bench {
int RunX11StartupChild(const QString& kind);
}

namespace {

using veltrona::bench::Figure;

const Figure kFigures[] = {
    {"X11/PointerMove/Comp", "X11/Baseline/LabelRepaint", 1.2, 0},
    {"X11/PointerMove/Move", "X11/Baseline/LabelRepaint", 1.2, 0},
    {"X11/StartUp", "X11/Baseline/StartUpWithText", 1.2, 0},
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "veltrona_x11_benchmarks: no X server (DISPLAY is not set)\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QLocale::setDefault(QLocale::c());
    std::jthread fonts;
    if (veltrona::bench::IsEditorStartupChild(argc, argv)) {
        fonts = veltrona::StartReadingFontConfiguration();  // as the editor's main does
    }
    QApplication app(argc, argv);

    // The start-up benchmarks run this program again as a child that shows one window.
    const QString childFlag = QStringLiteral("--startup-child=");
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(childFlag)) {
            return veltrona::bench::RunX11StartupChild(arg.mid(childFlag.size()));
        }
    }
    return veltrona::bench::RunBenchmarks(argc, argv, kFigures);
}
