// SPDX-License-Identifier: GPL-3.0-or-later
// The artwork exports when memory runs out: each export runs in a child process whose
// allocations beyond a limit fail, and says which memory it could not have.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "core/printing/PrintingTestSupport.h"
#include "model/BoardFile.h"
#include "printing/ArtworkExport.h"
#include "settings/ConfigFile.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELTRONA_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRONA_TEST_ADDRESS_SANITIZER 1
#endif
#endif

namespace veltrona {
namespace {

using testing::addFill;
using testing::addTrack;

#if defined(VELTRONA_TEST_ADDRESS_SANITIZER) && defined(VELTRONA_PROGRAM)
#define VELTRONA_TEST_MEMORY_LIMIT 1

/// The command-line arguments of the export the request describes.
QStringList exportArguments(const ArtworkRequest& request, const QString& board) {
    const char* format = request.format == ArtworkFormat::Png   ? "png"
                         : request.format == ArtworkFormat::Pdf ? "pdf"
                                                                : "svg";
    QStringList arguments{"export", format, board, request.path};
    if (request.format == ArtworkFormat::Png) arguments << "--dpi" << QString::number(request.dpi);
    if (request.options.mirror) arguments << "--mirror";
    if (request.options.negative) arguments << "--negative";
    arguments << "--scale-x" << QString::number(request.options.scaleX) << "--scale-y"
              << QString::number(request.options.scaleY);
    return arguments;
}

/// The message the export fails with when no single allocation may exceed `limitMb` MiB:
/// the program, built with the address sanitizer, runs the export with the sanitizer's
/// allocator returning nothing beyond the limit. Empty on success.
QString exportUnderLimit(const BoardModel& board, ArtworkRequest request, int limitMb) {
    QTemporaryDir work;
    EXPECT_TRUE(work.isValid());
    auto state = std::make_unique<EditorState>();
    state->setDefaults();
    WriteConfiguration(work.filePath("board.cfg"), state->settings.colors, state->settings.display,
                       state->settings.print);
    SaveBoardFile(board, work.filePath("board.trx"));
    request.path = work.filePath(request.path);
    QProcess process;
    process.setWorkingDirectory(work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.insert("XDG_RUNTIME_DIR", work.path());
    env.insert("XDG_CONFIG_HOME", work.filePath("config"));
    const QString asan = env.value("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") +
                                   QStringLiteral("detect_leaks=0:allocator_may_return_null=1:"
                                                  "max_allocation_size_mb=%1")
                                       .arg(limitMb));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELTRONA_PROGRAM),
                  exportArguments(request, work.filePath("board.trx")));
    EXPECT_TRUE(process.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() == 0) {
        EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
        return {};
    }
    // "veltrona: BOARD: MESSAGE" (warnings aside).
    const QString prefix = QStringLiteral("veltrona: ") +
                           QDir::toNativeSeparators(work.filePath("board.trx")) +
                           QStringLiteral(": ");
    for (const QString& line : err.split('\n')) {
        if (line.startsWith(prefix)) return line.mid(prefix.size());
    }
    return QStringLiteral("no message: ") + err;
}

#elif !defined(VELTRONA_TEST_ADDRESS_SANITIZER)
#define VELTRONA_TEST_MEMORY_LIMIT 1

/// The message the export fails with when it may have no more than `limitMb` MiB of new
/// address space: it runs in a forked child whose address-space limit is set that far above
/// what it holds. Empty on success.
QString exportUnderLimit(const BoardModel& board, ArtworkRequest request, int limitMb) {
    QTemporaryDir work;
    EXPECT_TRUE(work.isValid());
    auto state = testing::makePrintingState();
    state->document.board = board;
    request.path = work.filePath(request.path);
    int ends[2];
    if (pipe(ends) != 0) return QStringLiteral("no pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit =
            rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(limitMb) << 20);
        const rlimit space{limit, limit};
        setrlimit(RLIMIT_AS, &space);
        const ArtworkExportResult result =
            ExportArtwork({state->document.board, state->components, 2}, request);
        const QByteArray message = result.error.toUtf8();
        [[maybe_unused]] const ssize_t written =
            write(ends[1], message.constData(), size_t(message.size()));
        _exit(0);
    }
    close(ends[1]);
    QByteArray message;
    char buffer[512];
    for (ssize_t n; pid > 0 && (n = read(ends[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, n);
    close(ends[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return QString::fromUtf8(message);
}

#endif

TEST(ArtworkMemory, AFailedAllocationSaysWhichMemoryWasShort) {
#if !defined(VELTRONA_TEST_MEMORY_LIMIT)
    GTEST_SKIP() << "a sanitizer build runs the limited export in the program, which is not built";
#else
    struct Case {
        const char* name;
        ArtworkFormat format;
        BoardRect rect;
        ArtworkOptions options;
        int limitMb;
        const char* says;
    };
    ArtworkOptions calibrated;
    calibrated.scaleX = calibrated.scaleY = 110;
    calibrated.mirror = true;
    // At 600 dots per inch a 450 x 300 board is a picture of 2718 x 1818 pixels (18.9 MiB),
    // 2990 x 2000 (22.8 MiB) at 110 %; a 2000 x 300 board's picture is 12018 pixels wide, a
    // band of 32 of its rows 1.5 MiB.
    const Case cases[] = {
        {"picture",
         ArtworkFormat::Png,
         {1, 1, 450, 300},
         {},
         8,
         "Not enough memory for a board picture of 2718 x 1818 pixels"},
        {"finished picture",
         ArtworkFormat::Png,
         {1, 1, 450, 300},
         calibrated,
         21,
         "Not enough memory for the finished picture of 2990 x 2000 pixels"},
        {"SVG band",
         ArtworkFormat::Svg,
         {1, 1, 2000, 300},
         {},
         1,
         "Not enough memory for a band of 12018 x 32 pixels of the board picture"},
        {"PDF band",
         ArtworkFormat::Pdf,
         {1, 1, 2000, 300},
         {},
         1,
         "Not enough memory for a band of 12018 x 32 pixels of the board picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardModel board;
        board.boardRect = c.rect;
        addTrack(board, 20, 20, 120, 20, 3);
        addTrack(board, 120, 20, 120, 120, 3);
        addTrack(board, 120, 120, 20, 120, 3);
        addTrack(board, 20, 120, 20, 20, 3);
        addFill(board, 60, 60);
        ArtworkRequest request;
        request.format = c.format;
        request.path = c.format == ArtworkFormat::Png   ? QStringLiteral("artwork.png")
                       : c.format == ArtworkFormat::Pdf ? QStringLiteral("artwork.pdf")
                                                        : QStringLiteral("artwork.svg");
        request.options = c.options;
        EXPECT_EQ(exportUnderLimit(board, request, c.limitMb).toStdString(), c.says);
        // With room enough the same export succeeds.
        EXPECT_EQ(exportUnderLimit(board, request, 512).toStdString(), "");
    }
#endif
}

}  // namespace
}  // namespace veltrona
