// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchmarks/BenchReport.h"

#include <cstdio>

namespace veltrona::bench {
namespace {

// Collects the times of a benchmark run and prints each figure as a ratio to its baseline.
// RunBenchmarks() sets the options and hands a RatioReporter to the library, which calls
// ReportRuns() as results come in and Finalize() after the last one. The maps filled by the first
// are read by the second through timeOf() and spreadOf(), with all times in seconds.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        // The adjusted time is per iteration in the run's own unit, and dividing by the unit's
        // multiplier gives seconds: 2.5 ms becomes 2.5 / 1000 = 0.0025.
        const double seconds =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        // The function name has no aggregate suffix, so the median and the cv of one benchmark
        // share a key that matches Figure::name.
        const std::string name = run.run_name.function_name;
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median") medians_[name] = seconds;
            // A percentage's fraction is kept as it is, not per iteration.
            if (run.aggregate_name == "cv") spreads_[name] = run.real_accumulated_time;
        } else {
            // Later repetitions overwrite earlier ones here, which does no harm as timeOf()
            // prefers the median.
            single_[name] = seconds;
        }
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\n%-34s %11s  %-34s %11s %8s %11s  %s\n", "figure", "ms", "baseline", "ms",
                "ratio", "spread", "target");
    for (const Figure& f : figures_) {
        const double t = timeOf(f.name);
        const double b = timeOf(f.baseline);
        // A benchmark left out by a filter has the time -1, and its row is skipped. The test of b
        // also keeps the divisions below from a zero baseline.
        if (t < 0 || b <= 0) continue;
        std::string target;
        bool met = true;
        // With limits of 16 ms and 100 x, 15 ms against a baseline of 0.2 ms is a ratio of 75 and
        // meets both; 18 ms misses, though its ratio of 90 is within the limit.
        if (f.maxMilliseconds > 0) {
            target += "<= " + number(f.maxMilliseconds) + " ms";
            met = met && t * 1e3 <= f.maxMilliseconds;
        }
        if (f.maxRatio > 0) {
            if (!target.empty()) target += ", ";
            target += "<= " + number(f.maxRatio) + " x baseline";
            met = met && t / b <= f.maxRatio;
        }
        // A miss is only printed; it does not change the exit code of RunBenchmarks().
        if (!target.empty()) target += met ? "  met" : "  MISSED";
        std::printf("%-34s %11.5g  %-34s %11.5g %8.3f %11s  %s\n", f.name, t * 1e3, f.baseline,
                    b * 1e3, t / b, spreadOf(f.name, f.baseline).c_str(), target.c_str());
    }
    std::fflush(stdout);
}

std::string RatioReporter::spreadOf(const std::string& figure, const std::string& baseline) const {
    const auto percent = [this](const std::string& name) {
        const auto it = spreads_.find(name);
        if (it == spreads_.end()) return std::string("-");
        char text[16];
        std::snprintf(text, sizeof text, "%.0f%%", it->second * 100);
        return std::string(text);
    };
    return percent(figure) + "/" + percent(baseline);
}

double RatioReporter::timeOf(const std::string& name) const {
    if (auto it = medians_.find(name); it != medians_.end()) return it->second;
    if (auto it = single_.find(name); it != single_.end()) return it->second;
    return -1;
}

int RunBenchmarks(int argc, char** argv, std::span<const Figure> figures) {
    // Repetitions in random order, so that a figure and its baseline share the machine's
    // moods; the median of each is compared. Arguments given on the command line win.
    std::vector<char*> args(argv, argv + argc);
    // The options are named strings because Initialize() takes pointers to writable characters,
    // which must stay alive while it parses.
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string minTime = "--benchmark_min_time=0.2";
    // They go right after the program's name, before the user's arguments: the library parses in
    // order, so a later flag replaces an earlier one.
    args.insert(args.begin() + 1,
                {repetitions.data(), aggregates.data(), interleave.data(), minTime.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // Initialize() removes the flags it knows and lowers the count; whatever is left is unknown
    // and ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter(figures);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace veltrona::bench
