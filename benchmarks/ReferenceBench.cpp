// SPDX-License-Identifier: GPL-3.0-or-later
// The same-run references: OpenCV's cv::floodFill on the pictures our fills fill (checked to
// paint the same pixels), and QPainter's non-anti-aliased lines and ellipse of the sizes our
// primitives draw. OpenCV is a dependency of the benchmarks alone.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "benchmarks/BenchSupport.h"
#include "benchmarks/FillPatterns.h"
#include "benchmarks/Primitives.h"

namespace veltrona::bench {
namespace {

/// cv::floodFill over the job's work space, read as one 32-bit value per pixel: from each
/// seed that is not already painted or border, the 4-connected pixels of the seed's value are
/// painted. On these two-colour pictures those are exactly the pixels our fill paints.
void fillWithOpenCV(FillJob& job) {
    QImage& image = job.state->surface.image;
    const QPoint offset = job.state->surface.workSpace.offset();
    cv::Mat mat(image.height(), image.width(), CV_32SC1, image.bits(),
                size_t(image.bytesPerLine()));
    const int32_t paint = int32_t(ResolveColor(job.paint) | 0xFF000000u);
    const int32_t border = int32_t(ResolveColor(job.border) | 0xFF000000u);
    for (const QPoint& seed : job.seeds) {
        const QPoint p = seed + offset;
        const int32_t here = mat.at<int32_t>(p.y(), p.x());
        if (here == paint || here == border) continue;
        cv::floodFill(mat, cv::Point(p.x(), p.y()), cv::Scalar(double(paint)), nullptr,
                      cv::Scalar(), cv::Scalar(), 4);
    }
}

void BM_OpenCVFloodFill(benchmark::State& run) {
    FillJob job = MakeFillJob(static_cast<FillPattern>(run.range(0)));
    EditorState& state = *job.state;
    SavedWorkSpace saved(state);
    // Both fills once: they must paint the same pixels.
    FillWithCanvas(job);
    const QImage ours = state.surface.image.copy();
    saved.restore();
    fillWithOpenCV(job);
    if (state.surface.image != ours) Fail(QStringLiteral("cv::floodFill painted other pixels"));
    for (auto _ : run) {
        run.PauseTiming();
        saved.restore();
        run.ResumeTiming();
        fillWithOpenCV(job);
        benchmark::DoNotOptimize(state.surface.image.constBits());
    }
}
BENCHMARK(BM_OpenCVFloodFill)
    ->Name("Reference/OpenCVFloodFill/OpenArea")
    ->Arg(int(FillPattern::OpenArea))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCVFloodFill)
    ->Name("Reference/OpenCVFloodFill/Obstacles")
    ->Arg(int(FillPattern::Obstacles))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCVFloodFill)
    ->Name("Reference/OpenCVFloodFill/BusyCopper")
    ->Arg(int(FillPattern::BusyCopper))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCVFloodFill)
    ->Name("Reference/OpenCVFloodFill/BusyFills")
    ->Arg(int(FillPattern::BusyFills))
    ->Unit(benchmark::kMillisecond);

/// A painter on the cleared work space, not anti-aliased, in the Track colour; made once,
/// outside the timing, as our canvas is.
struct PainterOnWorkSpace {
    std::unique_ptr<EditorState> state = MakeDrawingState(false);
    QPainter painter;
    QColor color;

    PainterOnWorkSpace() {
        ClearWorkSpace(state->workSpaceDrawing());
        painter.begin(&state->surface.image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(state->surface.workSpace.offset());
        color = QColor::fromRgb(ResolveColor(state->settings.colors.trackColor));
    }
};

void BM_QPainterLine(benchmark::State& run) {
    PainterOnWorkSpace p;
    p.painter.setPen(QPen(p.color, double(run.range(0)), Qt::SolidLine, Qt::RoundCap));
    for (auto _ : run) {
        p.painter.drawLine(kLineStart, kLineEnd);
        benchmark::DoNotOptimize(p.state->surface.image.constBits());
    }
}
BENCHMARK(BM_QPainterLine)->Name("Reference/QPainter/WideLine15")->Arg(15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPainterLine)->Name("Reference/QPainter/WideLine80")->Arg(80)->Unit(benchmark::kMicrosecond);

void BM_QPainterFilledEllipse(benchmark::State& run) {
    PainterOnWorkSpace p;
    p.painter.setPen(Qt::NoPen);
    p.painter.setBrush(p.color);
    const int r = kEllipseRadius;
    const QRect box(kEllipseCentre - QPoint(r, r), QSize(2 * r, 2 * r));
    for (auto _ : run) {
        p.painter.drawEllipse(box);
        benchmark::DoNotOptimize(p.state->surface.image.constBits());
    }
}
BENCHMARK(BM_QPainterFilledEllipse)
    ->Name("Reference/QPainter/FilledEllipse100")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veltrona::bench
