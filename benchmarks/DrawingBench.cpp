// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing on the 1920 x 1080 work space: the floor and clearing baselines, the full redraw of
// the busy board at three zooms and of the worst-case board, and flood fills.
#include <benchmark/benchmark.h>

#include "benchmarks/BenchSupport.h"
#include "benchmarks/FillPatterns.h"
#include "workspace/Grid.h"
#include "workspace/Renderer.h"

namespace veltrona::bench {
namespace {

/// The floor: Qt's own fill of every pixel of the same image.
void BM_ImageFill(benchmark::State& run) {
    auto state = MakeDrawingState(false);
    QImage& image = state->surface.image;
    if (image.size() != kWorkSpaceSize) Fail(QStringLiteral("the surface is not the work space"));
    const QRgb rgb = ResolveColor(state->settings.colors.boardColor) | 0xFF000000u;
    for (auto _ : run) {
        image.fill(rgb);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ImageFill)->Name("Baseline/ImageFill")->Unit(benchmark::kMillisecond);

/// The baseline of the work-space figures: a solid fill of every pixel of the work space.
void BM_ClearWorkSpace(benchmark::State& run) {
    auto state = MakeDrawingState(false);
    for (auto _ : run) {
        ClearWorkSpace(state->workSpaceDrawing());
        benchmark::DoNotOptimize(state->surface.image.constBits());
    }
}
BENCHMARK(BM_ClearWorkSpace)->Name("Baseline/ClearWorkSpace")->Unit(benchmark::kMillisecond);

void BM_RedrawWorkSpace(benchmark::State& run) {
    auto state = MakeDrawingState(true);
    state->view.zoom = static_cast<int16_t>(run.range(0));
    for (auto _ : run) {
        RedrawWorkSpace(state->workSpaceDrawing());
        benchmark::DoNotOptimize(state->surface.image.constBits());
    }
}
BENCHMARK(BM_RedrawWorkSpace)->Name("RedrawWorkSpace/Zoom1")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWorkSpace)->Name("RedrawWorkSpace/Zoom3")->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWorkSpace)
    ->Name("RedrawWorkSpace/HalfSize")
    ->Arg(-1)
    ->Unit(benchmark::kMillisecond);

/// The worst-case board with the Fill colour other than the Track colour, at zoom 1 (the whole
/// board) and at zoom 20 (the top-left components and texts, drawn large).
void BM_RedrawWorstCase(benchmark::State& run) {
    auto state = MakeDrawingState(WorstCasePath());
    state->settings.colors.fillColor = kWorstCaseFillColor;
    state->view.zoom = static_cast<int16_t>(run.range(0));
    for (auto _ : run) {
        RedrawWorkSpace(state->workSpaceDrawing());
        benchmark::DoNotOptimize(state->surface.image.constBits());
    }
}
BENCHMARK(BM_RedrawWorstCase)
    ->Name("RedrawWorkSpace/WorstCase")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWorstCase)
    ->Name("RedrawWorkSpace/WorstCaseZoom20")
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

/// Times the fills of a pattern, the work space put back before each run (outside the
/// timing).
void fillBenchmark(benchmark::State& run, FillPattern pattern) {
    FillJob job = MakeFillJob(pattern);
    EditorState& state = *job.state;
    SavedWorkSpace saved(state);
    for (auto _ : run) {
        run.PauseTiming();
        saved.restore();
        run.ResumeTiming();
        FillWithCanvas(job);
        benchmark::DoNotOptimize(state.surface.image.constBits());
    }
    // How much of the work space the fills painted: a check that they flooded the open area.
    const Canvas& canvas = state.surface.workSpace;
    const Color paint = ColorFromRgb(ResolveColor(job.paint));
    saved.restore();
    int64_t before = 0, after = 0;
    auto count = [&](int64_t& n) {
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) n += canvas.pixel(x, y) == paint;
        }
    };
    count(before);
    FillWithCanvas(job);
    count(after);
    run.counters["painted"] =
        static_cast<double>(after - before) / (double(canvas.width()) * canvas.height());
}

void BM_FloodFill(benchmark::State& run) {
    fillBenchmark(run, static_cast<FillPattern>(run.range(0)));
}
BENCHMARK(BM_FloodFill)
    ->Name("FloodFill/OpenArea")
    ->Arg(int(FillPattern::OpenArea))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFill)
    ->Name("FloodFill/Obstacles")
    ->Arg(int(FillPattern::Obstacles))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFill)
    ->Name("FloodFill/BusyCopper")
    ->Arg(int(FillPattern::BusyCopper))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFill)
    ->Name("FloodFill/BusyFills")
    ->Arg(int(FillPattern::BusyFills))
    ->Unit(benchmark::kMillisecond);

/// The open area filled in a colour other than the border's (a user's own colours): the
/// flood passes through pixels of its own colour, so every run repaints the same area, in
/// blue and green by turns.
void BM_FloodFillOpenOtherColour(benchmark::State& run) {
    auto state = MakeDrawingState(false);
    ClearWorkSpace(state->workSpaceDrawing());
    Canvas& canvas = state->surface.workSpace;
    canvas.setBrushStyle(BrushStyle::Solid);
    bool odd = false;
    for (auto _ : run) {
        odd = !odd;
        canvas.setBrushColor(odd ? 0x00FF0000 : 0x0000FF00);
        canvas.floodFill(1, 1, state->settings.colors.trackColor);
        benchmark::DoNotOptimize(state->surface.image.constBits());
    }
}
BENCHMARK(BM_FloodFillOpenOtherColour)
    ->Name("FloodFill/OpenAreaOtherColour")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrona::bench
