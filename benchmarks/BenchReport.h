// SPDX-License-Identifier: GPL-3.0-or-later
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
/// time of its only run) and the spread of its repetitions, kept for the table of ratios
/// printed at the end: a large spread tells a run that met a busy machine.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::span<const Figure> figures) : figures_(figures) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    double timeOf(const std::string& name) const;
    /// The coefficients of variation of a figure's and its baseline's repetitions, e.g.
    /// "4%/2%" ("-" for one that ran once).
    std::string spreadOf(const std::string& figure, const std::string& baseline) const;

    std::span<const Figure> figures_;
    std::map<std::string, double> medians_;
    std::map<std::string, double> single_;
    std::map<std::string, double> spreads_;
};

/// Runs the benchmarks named on the command line (all by default), five repetitions each in
/// random order, and prints the table of figures. Returns the process's exit code.
int RunBenchmarks(int argc, char** argv, std::span<const Figure> figures);

}  // namespace veltrona::bench
