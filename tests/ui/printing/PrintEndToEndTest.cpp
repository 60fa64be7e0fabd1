// SPDX-License-Identifier: GPL-3.0-or-later
// The print job through the real printing service: a board printed by the program's own
// "Send to printer..." window to a CUPS PDF queue, the PDF turned back into pixels at the
// printer resolution and compared with the board picture dot for dot. scripts/test starts
// the service and adds the queue; without them this test fails and says why.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLockFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTransform>
#include <string>

#include "core/printing/PrintingTestSupport.h"
#include "platform/ui/PrinterService.h"
#include "printing/CalibrationPage.h"
#include "printing/PrintDialog.h"
#include "printing/PrintSetupDialog.h"
#include "ui/support/ScriptedDialogs.h"

namespace veltrona {
namespace {

using testing::ScriptedDialogs;

constexpr int kWaitSteps = 600;  // at 100 ms: the bound on waiting for the service

QString run(const QString& program, const QStringList& args = {}, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        if (exitCode) *exitCode = -1;
        return {};
    }
    if (exitCode) *exitCode = process.exitCode();
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

QSet<QString> pdfsIn(const QString& folder) {
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

/// Waits until the queue has no job left and a new PDF has appeared; its path, or empty.
QString waitForNewPdf(const QString& folder, const QSet<QString>& before) {
    for (int step = 0; step < kWaitSteps; ++step) {
        const QString jobs = run(QStringLiteral("lpstat"), {QStringLiteral("-o")});
        const QSet<QString> now = pdfsIn(folder);
        if (jobs.trimmed().isEmpty()) {
            for (const QString& name : now) {
                if (!before.contains(name)) return QDir(folder).filePath(name);
            }
        }
        QThread::msleep(100);
    }
    return {};
}

/// Dots of the printed page that differ from the picture placed at its top-left corner
/// (white beyond the picture).
struct Difference {
    int64_t count = 0;
    int x = -1, y = -1;
    QRgb printed = 0, expected = 0;
};
Difference compareWithPicture(const QImage& page, const QImage& picture) {
    Difference d;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const bool inside = x < picture.width() && y < picture.height();
            const QRgb expected = (inside ? picture.pixel(x, y) : 0xFFFFFFFFu) & 0xFFFFFFu;
            const QRgb printed = page.pixel(x, y) & 0xFFFFFFu;
            if (printed == expected) continue;
            if (d.count++ == 0) d = {1, x, y, printed, expected};
        }
    }
    return d;
}

struct PrintCase {
    bool portrait;
    int dpi;
    ArtworkOptions options = {};
};

/// The queue and its output folder are shared: each test takes the PDF that appeared while it
/// waited, which must be its own, so the tests that print (ctest runs them in parallel
/// processes) hold this lock while they print.
std::unique_ptr<QLockFile> lockThePrintQueue() {
    auto lock = std::make_unique<QLockFile>(QDir::temp().filePath(QStringLiteral("veltrona-print-queue.lock")));
    lock->setStaleLockTime(0);  // a lock is stale only when its process is gone
    EXPECT_TRUE(lock->tryLock(10 * 60 * 1000)) << "the print queue stayed locked";
    return lock;
}

/// Prints the sample board through the print window's OK and compares the page.
void printAndCompare(const PrintCase& c) {
    const bool portrait = c.portrait;
    const int dpi = c.dpi;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString queue = env.value(QStringLiteral("VELTRONA_PRINT_QUEUE"));
    const QString outFolder = env.value(QStringLiteral("VELTRONA_PRINT_OUTPUT"));
    ASSERT_FALSE(queue.isEmpty())
        << "VELTRONA_PRINT_QUEUE is not set: this test needs a running CUPS scheduler with a "
           "PDF queue, which scripts/test sets up (cups, printer-driver-cups-pdf, poppler-utils)";
    ASSERT_FALSE(outFolder.isEmpty())
        << "VELTRONA_PRINT_OUTPUT (the cups-pdf output folder) is not set";
    int status = 0;
    const QString scheduler = run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &status);
    ASSERT_TRUE(scheduler.contains(QStringLiteral("scheduler is running")))
        << "the CUPS scheduler is not running: " << scheduler.toStdString();

