// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace veltrona::testing {

/// Answers the next modal window, once it runs, with `answer`. A window of another class, or
/// one the answer leaves open, fails the test and is closed, so a test never hangs.
template <typename Window>
void answerModal(std::function<void(Window&)> answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* active = QApplication::activeModalWidget();
        auto* window = qobject_cast<Window*>(active);
        if (window == nullptr) {
            ADD_FAILURE() << "the modal window is not the expected one: "
                          << (active ? active->metaObject()->className() : "none");
            if (auto* dialog = qobject_cast<QDialog*>(active)) dialog->reject();
            return;
        }
        answer(*window);
        if (window->isVisible()) {
            ADD_FAILURE() << "the window was left open";
            window->reject();
        }
    });
}

}  // namespace veltrona::testing
