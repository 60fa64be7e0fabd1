// SPDX-License-Identifier: GPL-3.0-or-later
// The etching options on real windows: the scale Print setup shows beside "Pixels/Inch",
// mirror, negative and the calibration kept in the program's settings file, the calibration
// page, the print job, preview, clipboard and File > Export honouring the options, and the
// settings file read at start.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/printing/PrintingTestSupport.h"
#include "core/support/TempFiles.h"
#include "printing/ArtworkExport.h"
#include "printing/CalibrationPage.h"
#include "printing/PrintDialog.h"
#include "printing/PrintPreviewWindow.h"
#include "printing/PrintSetupDialog.h"
#include "settings/ConfigFile.h"
#include "settings/ProgramSettings.h"
#include "ui/printing/ModalAnswer.h"
#include "ui/printing/RecordingPrinter.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/StartupFiles.h"
#include "app/MainWindow.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using testing::answerModal;
using testing::RecordingPrinter;

// QImage's comparison also fails on a different pixel format, and a picture from a PNG file or the
// clipboard need not come back in the format it was built in.
QImage rgb32(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// Dots are listed row by row from the top and left to right in each row. The order counts, because
// the tests compare this list with the printer's recorded dots element by element.
std::vector<RecordingPrinter::Dot> nonWhiteDots(const QImage& picture) {
    std::vector<RecordingPrinter::Dot> dots;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The alpha byte is masked off before the test for white: 0xFFFFFFFF becomes 0xFFFFFF
            // and is left out, while 0xFF000000 is recorded as colour 0.
            const QRgb c = picture.pixel(x, y) & 0xFFFFFFu;
            if (c != 0xFFFFFFu) dots.push_back({x, y, c});
        }
    }
    return dots;
}

class EtchingOptionsTest : public ::testing::Test {
protected:
    // The settings file is removed before and after each test, so that options stored by one test
    // are not read at the start of the next.
    void SetUp() override {
        testing::writeStartupFiles(dir.path());
        QFile::remove(ProgramSettings::filePath());
        printer = std::make_shared<RecordingPrinter>();
        // The position in this list is the printer's index: Office is 0 and the default, Film is
        // 1.
        printer->installed = {"Office", "Film"};
        printer->defaultIndex = 0;
    }
    void TearDown() override { QFile::remove(ProgramSettings::filePath()); }

    MainWindow& startForm() {
        // Assigning builds the new window before the old one is destroyed, so a test that starts a
        // second window resets the pointer first. The printer service is set before start(), and
        // the settings file must be prepared before this call.
        form = std::make_unique<MainWindow>(&dialogs);
        form->setPrinterService(printer);
        form->start();
        QApplication::processEvents();
        return *form;
    }

    // The answer is registered before the action is triggered, because the trigger does not return
    // until the modal window closes. The answer therefore has to close it, and it may capture the
    // test's locals by reference.
    void openPrintSetup(std::function<void(PrintSetupDialog&)> answer) {
        answerModal<PrintSetupDialog>(std::move(answer));
        windowControls(*form).printSetupAction->trigger();
    }

