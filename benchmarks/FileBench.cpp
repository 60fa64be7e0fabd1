// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving the busy board, each against moving the same bytes with Qt's files.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include "benchmarks/BenchSupport.h"
#include "model/BoardFile.h"
#include "model/DocumentHistory.h"
#include "platform/BinaryFile.h"

namespace veltrona::bench {
namespace {

QByteArray fixtureBytes() {
    QFile file(FixturePath());
    if (!file.open(QIODevice::ReadOnly)) Fail(QStringLiteral("cannot read ") + FixturePath());
    return file.readAll();
}

/// Baseline of LoadBoardFile: reading the fixture's bytes whole.
void BM_ReadFileBytes(benchmark::State& run) {
    for (auto _ : run) {
        QFile file(FixturePath());
        if (!file.open(QIODevice::ReadOnly)) Fail(QStringLiteral("cannot read the fixture"));
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadFileBytes)->Name("Baseline/ReadFileBytes")->Unit(benchmark::kMicrosecond);

void BM_LoadBoardFile(benchmark::State& run) {
    auto board = std::make_unique<BoardModel>();
    for (auto _ : run) {
        try {
            LoadBoardFile(*board, FixturePath());
        } catch (const IoError& error) {
            Fail(error.message());
        }
        benchmark::DoNotOptimize(board.get());
    }
    if (board->trackCount != kMaxTracks) Fail(QStringLiteral("the fixture is not the busy board"));
}
BENCHMARK(BM_LoadBoardFile)->Name("LoadBoardFile")->Unit(benchmark::kMicrosecond);

/// Baseline of SaveBoardFile: the same bytes written through a file committed by rename.
void BM_WriteFileBytes(benchmark::State& run) {
    const QByteArray bytes = fixtureBytes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busy.trx"));
    for (auto _ : run) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            Fail(QStringLiteral("cannot write ") + path);
        }
    }
}
BENCHMARK(BM_WriteFileBytes)->Name("Baseline/WriteFileBytes")->Unit(benchmark::kMicrosecond);

void BM_SaveBoardFile(benchmark::State& run) {
    auto board = std::make_unique<BoardModel>();
    try {
        LoadBoardFile(*board, FixturePath());
    } catch (const IoError& error) {
        Fail(error.message());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busy.trx"));
    for (auto _ : run) {
        try {
            SaveBoardFile(*board, path);
        } catch (const IoError& error) {
            Fail(error.message());
        }
    }
}
BENCHMARK(BM_SaveBoardFile)->Name("SaveBoardFile")->Unit(benchmark::kMicrosecond);

/// One undo step on the busy board as the window records it: the copy of the document taken
/// before an edit, the edit (one track end moved), and the recording with its comparison.
/// Past the history's limit each step also drops the oldest, as in a long session.
void BM_RecordUndoStep(benchmark::State& run) {
    auto document = std::make_unique<Document>();
    try {
        LoadBoardFile(document->board, FixturePath());
    } catch (const IoError& error) {
        Fail(error.message());
    }
    DocumentHistory history(*document);
    int16_t step = 0;
    for (auto _ : run) {
        const Document before = *document;
        document->board.tracks[1].x1 = static_cast<int16_t>(++step % 2 == 0 ? 10 : 12);
        if (!history.record(before, QStringLiteral("Track"))) Fail(QStringLiteral("no step"));
    }
}
BENCHMARK(BM_RecordUndoStep)->Name("RecordUndoStep")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veltrona::bench
