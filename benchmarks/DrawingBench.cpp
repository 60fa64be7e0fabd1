// Drawing on the 1920 x 1080 work space: the clearing baseline, the full redraw of the busy
// board at three zooms, and flood fills.
#include <benchmark/benchmark.h>

#include <cstring>

#include "benchmarks/BenchSupport.h"
#include "view/Grid.h"
#include "view/Renderer.h"

namespace veltrona::bench {
namespace {

/// The baseline of every work-space figure: a solid fill of every pixel of the work space.
void BM_ClearWorkSpace(benchmark::State& run) {
    auto state = MakeDrawingState(false);
    for (auto _ : run) {
        ClearWorkSpace(*state);
        benchmark::DoNotOptimize(state->surface.image.constBits());
    }
}
BENCHMARK(BM_ClearWorkSpace)->Name("Baseline/ClearWorkSpace")->Unit(benchmark::kMillisecond);

void BM_RedrawWorkSpace(benchmark::State& run) {
    auto state = MakeDrawingState(true);
    state->view.zoom = static_cast<int16_t>(run.range(0));
    for (auto _ : run) {
        RedrawWorkSpace(*state);
        benchmark::DoNotOptimize(state->surface.image.constBits());
    }
}
BENCHMARK(BM_RedrawWorkSpace)->Name("RedrawWorkSpace/Zoom1")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWorkSpace)->Name("RedrawWorkSpace/Zoom3")->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWorkSpace)
    ->Name("RedrawWorkSpace/HalfSize")
    ->Arg(-1)
    ->Unit(benchmark::kMillisecond);

/// Red obstacles over the cleared work space: staggered pads 6 pixels across every 12
/// pixels, with one-pixel strokes between some of them, leaving the area connected.
void drawObstacles(EditorState& state) {
    ClearWorkSpace(state);
    Canvas& canvas = state.surface.workSpace;
    canvas.setPenColor(state.settings.colors.TrackColor);
    canvas.setBrushColor(state.settings.colors.TrackColor);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setPenWidth(1);
    for (int row = 0, y = 8; y < canvas.height(); ++row, y += 12) {
        for (int column = 0, x = 8 + (row % 2) * 6; x < canvas.width(); ++column, x += 12) {
            canvas.ellipse(x - 3, y - 3, x + 3, y + 3);
            if ((row + column) % 3 == 0) canvas.line(x + 4, y - 2, x + 8, y + 2);
        }
    }
}

/// The work space as it is now, put back before every run of a fill that changes it for good.
class SavedWorkSpace {
public:
    explicit SavedWorkSpace(EditorState& state)
        : image_(state.surface.image), saved_(image_.copy()) {}
    void restore() {
        std::memcpy(image_.bits(), saved_.constBits(), static_cast<size_t>(saved_.sizeInBytes()));
    }

private:
    QImage& image_;
    const QImage saved_;
};

/// One flood fill from the work space's top-left pixel as the renderer fills: the Fill colour
/// up to the Track colour (the same red at start, so the filled area becomes border).
void fillAsRenderer(EditorState& state) {
    Canvas& canvas = state.surface.workSpace;
    canvas.setBrushColor(state.settings.colors.FillColor);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.floodFill(1, 1, state.settings.colors.TrackColor);
}

void fillBenchmark(benchmark::State& run, EditorState& state) {
    SavedWorkSpace saved(state);
    for (auto _ : run) {
        run.PauseTiming();
        saved.restore();
        run.ResumeTiming();
        fillAsRenderer(state);
        benchmark::DoNotOptimize(state.surface.image.constBits());
    }
    // How much of the work space the fill painted: a check that it flooded the open area.
    const Canvas& canvas = state.surface.workSpace;
    const Color paint = ColorFromRgb(ResolveColor(state.settings.colors.FillColor));
    saved.restore();
    int64_t before = 0, after = 0;
    auto count = [&](int64_t& n) {
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) n += canvas.pixel(x, y) == paint;
        }
    };
    count(before);
    fillAsRenderer(state);
    count(after);
    run.counters["painted"] =
        static_cast<double>(after - before) / (double(canvas.width()) * canvas.height());
}

void BM_FloodFillOpen(benchmark::State& run) {
    auto state = MakeDrawingState(false);
    ClearWorkSpace(*state);
    fillBenchmark(run, *state);
}
BENCHMARK(BM_FloodFillOpen)->Name("FloodFill/OpenArea")->Unit(benchmark::kMillisecond);

void BM_FloodFillObstacles(benchmark::State& run) {
    auto state = MakeDrawingState(false);
    drawObstacles(*state);
    fillBenchmark(run, *state);
}
BENCHMARK(BM_FloodFillObstacles)->Name("FloodFill/Obstacles")->Unit(benchmark::kMillisecond);

/// The open area filled in a colour other than the border's (a user's own colours): the
/// flood passes through pixels of its own colour, so every run repaints the same area, in
/// blue and green by turns.
void BM_FloodFillOpenOtherColour(benchmark::State& run) {
    auto state = MakeDrawingState(false);
    ClearWorkSpace(*state);
    Canvas& canvas = state->surface.workSpace;
    canvas.setBrushStyle(BrushStyle::Solid);
    bool odd = false;
    for (auto _ : run) {
        odd = !odd;
        canvas.setBrushColor(odd ? 0x00FF0000 : 0x0000FF00);
        canvas.floodFill(1, 1, state->settings.colors.TrackColor);
        benchmark::DoNotOptimize(state->surface.image.constBits());
    }
}
BENCHMARK(BM_FloodFillOpenOtherColour)
    ->Name("FloodFill/OpenAreaOtherColour")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrona::bench
