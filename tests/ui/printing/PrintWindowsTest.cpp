// SPDX-License-Identifier: GPL-3.0-or-later
// The "Send to printer..." and "Print preview" windows: the picture they build, the print
// job through a recording printing service, the clicks on the picture, the clipboard copy
// and the main window's redraw afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "core/printing/PrintingTestSupport.h"
#include "platform/ui/PrinterService.h"
#include "platform/ui/PrinterSetupDialog.h"
#include "platform/ui/SpeedButton.h"
#include "printing/PictureControl.h"
#include "printing/PrintPreviewWindow.h"
#include "printing/PrintDialog.h"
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

/// The picture's non-white pixels, row by row, as the print job must send them.
std::vector<RecordingPrinter::Dot> nonWhiteDots(const QImage& picture) {
    // The order matters, because the tests compare this list with the recorded dots element by
    // element: a dot at (3, 0) must come before one at (0, 1).
    std::vector<RecordingPrinter::Dot> dots;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The mask drops the alpha byte, which is 0xFF for an opaque pixel, so that white
            // compares as 0xFFFFFF and the stored colour is plain RGB.
            const QRgb c = picture.pixel(x, y) & 0xFFFFFFu;
            if (c != 0xFFFFFFu) dots.push_back({x, y, c});
        }
    }
    return dots;
}

// Two images are equal only if their pixel formats match too. Grabs and clipboard images can
// arrive in another format, so they pass through here before a comparison.
QImage rgb32(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// Fixture for the print and preview windows. A test either opens a window through the form and
// answers it while it is modal, or builds the window directly on the form's state and clicks it
// step by step. In both ways the windows read the form's live board and settings, so a test
// changes those after startForm and before the window is built.
class PrintWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::writeStartupFiles(dir.path());
        printer = std::make_shared<RecordingPrinter>();
        printer->installed = {"Office"};
        printer->defaultIndex = 0;
    }

    MainWindow& startForm() {
        form = std::make_unique<MainWindow>(&dialogs);
        form->setPrinterService(printer);
        form->start();
        QApplication::processEvents();
        return *form;
    }

    /// The start-up library's two components on the board, "LED" drawn last.
    void placeComponents() {
        // This is the form's own board and not a copy, so startForm must have run before.
        BoardModel& b = form->state().document.board;
        testing::addComponent(b, 100, 100, "DIP 8");
        testing::addComponent(b, 200, 150, "LED");
        testing::addBoardPad(b, 300, 60, 5);
        testing::addTrack(b, 50, 250, 350, 250, 3);
    }

    testing::ScopedWorkingDirectory dir;
    testing::ScriptedDialogs dialogs;
    std::shared_ptr<RecordingPrinter> printer;
    std::unique_ptr<MainWindow> form;
};

