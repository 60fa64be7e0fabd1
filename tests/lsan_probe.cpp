// SPDX-License-Identifier: GPL-3.0-or-later
// A deliberate leak inside Qt's event dispatch: a slot called from the event loop and a
// widget's event handler each lose a block. Built with the suites' sanitizer flags and run with
// their suppression file, LeakSanitizer must report both; a suppression that names a whole
// Qt library would hide them (every frame below a slot or a handler is Qt's).
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

void* volatile lost = nullptr;

/// Loses 4096 bytes: the pointer is overwritten by the next call.
void leakFromTheSlot() {
    lost = new char[4096];
    lost = nullptr;
}

class LeakyWidget final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { leakFromThePaintHandler(); }

private:
    static void leakFromThePaintHandler() {
        lost = new char[2048];
        lost = nullptr;
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LeakyWidget widget;
    widget.resize(50, 50);
    widget.show();
    QTimer::singleShot(0, &app, [] { leakFromTheSlot(); });
    QTimer::singleShot(50, &app, &QApplication::quit);
    const int result = QApplication::exec();
    std::puts("lsan_probe: the event loop ended; LeakSanitizer reports at exit");
    return result;
}