    SystemPrinter printer;
    const int index = static_cast<int>(printer.printers().indexOf(queue));
    ASSERT_GE(index, 0) << "the printing service lists no queue '" << queue.toStdString()
                        << "'; it lists: " << printer.printers().join(", ").toStdString();
    printer.setPrinterIndex(index);
    ASSERT_EQ(printer.printerIndex(), index);

    auto state = testing::makePrintingState();
    testing::fillSampleBoard(state->document.board);
    state->settings.print.printerDpi = dpi;
    state->settings.print.boardPpi = 96;
    state->settings.print.whatToPrint = WhatToPrint::Both;  // grey and black
    state->settings.print.portrait = portrait;
    state->settings.artwork = c.options;

    ScriptedDialogs dialogs;
    const QSet<QString> before = pdfsIn(outFolder);
    PrintDialog window(state->document.board, state->components, state->settings, printer, dialogs, nullptr);
    ASSERT_NE(window.boardPicture(), nullptr);
    const QImage picture = *window.boardPicture();
    if (c.options.any()) {
        // The window prints the finished artwork: the plain picture mirrored or stretched.
        const double s = dpi / 96.0;
        const QImage plain = testing::buildPicture(*state, WhatToPrint::Both, s);
        if (c.options.mirror) {
            EXPECT_TRUE(picture == plain.mirrored(true, false));
        }
        EXPECT_NEAR(picture.width(), plain.width() * c.options.scaleX / 100.0, 1.0);
        EXPECT_EQ(picture.height(), plain.height());
        EXPECT_FALSE(picture == plain);
    }
    window.show();
    QTest::mouseClick(window.okButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();

    const QString pdf = waitForNewPdf(outFolder, before);
    ASSERT_FALSE(pdf.isEmpty())
        << "no PDF appeared in " << outFolder.toStdString()
        << " (jobs: " << run(QStringLiteral("lpstat"), {QStringLiteral("-o")}).toStdString() << ")";
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QStringLiteral("Veltrona")))
        << "document title: " << pdf.toStdString();

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString prefix = work.filePath(QStringLiteral("page"));
    const QString out =
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-singlefile"),
             QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
             QStringLiteral("no"), pdf, prefix},
            &status);
    ASSERT_EQ(status, 0) << "pdftoppm failed: " << out.toStdString();
    QImage page(prefix + QStringLiteral(".ppm"));
    ASSERT_FALSE(page.isNull()) << "pdftoppm wrote no page";
    page = page.convertToFormat(QImage::Format_RGB32);

    // The queue prints on portrait paper: a landscape page arrives turned a quarter turn
    // (its top-left corner at the paper's bottom-left); it is turned back to be compared.
    if (!portrait && page.width() < page.height()) page = page.transformed(QTransform().rotate(90));
    EXPECT_EQ(page.width() > page.height(), !portrait) << page.width() << " x " << page.height();
    ASSERT_GE(page.width(), picture.width());
    ASSERT_GE(page.height(), picture.height());
    const Difference d = compareWithPicture(page, picture);
    EXPECT_EQ(d.count, 0) << d.count << " dots differ; the first at " << d.x << "," << d.y
                          << ": printed " << std::hex << d.printed << ", picture " << d.expected;
}