    // Real key presses replace the text, so the box sends its change signals after each key as it
    // would for a user, which setting the text in one step would not show.
    static void type(QComboBox* box, const QString& text) {
        QTest::keyClick(box->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(box->lineEdit(), text);
    }
    static void type(QDoubleSpinBox* spin, const QString& text) {
        // The keys go to the spin box's inner line edit. On the way to 100.30 the text passes
        // through 1 and 10, below the minimum of 90, which the spin box accepts as unfinished
        // input.
        QLineEdit* edit = spin->findChild<QLineEdit*>();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The click lands near the left edge, on the indicator, since the middle of a stretched check
    // box may lie outside its clickable part. Each call toggles, so a second one clears the box.
    static void check(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

    /// A board with copper near every edge and a component, so mirror and negative show.
    void fillBoard() {
        // Needs a started window, because it writes into that window's state. The contents are
        // uneven on purpose: the short track ends at 195, near the right edge at 200, with no
        // counterpart on the left.
        BoardModel& b = form->state().document.board;
        b.boardRect = BoardRect{1, 1, 200, 120};
        testing::addTrack(b, 20, 20, 120, 20, 3);
        testing::addTrack(b, 150, 100, 195, 100, 4);
        testing::addBoardPad(b, 30, 90, 6);
        testing::addComponent(b, 100, 60, "DIP 8");
    }

    // Members are destroyed in reverse order, so the window goes first, while its dialogs and the
    // working folder still exist.
    testing::ScopedWorkingDirectory dir;
    testing::ScriptedDialogs dialogs;
    std::shared_ptr<RecordingPrinter> printer;
    std::unique_ptr<MainWindow> form;
};

TEST_F(EtchingOptionsTest, PixelsPerInchShowsTheScaleItPrintsAtWhileTyping) {
    startForm();
    // The percentage is 100 divided by the typed value: 100 / 96 gives 104.2 and 100 / 72 gives
    // 138.9. Exactly 100 shows words without a number, while text that is no number, and zero,
    // leave the label empty.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"96", "prints at 104.2 % of true size"},  // the built-in default
        {"100", "true size"},
        {"120", "prints at 83.3 % of true size"},
        {"72", "prints at 138.9 % of true size"},
        {"abc", ""},
        {"0", ""},
    };
    openPrintSetup([&](PrintSetupDialog& w) {
        EXPECT_EQ(w.scaleLabel->text(), "prints at 104.2 % of true size");
        for (const auto& c : cases) {
            type(w.boardResolutionBox, c.typed);
            EXPECT_EQ(w.scaleLabel->text(), c.shown) << c.typed;
        }
        QTest::mouseClick(w.cancelButton, Qt::LeftButton);
    });
}

TEST_F(EtchingOptionsTest, OkKeepsTheOptionsInTheSettingsFileAndCancelChangesNothing) {
    startForm();
    openPrintSetup([&](PrintSetupDialog& w) {
        EXPECT_FALSE(w.mirrorCheck->isChecked());
        EXPECT_FALSE(w.negativeCheck->isChecked());
        EXPECT_EQ(w.scaleXSpin->value(), 100.0);
        EXPECT_EQ(w.scaleYSpin->value(), 100.0);
        EXPECT_EQ(w.scaleXSpin->minimum(), 90.0);
        EXPECT_EQ(w.scaleXSpin->maximum(), 110.0);
        check(w.mirrorCheck);
        check(w.negativeCheck);
        // The values typed are later compared exactly with the same literals, so neither the
        // dialog nor the settings file may round them differently.
        type(w.scaleXSpin, "100.30");
        type(w.scaleYSpin, "99.85");
        QTest::mouseClick(w.okButton, Qt::LeftButton);
    });
    ArtworkOptions chosen;
    chosen.mirror = chosen.negative = true;
    chosen.scaleX = 100.30;
    chosen.scaleY = 99.85;
    EXPECT_EQ(form->state().settings.artwork, chosen);
    // The window's state and the file are checked separately, because OK has to update both.
    EXPECT_EQ(ProgramSettings::artworkOptions().options, chosen);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();

    // Cancel after changes leaves the window's state and the file alone.
    openPrintSetup([&](PrintSetupDialog& w) {
        EXPECT_TRUE(w.mirrorCheck->isChecked());
        EXPECT_EQ(w.scaleXSpin->value(), 100.30);
        // The box is checked at this point, so the click clears it. Both edits must vanish with
        // Cancel.
        check(w.mirrorCheck);
        type(w.scaleXSpin, "95");
        QTest::mouseClick(w.cancelButton, Qt::LeftButton);
    });
    EXPECT_EQ(form->state().settings.artwork, chosen);
    EXPECT_EQ(ProgramSettings::artworkOptions().options, chosen);

    // The next start reads them back.
    form.reset();
    startForm();
    EXPECT_EQ(form->state().settings.artwork, chosen);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(EtchingOptionsTest, ADamagedSettingsFileAtStartGivesTheDefaultsAndOneMessage) {
    const QString path = ProgramSettings::filePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // The length is given because the data ends in a zero byte, which a plain C string would drop:
    // 10 + 12 + 14 characters of text and 3 raw bytes make 39.
    testing::writeFile(path, QByteArray("[artwork]\nmirror=true\nscaleXPercent=\x01\x02\x00", 39));
    MainWindow& f = startForm();
    ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join("|").toStdString();
    EXPECT_TRUE(dialogs.messages[0].contains("veltrona.ini")) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(dialogs.messages[0].contains("damaged")) << dialogs.messages[0].toStdString();
    // The line for mirror is readable on its own, yet it is not taken over: a damaged file yields
    // all the defaults, not a mixture.
    EXPECT_EQ(f.state().settings.artwork, ArtworkOptions{});
    // The library and configuration were still read.
    EXPECT_EQ(f.state().components.library.componentCount, 2);
}

TEST_F(EtchingOptionsTest, AnUnwritableSettingsFileIsReportedOnOk) {
    // The settings folder's place is taken by a file: nothing can be written there.
    const QString path = ProgramSettings::filePath();
    // Permission bits would not stop root, but a plain file where the folder belongs stops
    // everyone. The parent is created first so that this file can be written.
    const QString folder = QFileInfo(path).absolutePath();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
    testing::writeFile(folder, "not a folder");
    startForm();
    openPrintSetup([&](PrintSetupDialog& w) {
        check(w.mirrorCheck);
        QTest::mouseClick(w.okButton, Qt::LeftButton);
    });
    // The count includes the start, so opening the window without a settings file must not produce
    // a message of its own.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("could not be written")) << dialogs.messages[0].toStdString();
    // The options hold for this session all the same.
    EXPECT_TRUE(form->state().settings.artwork.mirror);
    QFile::remove(folder);
}

TEST_F(EtchingOptionsTest, CalibrationPagePrintsOnTheHighlightedPrinterWithoutTheCalibration) {
    startForm();
    openPrintSetup([&](PrintSetupDialog& w) {
        type(w.scaleXSpin, "105");  // not applied to the calibration page
        type(w.printerResolutionBox, "150");
        const QListWidgetItem* film = w.printerList->findItems("Film", Qt::MatchExactly).front();
        // Item rectangles are given in the coordinates of the list's viewport, so the click goes
        // there and not to the list widget itself.
        QTest::mouseClick(w.printerList->viewport(), Qt::LeftButton, {},
                          w.printerList->visualItemRect(film).center());
        QTest::mouseClick(w.calibrationButton, Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());  // the window stays open for the two percentages
        QTest::mouseClick(w.cancelButton, Qt::LeftButton);
    });
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    // The job switches to Film, prints one page and then switches back to Office. The recorded
    // order shows that the printer is chosen before the page is set up and restored after it ends.
    EXPECT_EQ(printer->operations,
              (QStringList{"setPrinterIndex 1", "title", "orientation", "resolution", "begin",
                           "pixels", "end", "setPrinterIndex 0"}));
    EXPECT_EQ(printer->resolution, 150);
    // The expected page is built from the resolution alone, so the 105 typed above would show up
    // as a difference if it were applied.
    EXPECT_TRUE(printer->dots == nonWhiteDots(BuildCalibrationPicture(150)));
    EXPECT_EQ(printer->printerIndex(), 0);  // Cancel: the current printer is still Office
    EXPECT_EQ(form->state().settings.artwork, ArtworkOptions{});
}

TEST_F(EtchingOptionsTest, PrintPreviewClipboardAndExportsFollowTheOptions) {
    startForm();
    fillBoard();
    ArtworkOptions options;
    options.mirror = true;
    options.negative = true;
    options.scaleX = 101;
    form->state().settings.artwork = options;
    const BoardRect rect = form->state().document.board.boardRect;

    // The print job sends the finished artwork: built at 300 / 96, then the options.
    answerModal<PrintDialog>([&](PrintDialog& w) { QTest::mouseClick(w.okButton, Qt::LeftButton); });
    windowControls(*form).printAction->trigger();
    // At 300 dots and 96 board pixels per inch each board pixel covers 3.125 dots, so 200 pixels
    // span 625. The same factor is passed on with the options, because they work on the enlarged
    // picture.
    const double s = 300.0 / 96.0;
    const QImage printed =
        ApplyArtworkOptions(testing::buildPicture(form->state(), WhatToPrint::BoardOnly, s), rect, s, options);
    EXPECT_TRUE(printer->dots == nonWhiteDots(printed));

    // The preview and its clipboard copy at s = 1.
    QImage shown;
    answerModal<PrintPreviewWindow>([&](PrintPreviewWindow& w) {
        ASSERT_NE(w.previewPicture(), nullptr);
        // The picture is copied because the pointer belongs to the preview window and must not be
        // used after it has closed.
        shown = *w.previewPicture();
        w.close();
    });
    windowControls(*form).printPreviewAction->trigger();
    const QImage plain = testing::buildPicture(form->state(), WhatToPrint::BoardOnly, 1.0);
    EXPECT_TRUE(shown == ApplyArtworkOptions(plain, rect, 1.0, options));
    // Guards the check above: if the options changed nothing, the preview would match the plain
    // picture and the test would prove little.
    EXPECT_FALSE(shown == plain);
    EXPECT_TRUE(rgb32(QApplication::clipboard()->image()) == shown);

    // File > Export > PNG... writes the picture at the printer's resolution, true size.
    dialogs.saveAnswers = {dir.file("board.png"), dir.file("board.pdf"), dir.file("board.svg")};
    // The three scripted paths are used up in the order PNG, PDF, SVG, so the export actions must
    // be triggered in that same order.
    windowControls(*form).exportPngAction->trigger();
    EXPECT_EQ(dialogs.lastFilter, "PNG image (*.png)");
    // The request carries the output resolution and the options but not the 96 pixels per inch
    // used by the print job, so the export has another scale than the printed page.
    ArtworkRequest request;
    request.dpi = 300;
    request.options = options;
    const ArtworkPicture expected = BuildArtworkPicture(
        {form->state().document.board, form->state().components, form->state().settings.display.componentWidth},
        request);
    ASSERT_TRUE(expected.image.has_value());
    const QImage png(dir.file("board.png"));
    // PNG stores its resolution per metre: 300 / 0.0254 is 11811.02, kept as a whole number.
    EXPECT_EQ(png.dotsPerMeterX(), 11811);  // 300 dots per inch
    EXPECT_TRUE(rgb32(png) == *expected.image);
    windowControls(*form).exportPdfAction->trigger();
    EXPECT_EQ(dialogs.lastFilter, "PDF document (*.pdf)");
    EXPECT_TRUE(testing::fileBytes(dir.file("board.pdf")).startsWith("%PDF"));
    windowControls(*form).exportSvgAction->trigger();
    EXPECT_EQ(dialogs.lastFilter, "SVG drawing (*.svg)");
    EXPECT_TRUE(testing::fileBytes(dir.file("board.svg")).startsWith("<?xml"));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    // The work space got its current component back after the exports drew theirs.
    EXPECT_EQ(form->state().components.library.shape(form->state().components.current.name.view()).pads.count, 2);
}

TEST_F(EtchingOptionsTest, AFailedExportIsReportedAndACancelledOneWritesNothing) {
    startForm();
    dialogs.saveAnswers = {std::nullopt, dir.file("missing/board.pdf")};
    // Takes the first scripted answer, the empty one, which stands for a cancelled dialog and has
    // to stay silent. The second trigger gets the path in a folder that does not exist.
    windowControls(*form).exportPdfAction->trigger();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    windowControls(*form).exportPdfAction->trigger();
    EXPECT_EQ(dialogs.messages, QStringList{"File not found."});
    EXPECT_FALSE(QFile::exists(dir.file("missing/board.pdf")));
}

/// The main window searching only a folder of the test's own, without any board.cfg.
TEST(EtchingFirstConfiguration, TheFirstSavedConfigurationPrintsAtTrueSizeUnlessAResolutionWasChosen) {
    // Both rounds begin with 96 in the window. What differs is whether Print setup was confirmed
    // with OK, so the program has to tell a chosen 96 from the built-in one.
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "96 confirmed in Print setup" : "nothing chosen");
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        SearchFolders folders;
        folders.working = root.path();
        // The test does not create this folder, so the first save has to make it along with the
        // file.
        folders.userConfig = root.filePath("config");
        testing::writeFile(root.filePath("board.lib"), testing::smallLibrary());
        testing::ScriptedDialogs dialogs;
        auto printer = std::make_shared<RecordingPrinter>();
        MainWindow form(&dialogs);
        form.setPrinterService(printer);
        form.setSearchFolders(folders);
        form.start();
        ASSERT_EQ(form.state().settings.print.boardPpi, 96);  // the built-in default
        if (chosen) {
            answerModal<PrintSetupDialog>([](PrintSetupDialog& w) {
                EXPECT_EQ(w.boardResolutionBox->currentText(), "96");
                QTest::mouseClick(w.okButton, Qt::LeftButton);
            });
            windowControls(form).printSetupAction->trigger();
        }
        windowControls(form).saveConfigurationAction->trigger();
        ColorSet colors;
        DisplaySwitches display;
        PrintSettings print;
        ReadConfiguration(root.filePath("config/board.cfg"), {colors, display, print});
        // Without a choice the first save writes 100, which prints at true size, and the window's
        // own value changes with it.
        EXPECT_EQ(print.boardPpi, chosen ? 96 : 100);
        EXPECT_EQ(form.state().settings.print.boardPpi, chosen ? 96 : 100);
        // A second save keeps what the file holds now.
        form.state().settings.print.boardPpi = 96;
        // The file exists now, so 96 put directly into the state is written as it stands, without
        // the change to 100 made at the first save.
        windowControls(form).saveConfigurationAction->trigger();
        ReadConfiguration(root.filePath("config/board.cfg"), {colors, display, print});
        EXPECT_EQ(print.boardPpi, 96);
    }
}

}  // namespace
}  // namespace veltrona
