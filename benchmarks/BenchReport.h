#pragma once

// The benchmark programs' common main part: the run options (repetitions in random order) and
// the reporter that prints, at the end, each figure beside its baseline from the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <span>
#include <string>
#include <vector>

namespace veltrona::bench {

/// A figure, the baseline it is measured against, and its target: at most maxRatio times the
/// baseline and/or at most maxMilliseconds (0 where there is none; both 0: reported only).
struct Figure {
    const char* name;
    const char* baseline;
    double maxRatio;
    double maxMilliseconds;
};

/// The console output, plus each benchmark's time (the median of its repetitions, or the
/// time of its only run) kept for the table of ratios printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::span<const Figure> figures) : figures_(figures) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    double timeOf(const std::string& name) const;

    std::span<const Figure> figures_;
    std::map<std::string, double> medians_;
    std::map<std::string, double> single_;
};

/// Runs the benchmarks named on the command line (all by default), five repetitions each in
/// random order, and prints the table of figures. Returns the process's exit code.
int RunBenchmarks(int argc, char** argv, std::span<const Figure> figures);

}  // namespace veltrona::bench