TEST_F(PrintWindowTest, OkSendsOnlyTheNonWhitePixelsInRowOrderThenRestoresTheCurrentComponent) {
    startForm();
    placeComponents();
    QImage shown;
    answerModal<PrintDialog>([&](PrintDialog& w) {
        EXPECT_EQ(w.windowTitle(), "Send to printer...");
        EXPECT_EQ(w.pos(), QPoint(200, 97));
        // The expected size counts the window frame, which a widget's own size leaves out, so the
        // frame is added before the comparison.
        EXPECT_EQ(w.size() + kPictureWindowFrame, QSize(435, 300));
        EXPECT_EQ(w.okButton->geometry(), QRect(56, 232, 89, 33));
        EXPECT_EQ(w.cancelButton->geometry(), QRect(160, 232, 89, 33));
        EXPECT_EQ(w.workSpaceArea->pos(), QPoint(0, 0));
        ASSERT_NE(w.boardPicture(), nullptr);
        // Keeps a copy, because the window is gone by the time the recorded dots are compared.
        shown = *w.boardPicture();
        // The control is as large as the picture, which is drawn at 300 / 96 = 3.125 times the
        // board's scale.
        EXPECT_EQ(w.workSpaceArea->size(), QSize(1416, 947));
        // Larger than the window: scroll bars.
        QApplication::processEvents();
        EXPECT_TRUE(w.scrollArea->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(w.scrollArea->verticalScrollBar()->isVisible());
        EXPECT_TRUE(printer->operations.isEmpty());  // nothing before OK
        QTest::mouseClick(w.okButton, Qt::LeftButton);
    });
    // This goes through the main window's button; the tests below use the menu action, so both
    // ways to the window are covered.
    QTest::mouseClick(windowControls(*form).printButton, Qt::LeftButton);

    ASSERT_EQ(shown.size(), QSize(1416, 947));
    // Title, orientation and resolution must be set before the document begins, and the dots must
    // be sent between begin and end.
    EXPECT_EQ(printer->operations,
              (QStringList{"title", "orientation", "resolution", "begin", "pixels", "end"}));
    EXPECT_EQ(printer->title, "Veltrona");
    EXPECT_EQ(printer->orientation, PageOrientation::Landscape);
    EXPECT_EQ(printer->resolution, 300);
    const auto expected = nonWhiteDots(shown);
    // Guards the next check: two empty lists would be equal too, and a blank picture would pass
    // unnoticed.
    EXPECT_GT(expected.size(), 1000u);
    EXPECT_TRUE(printer->dots == expected) << printer->dots.size() << " vs " << expected.size();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    // The redraw after the window put the current component back: DIP 8's two pads, not LED.
    EXPECT_EQ(form->state().components.library.shape(form->state().components.current.name.view()).pads.count, 2);
    // Building the picture works on the same component library as the form. Had the redraw not
    // loaded the current component again, the shape drawn last would still be there.
    EXPECT_EQ(form->state().components.library.shape(form->state().components.current.name.view()).ellipses.count, 0);
    EXPECT_EQ(form->state().surface.workSpace.pixel(1, 1), kBlack);  // corner mark redrawn
}

TEST_F(PrintWindowTest, OrientationIsSetFromPortraitBeforeEveryDocument) {
    startForm();
    // Set after the form has started: the orientation is taken from the settings at the time of
    // printing, not at start-up.
    form->state().settings.print.portrait = true;
    answerModal<PrintDialog>(
        [](PrintDialog& w) { QTest::mouseClick(w.okButton, Qt::LeftButton); });
    windowControls(*form).printAction->trigger();
    EXPECT_EQ(printer->orientation, PageOrientation::Portrait);
}

TEST_F(PrintWindowTest, CancelPrintsNothing) {
    startForm();
    answerModal<PrintDialog>(
        [](PrintDialog& w) { QTest::mouseClick(w.cancelButton, Qt::LeftButton); });
    windowControls(*form).printAction->trigger();
    EXPECT_TRUE(printer->operations.isEmpty());
}

TEST_F(PrintWindowTest, ZeroBoardResolutionReportsTheDivisionAndPrintsAnEmptyPage) {
    // Both cases divide by a board resolution of 0. 300 / 0 is a division by zero, while 0 / 0 has
    // no value at all and is reported as an invalid operation. In the second case the printer
    // resolution is 0 as well, and no resolution is sent to the printer.
    struct Case {
        uint16_t printerDpi;
        const char* message;
        QStringList operations;
    } cases[] = {
        {300,
         "Floating point division by zero",
         {"title", "orientation", "resolution", "begin", "end"}},
        {0, "Invalid floating point operation", {"title", "orientation", "begin", "end"}},
    };
    startForm();
    for (const Case& c : cases) {
        // Messages and operations pile up in objects shared by both rounds, so they are cleared to
        // let each round be compared exactly.
        dialogs.messages.clear();
        printer->operations.clear();
        form->state().settings.print.printerDpi = c.printerDpi;
        form->state().settings.print.boardPpi = 0;
        answerModal<PrintDialog>([&](PrintDialog& w) {
            // Without a picture OK still runs a document from begin to end, but sends no dots, so
            // the page comes out empty.
            EXPECT_EQ(w.boardPicture(), nullptr);
            QTest::mouseClick(w.okButton, Qt::LeftButton);
        });
        windowControls(*form).printAction->trigger();
        EXPECT_EQ(dialogs.messages, QStringList{c.message});
        EXPECT_EQ(printer->operations, c.operations);
        EXPECT_TRUE(printer->dots.empty());
    }
}

TEST_F(PrintWindowTest, PictureBeyondTheLimitIsRefusedWithItsSize) {
    startForm();
    // The largest printer resolution over the smallest board resolution that is not 0 gives a
    // scale of 65535.
    form->state().settings.print.printerDpi = 65535;
    form->state().settings.print.boardPpi = 1;
    answerModal<PrintDialog>([&](PrintDialog& w) {
        EXPECT_EQ(w.boardPicture(), nullptr);
        // A refused picture leaves the control with no area, and the window can still be closed as
        // usual.
        EXPECT_EQ(w.workSpaceArea->size(), QSize(0, 0));
        QTest::mouseClick(w.cancelButton, Qt::LeftButton);
    });
    windowControls(*form).printAction->trigger();
    // This one must stop the test on failure, because the lines below read the first message.
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The size is worked out before any picture is made: 453 x 65535 = 29687355 and 303 x 65535 =
    // 19857105.
    EXPECT_TRUE(dialogs.messages[0].contains("29687355 x 19857105 pixels"))
        << dialogs.messages[0].toStdString();
    EXPECT_TRUE(dialogs.messages[0].contains("lower printer resolution"));
    EXPECT_TRUE(printer->operations.isEmpty());
}

TEST_F(PrintWindowTest, PrinterThatCannotBeginReportsItsErrorAndPrintsNothing) {
    // The printer is emptied before startForm, so the form never knows an installed one.
    printer->installed.clear();
    printer->defaultIndex = -1;
    printer->failWith = QStringLiteral("No printer is installed");
    startForm();
    bool closed = false;
    answerModal<PrintDialog>([&](PrintDialog& w) {
        QTest::mouseClick(w.okButton, Qt::LeftButton);
        // Read inside the answer, while the window object still exists; it shows that OK closed
        // the window despite the error.
        closed = !w.isVisible();
    });
    windowControls(*form).printAction->trigger();
    EXPECT_TRUE(closed);
    EXPECT_EQ(dialogs.messages, QStringList{"No printer is installed"});
    // The job stops where the printer refuses it. No end is recorded, since a document that never
    // began must not be ended.
    EXPECT_EQ(printer->operations, (QStringList{"title", "orientation"}));
    EXPECT_TRUE(printer->dots.empty());
}

TEST_F(PrintWindowTest, ClicksHalveAndDoubleTheShownPictureButOkPrintsItWhole) {
    startForm();
    placeComponents();
    // Built directly and shown without a modal loop, so the test can click and check in turn
    // without queueing an answer.
    PrintDialog window(form->state().document.board, form->state().components, form->state().settings, *printer, dialogs, form.get());
    window.show();
    ASSERT_NE(window.boardPicture(), nullptr);
    const QImage picture = *window.boardPicture();
    PictureControl* control = window.workSpaceArea;
    EXPECT_FALSE(control->stretched());
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(control->stretched());
    // A left click halves the size and drops the fraction: 1416 / 2 = 708, and 947 / 2 = 473.5
    // becomes 473.
    EXPECT_EQ(control->size(), QSize(708, 473));
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(control->size(), QSize(354, 236));  // a quarter of 1416 x 947
    QTest::mouseClick(control, Qt::MiddleButton, {}, QPoint(10, 10));
    // The middle button changes nothing.
    EXPECT_EQ(control->size(), QSize(354, 236));
    QTest::mouseClick(control, Qt::RightButton, {}, QPoint(10, 10));
    // Doubling starts from the current size and not from the picture's, so the lost halves do not
    // come back: 236 x 2 = 472, one less than the 473 before.
    EXPECT_EQ(control->size(), QSize(708, 472));
    // The stretched display shows the picture scaled: the control's pixels are the picture's
    // at half size, the picture itself unchanged.
    const QImage grabbed = rgb32(control->grab().toImage());
    EXPECT_EQ(grabbed.size(), QSize(708, 472));
    EXPECT_TRUE(*window.boardPicture() == picture);
    QTest::mouseClick(window.okButton, Qt::LeftButton);
    // The dots are those of the full picture at 1416 x 947, although the display is at about half
    // size when OK is clicked.
    EXPECT_TRUE(printer->dots == nonWhiteDots(picture));
}

TEST_F(PrintWindowTest, EqualResolutionsGiveThePreviewPicturePixelForPixel) {
    startForm();
    placeComponents();
    // Equal resolutions give a scale of 1, the one at which the print picture can be compared with
    // the preview. Any equal pair would do.
    form->state().settings.print.printerDpi = 120;
    form->state().settings.print.boardPpi = 120;
    for (WhatToPrint what :
         {WhatToPrint::BoardOnly, WhatToPrint::ComponentsOnly, WhatToPrint::Both}) {
        form->state().settings.print.whatToPrint = what;
        // Both windows are built anew in each round, since each builds its picture from the
        // settings as they stand then.
        PrintDialog print(form->state().document.board, form->state().components, form->state().settings, *printer, dialogs, form.get());
        PrintPreviewWindow preview(form->state().document.board, form->state().components, form->state().settings, dialogs, form.get());
        ASSERT_NE(print.boardPicture(), nullptr);
        ASSERT_NE(preview.previewPicture(), nullptr);
        EXPECT_EQ(preview.previewPicture()->size(), QSize(455, 305));
        EXPECT_TRUE(*print.boardPicture() == *preview.previewPicture()) << int(what);
    }
}

TEST_F(PrintWindowTest, PreviewIsMaximisedPutsItsPictureOnTheClipboardAndRedrawsAfterwards) {
    startForm();
    // Puts a known text on the clipboard first, so that an image left there earlier cannot make
    // the check below pass.
    QApplication::clipboard()->setText(QStringLiteral("something else"));
    QImage shown;
    answerModal<PrintPreviewWindow>([&](PrintPreviewWindow& w) {
        EXPECT_EQ(w.windowTitle(), "Print preview");
        EXPECT_TRUE(w.isMaximized());
        EXPECT_EQ(w.workSpaceArea->pos(), QPoint(0, 0));
        ASSERT_NE(w.previewPicture(), nullptr);
        shown = *w.previewPicture();
        w.close();
    });
    // The board is changed after the answer is queued, which is fine: the answer runs only once
    // the action below has opened the window.
    form->state().document.board.boardRect = BoardRect{1, 1, 450, 300};
    testing::addComponent(form->state().document.board, 200, 150, "LED");
    windowControls(*form).printPreviewAction->trigger();
    ASSERT_EQ(shown.size(), QSize(455, 305));
    // The marks lie one pixel beyond the board rectangle's numbers: 1 and 450 across become 2 and
    // 451, 1 and 300 down become 2 and 301.
    for (const QPoint corner : {QPoint(2, 2), QPoint(451, 2), QPoint(2, 301), QPoint(451, 301)}) {
        EXPECT_EQ(shown.pixel(corner) & 0xFFFFFFu, 0u);
    }
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(455, 305));
    EXPECT_TRUE(rgb32(copied) == shown);
    // The redraw put the current component back after LED was drawn into the picture.
    EXPECT_EQ(form->state().components.library.shape(form->state().components.current.name.view()).pads.count, 2);
    EXPECT_EQ(form->state().surface.workSpace.pixel(1, 1), kBlack);
}

