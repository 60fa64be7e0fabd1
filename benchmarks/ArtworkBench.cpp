// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG export of an 838 mm square board (3300 x 3300 units: an outline, a few tracks and
// one fill), measured against the same export of the busy board in the same run. Each reports
// beside its time the peak memory one export takes: the rise of the resident set of a child
// process that runs it once.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "benchmarks/BenchSupport.h"
#include "printing/ArtworkExport.h"

namespace veltrona::bench {
namespace {

/// The large board: a 3300 x 3300 outline, a closed square of tracks in its middle with its
/// own fill, a few long tracks across it, and one fill flooding the open board around them.
void makeLargeBoard(BoardModel& board) {
    board = BoardModel{};
    board.boardRect = BoardRect{1, 1, 3300, 3300};
    const auto track = [&board](int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t width) {
        board.tracks[++board.trackCount] = TrackSegment{x1, y1, x2, y2, width};
    };
    track(1000, 1000, 2300, 1000, 4);
    track(2300, 1000, 2300, 2300, 4);
    track(2300, 2300, 1000, 2300, 4);
    track(1000, 2300, 1000, 1000, 4);
    track(100, 3000, 3200, 3100, 3);
    track(200, 100, 200, 3200, 3);
    track(3100, 100, 400, 900, 2);
    board.fills[++board.fillCount] = FillSeed{50, 50};
    board.fills[++board.fillCount] = FillSeed{1650, 1650};
}

/// The rise of this process's peak resident set (in MB) while a forked child runs one export.
double exportPeakMegabytes(const ArtworkSource& source, const ArtworkRequest& request) {
    int ends[2];
    if (pipe(ends) != 0) Fail(QStringLiteral("no pipe for the memory child"));
    const pid_t child = fork();
    if (child < 0) Fail(QStringLiteral("cannot fork the memory child"));
    if (child == 0) {
        close(ends[0]);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        const bool ok = ExportArtwork(source, request).ok();
        getrusage(RUSAGE_SELF, &after);
        const long kilobytes = ok ? after.ru_maxrss - before.ru_maxrss : -1;
        [[maybe_unused]] const ssize_t written = write(ends[1], &kilobytes, sizeof kilobytes);
        _exit(0);
    }
    close(ends[1]);
    long kilobytes = -1;
    if (read(ends[0], &kilobytes, sizeof kilobytes) != sizeof kilobytes) kilobytes = -1;
    close(ends[0]);
    waitpid(child, nullptr, 0);
    if (kilobytes < 0) Fail(QStringLiteral("the export failed in the memory child"));
    return double(kilobytes) / 1024.0;
}

void runSvgExport(benchmark::State& run, EditorState& state) {
    QTemporaryDir dir;
    if (!dir.isValid()) Fail(QStringLiteral("no temporary folder"));
    ArtworkRequest request;
    request.format = ArtworkFormat::Svg;
    request.what = WhatToPrint::Both;
    request.path = dir.filePath(QStringLiteral("board.svg"));
    const ArtworkSource source{state.document.board, state.components,
                               state.settings.display.componentWidth};
    run.counters["peakMB"] = exportPeakMegabytes(source, request);
    for (auto _ : run) {
        const ArtworkExportResult result = ExportArtwork(source, request);
        if (!result.ok()) Fail(result.error);
    }
}

void BM_LargeBoardSvg(benchmark::State& run) {
    auto state = MakeDrawingState(false, QSize(1, 1));
    makeLargeBoard(state->document.board);
    runSvgExport(run, *state);
}
BENCHMARK(BM_LargeBoardSvg)->Name("ArtworkExport/LargeBoardSvg")->Unit(benchmark::kMillisecond);

/// The reference: the busy board's SVG.
void BM_BusySvg(benchmark::State& run) {
    auto state = MakeDrawingState(true, QSize(1, 1));
    runSvgExport(run, *state);
}
BENCHMARK(BM_BusySvg)->Name("ArtworkExport/BusySvg")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrona::bench