// The cases run one after the other in one test: each waits for the queue to empty and takes
// the PDF that appeared, which must be its own. 144 dots per inch make A4 and Letter paper a
// whole number of dots on both sides, so the landscape page that the queue turns onto
// portrait paper is not shifted by a part of a dot.
TEST(PrintEndToEnd, PrintedPagesHoldThePictureDotForDot) {
    const auto queueLock = lockThePrintQueue();
    ArtworkOptions mirrored;
    mirrored.mirror = true;
    ArtworkOptions wider;
    wider.scaleX = 101.0;
    for (const PrintCase c : {PrintCase{true, 300}, PrintCase{false, 144},
                              PrintCase{true, 300, mirrored}, PrintCase{true, 300, wider}}) {
        SCOPED_TRACE(std::string(c.portrait ? "portrait" : "landscape") + " at " +
                     std::to_string(c.dpi) + (c.options.mirror ? ", mirrored" : "") +
                     (c.options.scaled() ? ", scale-x 101" : ""));
        printAndCompare(c);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Print setup's "Calibration page" through the queue: the page holds the calibration picture
// dot for dot, its frame 100 mm across and down on the paper.
TEST(PrintEndToEnd, CalibrationPagePrintsTheHundredMillimetreFrame) {
    const auto queueLock = lockThePrintQueue();
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString queue = env.value(QStringLiteral("VELTRONA_PRINT_QUEUE"));
    const QString outFolder = env.value(QStringLiteral("VELTRONA_PRINT_OUTPUT"));
    ASSERT_FALSE(queue.isEmpty()) << "VELTRONA_PRINT_QUEUE is not set (scripts/test sets it up)";
    ASSERT_FALSE(outFolder.isEmpty()) << "VELTRONA_PRINT_OUTPUT is not set";
    SystemPrinter printer;
    const int index = static_cast<int>(printer.printers().indexOf(queue));
    ASSERT_GE(index, 0) << "no queue '" << queue.toStdString() << "'";
    printer.setPrinterIndex(index);

    PrintSettings print;
    print.printerDpi = 300;
    print.portrait = true;
    ArtworkOptions artwork;
    artwork.scaleX = 103;  // the calibration page is printed without it
    QTemporaryDir settingsFolder;
    ScriptedDialogs dialogs;
    PrintSetupDialog window(print, artwork, settingsFolder.filePath("veltrona.ini"), printer,
                            dialogs, nullptr);
    window.show();
    const QSet<QString> before = pdfsIn(outFolder);
    QTest::mouseClick(window.calibrationButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    const QString pdf = waitForNewPdf(outFolder, before);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF appeared in " << outFolder.toStdString();

    QTemporaryDir work;
    const QString prefix = work.filePath(QStringLiteral("page"));
    int status = 0;
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-singlefile"),
         QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
         QStringLiteral("no"), pdf, prefix},
        &status);
    ASSERT_EQ(status, 0);
    QImage page(prefix + QStringLiteral(".ppm"));
    ASSERT_FALSE(page.isNull());
    page = page.convertToFormat(QImage::Format_RGB32);
    const QImage picture = BuildCalibrationPicture(300);
    const Difference d = compareWithPicture(page, picture);
    EXPECT_EQ(d.count, 0) << d.count << " dots differ; the first at " << d.x << "," << d.y;
    // The frame's lines, centre to centre, along the row and the column through its middle.
    const auto centres = [&](bool across) {
        std::vector<double> found;
        // Up to 1 mm beyond the frame: the text lies below it.
        const int n = CalibrationDots(106, 300);
        const int at = CalibrationDots(30, 300);  // between two ticks, away from the pads
        for (int i = 0; i < n;) {
            const auto dark = [&](int k) {
                return qGray(across ? page.pixel(k, at) : page.pixel(at, k)) < 128;
            };
            if (!dark(i)) {
                ++i;
                continue;
            }
            int end = i;
            while (end < n && dark(end)) ++end;
            found.push_back((i + end - 1) / 2.0);
            i = end;
        }
        return found;
    };
    for (const bool across : {true, false}) {
        const std::vector<double> lines = centres(across);
        ASSERT_EQ(lines.size(), 2u) << (across ? "across" : "down");
        EXPECT_NEAR((lines[1] - lines[0]) * 25.4 / 300, 100.0, 25.4 / 300) << (across ? "across" : "down");
    }
}

}  // namespace
}  // namespace veltrona
