// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchmarks/BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "model/BoardFile.h"
#include "platform/BinaryFile.h"
#include "settings/ConfigFile.h"
#include "workspace/Renderer.h"

namespace veltrona::bench {

// Supplies what the benchmarks need around the measured code: a drawing state with its board and
// library, a folder to start the editor in, dialogs that answer themselves, and the timing of a
// start-up child. For that timing the parent runs this same program again through
// SpawnStartupChild(), and the child answers with ReportStartupDrawn() over a pipe. Set-up errors
// end in Fail(), which stops the whole process, so callers need not handle them.
CurrentFolder::CurrentFolder(const QString& path) : old_(QDir::currentPath()) {
    QDir::setCurrent(path);
}
CurrentFolder::~CurrentFolder() { QDir::setCurrent(old_); }

double SpawnStartupChild(const char* kind) {
    std::string argument = std::string("--startup-child=") + kind;
    char self[] = "/proc/self/exe";
    char* argv[] = {self, argument.data(), nullptr};
    // The child's standard output is a pipe on which it reports the moment of its drawing.
    int report[2];
    // O_CLOEXEC closes both pipe ends in the child when the program starts. The copy that adddup2
    // puts on standard output does not inherit the flag and stays open.
    if (pipe2(report, O_CLOEXEC) != 0) Fail(QStringLiteral("no pipe for the start-up child"));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], STDOUT_FILENO);
    // On Linux the steady clock is common to all processes, so this moment can be compared with
    // the one the child reports.
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int started = posix_spawn(&child, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its writing end, or the loop below would never see the end of the
    // pipe.
    close(report[1]);
    if (started != 0) Fail(QStringLiteral("cannot start a child"));
    std::string output;
    char buffer[256];
    // Reads until the child has closed its output, normally by ending. An interrupted read is
    // tried again; another error ends the loop, and the checks below decide.
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0) {
            output.append(buffer, std::size_t(got));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(report[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Fail(QStringLiteral("the start-up child failed: ") + QString::fromLatin1(kind));
    }
    // The line is searched for, so other output before it does no harm.
    const std::size_t at = output.find("drawn ");
    if (at == std::string::npos) {
        Fail(QStringLiteral("the start-up child reported no drawing: ") +
             QString::fromLatin1(kind));
    }
    // The 6 skips "drawn " itself. With a start at 5000000000000 ns, "drawn 5000250000000" gives
    // 0.25 seconds.
    const std::chrono::steady_clock::time_point drawn{
        std::chrono::nanoseconds(std::strtoll(output.c_str() + at + 6, nullptr, 10))};
    return std::chrono::duration<double>(drawn - start).count();
}

void ReportStartupDrawn() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("drawn %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
    // Standard output is a pipe here and therefore buffered; the flush sends the line at once,
    // however the process ends later.
    std::fflush(stdout);
}

bool IsEditorStartupChild(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--startup-child=editor") == 0) return true;
    }
    return false;
}

QString FixturePath() {
    return QStringLiteral(VELTRONA_BENCH_FIXTURE);
}
QString WorstCasePath() {
    return QStringLiteral(VELTRONA_BENCH_WORST_CASE);
}
QString LibraryPath() {
    return QStringLiteral(VELTRONA_BENCH_LIBRARY);
}

// std::exit() does not unwind the stack, so destructors of the callers' local objects do not run.
void Fail(const QString& message) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", qPrintable(message));
    std::exit(1);
}

std::unique_ptr<EditorState> MakeDrawingState(bool busy, QSize workSpace) {
    // An empty path stands for no board: the overload below then loads the library only.
    return MakeDrawingState(busy ? FixturePath() : QString(), workSpace);
}

std::unique_ptr<EditorState> MakeDrawingState(const QString& boardPath, QSize workSpace) {
    auto state = std::make_unique<EditorState>();
    state->setDefaults();
    try {
        ReadComponentLibrary(state->components.library, LibraryPath());
        if (!boardPath.isEmpty()) LoadBoardFile(state->document.board, boardPath);
    } catch (const IoError& error) {
        Fail(error.message());
    }
    // The surface is exactly as large as the work space, which starts at its corner and so covers
    // all of it.
    state->surface.setClientSize(workSpace);
    SurfaceLayout layout;
    layout.workSpace = QRect(QPoint(0, 0), workSpace);
    state->surface.setLayout(layout);
    return state;
}

struct StartupFolder::Impl {
    QTemporaryDir dir;
};

StartupFolder::StartupFolder() : impl_(std::make_unique<Impl>()) {
    if (!impl_->dir.isValid()) Fail(QStringLiteral("no temporary folder"));
    // Default-constructed values are the built-in settings; writing them out gives the main window
    // a board.cfg to read.
    const ColorSet colors;
    const DisplaySwitches display;
    const PrintSettings print;
    try {
        WriteConfiguration(impl_->dir.filePath(QStringLiteral("board.cfg")), colors, display,
                           print);
    } catch (const IoError& error) {
        Fail(error.message());
    }
    // QFile::copy() does not overwrite an existing file; in this new folder there is none yet.
    if (!QFile::copy(LibraryPath(), impl_->dir.filePath(QStringLiteral("board.lib")))) {
        Fail(QStringLiteral("cannot copy ") + LibraryPath());
    }
}

// Defined here, where Impl is complete, because the unique_ptr needs that to delete it.
StartupFolder::~StartupFolder() = default;

QString StartupFolder::path() const {
    return impl_->dir.path();
}

void SilentDialogs::showMessage(QWidget*, const QString& text) {
    ++messages;
    std::fprintf(stderr, "message box: %s\n", qPrintable(text));
}

std::optional<QString> SilentDialogs::openFileName(QWidget*, const QString&, const QString&) {
    // An empty path acts as a cancelled dialog, so a benchmark sets openPath before it opens a
    // file.
    if (openPath.isEmpty()) return std::nullopt;
    return openPath;
}

std::optional<QString> SilentDialogs::saveFileName(QWidget*, const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QFont> SilentDialogs::chooseFont(QWidget*, const QFont&) {
    return std::nullopt;
}

}  // namespace veltrona::bench
