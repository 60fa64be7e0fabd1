// SPDX-License-Identifier: GPL-3.0-or-later
// Single primitives of the canvas on the 1920 x 1080 work space: wide lines, a filled circle,
// a wide line outside the clip and a one-pixel line inside it. ReferenceBench.cpp draws the
// same with QPainter.
#include <benchmark/benchmark.h>

#include "benchmarks/BenchSupport.h"
#include "benchmarks/Primitives.h"
#include "workspace/Renderer.h"

namespace veltrona::bench {
namespace {

/// A canvas over the cleared work space, pen and brush in the Track colour.
Canvas& preparedCanvas(EditorState& state, int penWidth) {
    ClearWorkSpace(state.workSpaceDrawing());
    Canvas& canvas = state.surface.workSpace;
    canvas.setPenColor(state.settings.colors.trackColor);
    canvas.setBrushColor(state.settings.colors.trackColor);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.setPenWidth(penWidth);
    return canvas;
}

void BM_Line(benchmark::State& run) {
    auto state = MakeDrawingState(false);
    Canvas& canvas = preparedCanvas(*state, int(run.range(0)));
    for (auto _ : run) {
        canvas.line(kLineStart.x(), kLineStart.y(), kLineEnd.x(), kLineEnd.y());
        benchmark::DoNotOptimize(state->surface.image.constBits());
    }
}
BENCHMARK(BM_Line)->Name("Primitive/WideLine15")->Arg(15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Line)->Name("Primitive/WideLine80")->Arg(80)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Line)->Name("Primitive/ThinLineInside")->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FilledEllipse(benchmark::State& run) {
    auto state = MakeDrawingState(false);
    Canvas& canvas = preparedCanvas(*state, 1);
    const int r = kEllipseRadius;
    const QPoint c = kEllipseCentre;
    for (auto _ : run) {
        canvas.ellipse(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
        benchmark::DoNotOptimize(state->surface.image.constBits());
    }
}
BENCHMARK(BM_FilledEllipse)->Name("Primitive/FilledEllipse100")->Unit(benchmark::kMicrosecond);

void BM_WideLineOffClip(benchmark::State& run) {
    auto state = MakeDrawingState(false);
    Canvas& canvas = preparedCanvas(*state, kOffClipWidth);
    const QImage before = state->surface.image.copy();
    for (auto _ : run) {
        canvas.line(kOffClipStart.x(), kOffClipStart.y(), kOffClipEnd.x(), kOffClipEnd.y());
        benchmark::DoNotOptimize(state->surface.image.constBits());
    }
    if (state->surface.image != before) Fail(QStringLiteral("the line off the clip drew"));
}
BENCHMARK(BM_WideLineOffClip)->Name("Primitive/WideLineOffClip")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veltrona::bench
