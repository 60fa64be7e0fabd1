#include "benchmarks/BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

#include "model/BoardFile.h"
#include "platform/BinaryFile.h"
#include "settings/ConfigFile.h"
#include "view/Renderer.h"

namespace veltrona::bench {

CurrentFolder::CurrentFolder(const QString& path) : old_(QDir::currentPath()) {
    QDir::setCurrent(path);
}
CurrentFolder::~CurrentFolder() { QDir::setCurrent(old_); }

void SpawnStartupChild(const char* kind) {
    std::string argument = std::string("--startup-child=") + kind;
    char self[] = "/proc/self/exe";
    char* argv[] = {self, argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self, nullptr, nullptr, argv, environ) != 0) {
        Fail(QStringLiteral("cannot start a child"));
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Fail(QStringLiteral("the start-up child failed: ") + QString::fromLatin1(kind));
    }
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

void Fail(const QString& message) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", qPrintable(message));
    std::exit(1);
}

std::unique_ptr<EditorState> MakeDrawingState(bool busy, QSize workSpace) {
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
    RestoreCurrentComponent(state->components);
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
    const ColorSet colors;
    const DisplaySwitches display;
    const PrintSettings print;
    try {
        WriteConfiguration(impl_->dir.filePath(QStringLiteral("board.cfg")), colors, display,
                           print);
    } catch (const IoError& error) {
        Fail(error.message());
    }
    if (!QFile::copy(LibraryPath(), impl_->dir.filePath(QStringLiteral("board.lib")))) {
        Fail(QStringLiteral("cannot copy ") + LibraryPath());
    }
}

StartupFolder::~StartupFolder() = default;

QString StartupFolder::path() const {
    return impl_->dir.path();
}

void SilentDialogs::showMessage(QWidget*, const QString& text) {
    ++messages;
    std::fprintf(stderr, "message box: %s\n", qPrintable(text));
}

std::optional<QString> SilentDialogs::openFileName(QWidget*, const QString&, const QString&) {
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
