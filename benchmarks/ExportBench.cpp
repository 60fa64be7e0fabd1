// SPDX-License-Identifier: GPL-3.0-or-later
// The Gerber and drill files of the busy board, built in memory; measured against the
// 300/96 print picture of the same board (BuildBoardPicture/300:96) in the same run.
#include <benchmark/benchmark.h>

#include "benchmarks/BenchSupport.h"
#include "printing/GerberExport.h"

namespace veltrona::bench {
namespace {

void BM_GerberExport(benchmark::State& run) {
    auto state = MakeDrawingState(true, QSize(1, 1));
    GerberOptions options;
    options.componentWidth = state->settings.display.componentWidth;
    int64_t bytes = 0;
    for (auto _ : run) {
        const GerberFiles files = BuildGerberFiles(state->document.board, state->components.library, options);
        bytes = files.copper.size() + files.silkscreen.size() + files.outline.size() + files.drill.size();
        benchmark::DoNotOptimize(files.copper.constData());
    }
    run.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_GerberExport)->Name("GerberExport/Busy")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrona::bench
