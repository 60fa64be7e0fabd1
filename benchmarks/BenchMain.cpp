// The benchmarks' main: a QApplication on the offscreen platform (a 1920 x 1080 screen), the
// benchmarks, then each figure as a ratio to its baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "benchmarks/BenchSupport.h"

namespace {

/// The offscreen platform says at every window that it cannot propagate size hints; that
/// says nothing about the measurements, so it is not shown.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

/// A figure, the baseline it is measured against, and its target: at most maxRatio times the
/// baseline and/or at most maxMilliseconds (0 where there is none).
struct Figure {
    const char* name;
    const char* baseline;
    double maxRatio;
    double maxMilliseconds;
};

const Figure kFigures[] = {
    {"RedrawWorkSpace/Zoom1", "Baseline/ClearWorkSpace", 100, 16},
    {"RedrawWorkSpace/Zoom3", "Baseline/ClearWorkSpace", 100, 16},
    {"RedrawWorkSpace/HalfSize", "Baseline/ClearWorkSpace", 100, 16},
    {"PointerMove/Comp", "Baseline/ClearWorkSpace", 0, 0.2},
    {"PointerMove/Move", "Baseline/ClearWorkSpace", 0, 0.2},
    {"PointerMove/CompHandlerOnly", "Baseline/ClearWorkSpace", 0, 0},
    {"PointerMove/MoveHandlerOnly", "Baseline/ClearWorkSpace", 0, 0},
    {"FloodFill/OpenArea", "Baseline/ClearWorkSpace", 12, 0},
    {"FloodFill/Obstacles", "Baseline/ClearWorkSpace", 0, 0},
    {"FloodFill/OpenAreaOtherColour", "Baseline/ClearWorkSpace", 0, 0},
    {"BuildBoardPicture/300:96", "Baseline/CreatePicture/300:96", 0, 150},
    {"BuildBoardPicture/600:100", "Baseline/CreatePicture/600:100", 0, 0},
    {"LoadBoardFile", "Baseline/ReadFileBytes", 0, 0},
    {"SaveBoardFile", "Baseline/WriteFileBytes", 0, 0},
    {"StartUp/FirstDrawnWorkSpace", "Baseline/BareMainWindowStartUp", 1.3, 0},
};

/// The console output, plus each benchmark's time (the median of its repetitions, or the
/// time of its only run) kept for the table of ratios printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians_[name] = seconds;
            } else {
                single_[name] = seconds;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-30s %12s  %-32s %12s %9s  %s\n", "figure", "ms", "baseline", "ms", "ratio",
                    "target");
        for (const Figure& f : kFigures) {
            const double t = timeOf(f.name);
            const double b = timeOf(f.baseline);
            if (t < 0 || b <= 0) continue;
            std::string target;
            bool met = true;
            if (f.maxMilliseconds > 0) {
                target += "<= " + number(f.maxMilliseconds) + " ms";
                met = met && t * 1e3 <= f.maxMilliseconds;
            }
            if (f.maxRatio > 0) {
                if (!target.empty()) target += ", ";
                target += "<= " + number(f.maxRatio) + " x baseline";
                met = met && t / b <= f.maxRatio;
            }
            if (!target.empty()) target += met ? "  met" : "  MISSED";
            std::printf("%-30s %12.4f  %-32s %12.4f %9.2f  %s\n", f.name, t * 1e3, f.baseline,
                        b * 1e3, t / b, target.c_str());
        }
        std::fflush(stdout);
    }

private:
    double timeOf(const std::string& name) const {
        if (auto it = medians_.find(name); it != medians_.end()) return it->second;
        if (auto it = single_.find(name); it != single_.end()) return it->second;
        return -1;
    }
    static std::string number(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }

    std::map<std::string, double> medians_;
    std::map<std::string, double> single_;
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
    QApplication app(argc, argv);

    // The start-up benchmarks run this program again as a child that shows one window.
    const QString childFlag = QStringLiteral("--startup-child=");
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(childFlag))
            return veltrona::bench::RunStartupChild(arg.mid(childFlag.size()));
    }

    // Repetitions in random order, so that a figure and its baseline share the machine's
    // moods; the median of each is compared. Arguments given on the command line win.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string minTime = "--benchmark_min_time=0.2";
    args.insert(args.begin() + 1,
                {repetitions.data(), aggregates.data(), interleave.data(), minTime.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
