// SPDX-License-Identifier: GPL-3.0-or-later
// The print picture of the busy board, against creating the same white picture.
#include <benchmark/benchmark.h>

#include "benchmarks/BenchSupport.h"
#include "printing/BoardPicture.h"

namespace veltrona::bench {
namespace {

double scaleOf(const benchmark::State& run) {
    return double(run.range(0)) / double(run.range(1));
}

/// Baseline: the white picture of the board at the scale, allocated and cleared.
void BM_CreatePicture(benchmark::State& run) {
    auto state = MakeDrawingState(true, QSize(1, 1));
    const PictureSize size = BoardPictureSize(state->document.board.boardRect, scaleOf(run));
    for (auto _ : run) {
        std::optional<QImage> picture = CreateBoardPicture(size);
        if (!picture) Fail(QStringLiteral("no memory for the picture"));
        benchmark::DoNotOptimize(picture->constBits());
    }
    run.counters["pixels"] = double(size.pixels());
}
BENCHMARK(BM_CreatePicture)
    ->Name("Baseline/CreatePicture/300:96")
    ->Args({300, 96})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreatePicture)
    ->Name("Baseline/CreatePicture/600:100")
    ->Args({600, 100})
    ->Unit(benchmark::kMillisecond);

/// What the print window does: the white picture, then the board drawn into it.
void BM_BuildBoardPicture(benchmark::State& run) {
    auto state = MakeDrawingState(true, QSize(1, 1));
    const double s = scaleOf(run);
    const PictureSize size = BoardPictureSize(state->document.board.boardRect, s);
    for (auto _ : run) {
        std::optional<QImage> picture = CreateBoardPicture(size);
        if (!picture) Fail(QStringLiteral("no memory for the picture"));
        BuildBoardPicture(state->document.board, state->components, state->settings.display.componentWidth,
                       *picture, s, state->settings.print.whatToPrint);
        benchmark::DoNotOptimize(picture->constBits());
    }
}
BENCHMARK(BM_BuildBoardPicture)
    ->Name("BuildBoardPicture/300:96")
    ->Args({300, 96})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildBoardPicture)
    ->Name("BuildBoardPicture/600:100")
    ->Args({600, 100})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrona::bench