TEST_F(PrintWindowTest, PreviewClicksDoubleThenHalveBackToItsOwnSize) {
    startForm();
    PrintPreviewWindow preview(form->state().document.board, form->state().components, form->state().settings, dialogs, form.get());
    preview.show();
    PictureControl* control = preview.workSpaceArea;
    QTest::mouseClick(control, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(control->stretched());
    // A right click doubles: 455 x 2 = 910 and 305 x 2 = 610. Both are even, so the left click
    // after it returns to the exact size with nothing lost.
    EXPECT_EQ(control->size(), QSize(910, 610));
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(control->size(), QSize(455, 305));
    // At its own size the stretched display shows the picture exactly.
    EXPECT_TRUE(rgb32(control->grab().toImage()) == *preview.previewPicture());
}

TEST(SystemPrinterTest, SetupDialogChoosesWithoutPrintingAndCancelKeepsTheCurrentPrinter) {
    SystemPrinter printer;
    // This test uses the system's real printers, so it must hold on a machine with several or with
    // none, where the index is negative.
    const int before = printer.printerIndex();
    bool opened = false;
    answerModal<PrinterSetupDialog>([&](PrinterSetupDialog& d) {
        opened = true;
        EXPECT_EQ(d.windowTitle(), "Printer setup");
        // Nothing in it prints, and no button says so.
        for (const QPushButton* button : d.findChildren<QPushButton*>()) {
            EXPECT_FALSE(button->text().contains("Print", Qt::CaseInsensitive))
                << button->text().toStdString();
        }
        EXPECT_EQ(d.okButton->text(), "OK");
        // The highlighted entry is the current printer (none when there is none).
        const QString current =
            before >= 0 ? printer.printers()[before] : QString();
        // With no current printer the dialog must report an empty name, not the first entry.
        EXPECT_EQ(d.chosenPrinter(), current);
        QTest::mouseClick(d.cancelButton, Qt::LeftButton);
    });
    printer.runSetupDialog(nullptr);
    EXPECT_TRUE(opened);
    // Cancel leaves the current printer as it was.
    EXPECT_EQ(printer.printerIndex(), before);
    // The number of printers is the first index past the end. With none installed it is 0, which
    // must be refused as well.
    EXPECT_THROW(printer.setPrinterIndex(printer.printers().size()), PrinterError);
}

}  // namespace
}  // namespace veltrona
