// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fixtures for the tests of the main window's dialogs: the real main window started in a
// fresh working folder, and answering the modal dialog a command opens.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

#include "ui/support/ScriptedDialogs.h"
#include "ui/support/StartupFiles.h"
#include "app/MainWindow.h"

namespace veltrona::testing {

/// Runs `script` on the modal dialog that the next command opens, as soon as its event loop
/// runs. Whatever the script does, the dialog is closed afterwards (rejected if the script
/// left it open), so that a failed check never leaves the test waiting. `seen` tells whether
/// a modal dialog was found at all.
inline void answerNextModal(std::function<void(QDialog&)> script, bool* seen = nullptr) {
    if (seen != nullptr) *seen = false;
    // The pending timer holds the only strong reference, so the attempt is freed once it
    // has run for the last time.
    auto attempt = std::make_shared<std::function<void(int)>>();
    std::weak_ptr<std::function<void(int)>> self = attempt;
    *attempt = [script = std::move(script), seen, self](int triesLeft) {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (triesLeft > 0) {
                if (auto again = self.lock()) {
                    QTimer::singleShot(10, [again, triesLeft] { (*again)(triesLeft - 1); });
                }
            }
            return;
        }
        if (seen != nullptr) *seen = true;
        script(*dialog);
        if (dialog->isVisible()) dialog->reject();
    };
    QTimer::singleShot(0, [attempt] { (*attempt)(100); });
}

/// The main window started as the program starts it, with board.cfg and a small board.lib in
/// a fresh working folder and the system dialogs answered by a script.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override { writeStartupFiles(dir.path()); }

    MainWindow& startForm() {
        form = std::make_unique<MainWindow>(&dialogs);
        form->start();
        QApplication::processEvents();
        return *form;
    }

    EditorState& state() { return form->state(); }
    Color workSpacePixel(int x, int y) { return form->state().surface.workSpace.pixel(x, y); }

    ScopedWorkingDirectory dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> form;
};

}  // namespace veltrona::testing
