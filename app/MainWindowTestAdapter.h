// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MainWindow.h"
#include "app/MainWindowControls.h"

namespace veltrona {

/// Lets tests and benchmarks reach the main window's controls, which the window keeps to
/// itself: they click the buttons, trigger the menu items and read the labels as a user
/// would, through the same widgets the window connected.
class MainWindowTestAdapter final {
public:
    MainWindowTestAdapter() = delete;

    static MainWindowControls& controls(MainWindow& window) noexcept { return window; }
};

/// The controls of `window` (MainWindowTestAdapter::controls).
inline MainWindowControls& windowControls(MainWindow& window) noexcept {
    return MainWindowTestAdapter::controls(window);
}

}  // namespace veltrona
