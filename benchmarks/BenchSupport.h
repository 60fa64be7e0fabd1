// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>
#include <memory>

#include "platform/ui/DialogService.h"
#include "app/EditorState.h"

namespace veltrona::bench {

/// The busy board fixture, the worst-case board fixture and the component library of the
/// build.
QString FixturePath();
QString WorstCasePath();
QString LibraryPath();

/// The size of the work space every drawing figure is measured on.
inline constexpr QSize kWorkSpaceSize{1920, 1080};

/// Program state with its defaults, the shipped library and the current component loaded,
/// drawing on a surface whose work space is `workSpace` (at the surface's top-left corner).
/// With `busy`, the busy board is loaded. Aborts the run when a file cannot be read.
std::unique_ptr<EditorState> MakeDrawingState(bool busy, QSize workSpace = kWorkSpaceSize);
/// The same with the board file at `boardPath` loaded.
std::unique_ptr<EditorState> MakeDrawingState(const QString& boardPath,
                                               QSize workSpace = kWorkSpaceSize);

/// The Fill colour the worst-case board is drawn with: not the Track colour.
inline constexpr Color kWorstCaseFillColor = 0x0000C000;

/// A folder holding the board.cfg of the built-in settings and the shipped board.lib, for the
/// main window to start in; removed with the object.
class StartupFolder {
public:
    StartupFolder();
    ~StartupFolder();
    StartupFolder(const StartupFolder&) = delete;
    StartupFolder& operator=(const StartupFolder&) = delete;
    QString path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Makes the current folder `path` for the scope.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& path);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString old_;
};

/// Runs this benchmark program again with --startup-child=KIND, in the current folder, and
/// returns the seconds from just before its start to the moment it reports with
/// ReportStartupDrawn (once its window is drawn as its kind says, on the screen); then waits
/// for it to end, so that its exit, which no user waits for, is outside the time. Fails the
/// run when it cannot be started, reports nothing or does not exit with 0.
double SpawnStartupChild(const char* kind);

/// In a start-up child: reports to the parent that the first drawing is done, now.
void ReportStartupDrawn();

/// Dialogs that nobody answers: messages go to the standard error (a benchmark that shows one
/// has gone wrong), Open returns the path set, Save and the font dialog are cancelled.
class SilentDialogs final : public DialogService {
public:
    QString openPath;
    int messages = 0;

    void showMessage(QWidget* parent, const QString& text) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& filter,
                                        const QString& defaultSuffix) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& filter,
                                        const QString& defaultSuffix) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;
    SaveChoice askToSave(QWidget*, const QString&) override { return SaveChoice::Discard; }
    std::optional<bool> askToRestore(QWidget*, const QString&) override { return false; }
};

/// Whether this process is the editor's start-up child (--startup-child=editor): it then starts
/// reading the font configuration before the application object, as the editor's main does.
bool IsEditorStartupChild(int argc, char** argv);

/// The body of a start-up child process ("bare" or "editor"): shows the window, waits for its
/// first paint and ends the process. Returns only for an unknown kind.
int RunStartupChild(const QString& kind);

/// Stops the run with a message: a benchmark's set-up failed.
[[noreturn]] void Fail(const QString& message);

}  // namespace veltrona::bench
