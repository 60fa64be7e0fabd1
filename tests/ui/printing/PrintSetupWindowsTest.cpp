// SPDX-License-Identifier: GPL-3.0-or-later
// The Print setup and What to print? windows, opened from the main window's menu and driven
// with real clicks and keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "printing/OrientationPictures.h"
#include "printing/PrintSetupDialog.h"
#include "printing/WhatToPrintDialog.h"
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

// Checks what the Print setup and What to print? windows show, and what OK and Cancel leave behind
// in the settings, the messages and the recording printer. A test queues an answer and then
// triggers the menu action; the action returns once the modal window has closed, so the checks
// after it see the final state. The form, printer and scripted dialogs are shared by the steps of
// one test, and many tests open a window again in the same form to see which values last. Each
// test starts the form itself, which leaves room to change the installed printers first.
class PrintSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::writeStartupFiles(dir.path());
        printer = std::make_shared<RecordingPrinter>();
        // The names are out of order and mixed in case on purpose. Zeta is index 0 for the service
        // but the last row of the sorted list, so code that took a row for a service index would
        // be caught.
        printer->installed = {"Zeta", "alpha", "Beta"};
        printer->defaultIndex = 0;
    }

    MainWindow& startForm() {
        form = std::make_unique<MainWindow>(&dialogs);
        form->setPrinterService(printer);
        form->start();
        // Runs the events that the start left queued, so they do not mix with the answer a test
        // queues next.
        QApplication::processEvents();
        return *form;
    }

    /// Opens Print setup from the menu and runs `answer` on it.
    void openPrintSetup(std::function<void(PrintSetupDialog&)> answer) {
        // The answer waits on a zero timer that fires inside the window's own event loop. It must
        // be queued before the trigger: in the other order the trigger would block with nothing to
        // close the window. Nothing may run the event loop between the two lines, or the timer
        // would fire with no window open.
        answerModal<PrintSetupDialog>(std::move(answer));
        windowControls(*form).printSetupAction->trigger();
    }

    static QStringList items(const QListWidget& list) {
        QStringList names;
        for (int i = 0; i < list.count(); ++i) names << list.item(i)->text();
        return names;
    }
    static QStringList highlighted(const QListWidget& list) {
        QStringList names;
        for (const QListWidgetItem* item : list.selectedItems()) names << item->text();
        return names;
    }
    // Clicks 6 pixels from the left edge, on the round mark. Qt takes a click on a radio button
    // only over its mark and text, and the centre of a wide button with a short text can miss
    // both.
    static void clickRadio(QRadioButton* radio) {
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    }
    // Replaces the whole text by keys, as a user would: select all, delete, type. The box must be
    // editable, because otherwise it has no line edit to send the keys to.
    static void type(QComboBox* box, const QString& text) {
        QTest::keyClick(box->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(box->lineEdit(), text);
    }
    static void ok(PrintSetupDialog& w) { QTest::mouseClick(w.okButton, Qt::LeftButton); }
    static void cancel(PrintSetupDialog& w) { QTest::mouseClick(w.cancelButton, Qt::LeftButton); }

    testing::ScopedWorkingDirectory dir;
    testing::ScriptedDialogs dialogs;
    std::shared_ptr<RecordingPrinter> printer;
    std::unique_ptr<MainWindow> form;
};

TEST_F(PrintSetupTest, FirstOpeningShowsTheDefaults) {
    startForm();
    // The checks sit inside the answer, so this flag proves that they ran at all.
    bool opened = false;
    openPrintSetup([&](PrintSetupDialog& w) {
        opened = true;
        EXPECT_EQ(w.windowTitle(), "Print setup");
        EXPECT_EQ(w.size(), QSize(538, 403));
        EXPECT_EQ(w.printerResolutionBox->currentText(), "300");
        EXPECT_EQ(w.boardResolutionBox->currentText(), "96");
        EXPECT_TRUE(w.landscapeRadio->isChecked());
        EXPECT_FALSE(w.portraitRadio->isChecked());
        // Landscape shows the standing board.
        EXPECT_TRUE(w.orientationPicture() == StandingBoardPicture());
        // Checks the picture the label really shows, next to the one the window reports. The
        // conversion is needed because images of different pixel formats do not compare equal.
        EXPECT_TRUE(w.orientationImage->pixmap().toImage().convertToFormat(QImage::Format_RGB32) ==
                    StandingBoardPicture());
        EXPECT_TRUE(w.vectorRadio->isChecked());
        // The order ignores case: by character code, "Beta" and "Zeta" would both come before
        // "alpha".
        EXPECT_EQ(items(*w.printerList), (QStringList{"alpha", "Beta", "Zeta"}));
        EXPECT_EQ(highlighted(*w.printerList), QStringList{"Zeta"});  // the default printer
        // Designed places and captions.
        EXPECT_EQ(w.printerGroup->geometry(), QRect(8, 8, 257, 105));
        EXPECT_EQ(w.printerGroup->title(), "Printer");
        EXPECT_EQ(w.printerList->geometry(), QRect(8, 16, 241, 81));
        EXPECT_EQ(w.qualityGroup->title(), "Print quality");
        EXPECT_EQ(w.boardResolutionBox->geometry(), QRect(72, 24, 89, 24));
        EXPECT_EQ(w.printerResolutionBox->geometry(), QRect(72, 56, 89, 24));
        EXPECT_EQ(w.pixelsPerInchLabel->text(), "Pixels/Inch");
        EXPECT_EQ(w.dotsPerInchLabel->text(), "Dots/Inch");
        EXPECT_EQ(w.boardResolutionBox->count(), 5);
        EXPECT_EQ(w.boardResolutionBox->itemText(4), "100");
        EXPECT_EQ(w.printerResolutionBox->itemText(3), "300");
        EXPECT_EQ(w.orientationGroup->title(), "Board orientation");
        EXPECT_EQ(w.portraitRadio->geometry(), QRect(16, 240, 113, 17));
        EXPECT_EQ(w.orientationImage->geometry(), QRect(232, 232, 25, 35));
        EXPECT_EQ(w.modeGroup->title(), "Print mode");
        EXPECT_EQ(w.vectorRadio->text(), "Vector mode");
        EXPECT_EQ(w.imageRadio->text(), "Image mode");
        EXPECT_EQ(w.okButton->geometry(), QRect(16, 360, 89, 33));
        EXPECT_EQ(w.cancelButton->geometry(), QRect(168, 360, 89, 33));
        cancel(w);
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(PrintSetupTest, PortraitThenCancelKeepsLandscape) {
    startForm();
    openPrintSetup([&](PrintSetupDialog& w) {
        clickRadio(w.portraitRadio);
        EXPECT_TRUE(w.portraitRadio->isChecked());
        // The picture follows the click at once: Portrait shows the wide board.
        EXPECT_TRUE(w.orientationPicture() == WideBoardPicture());
        cancel(w);
    });
    // The click changed the window's picture at once, but the settings change only with OK.
    EXPECT_FALSE(form->state().settings.print.portrait);
    openPrintSetup([&](PrintSetupDialog& w) {
        EXPECT_TRUE(w.landscapeRadio->isChecked());
        EXPECT_TRUE(w.orientationPicture() == StandingBoardPicture());
        clickRadio(w.portraitRadio);
        ok(w);
    });
    EXPECT_TRUE(form->state().settings.print.portrait);
    openPrintSetup([&](PrintSetupDialog& w) {
        EXPECT_TRUE(w.portraitRadio->isChecked());
        EXPECT_TRUE(w.orientationPicture() == WideBoardPicture());
        cancel(w);
    });
}

TEST_F(PrintSetupTest, ImageModeIsRecordedButVectorIsCheckedAtTheNextOpening) {
    startForm();
    openPrintSetup([&](PrintSetupDialog& w) {
        clickRadio(w.imageRadio);
        ok(w);
    });
    EXPECT_EQ(form->state().settings.print.printMode, PrintMode::Image);
    openPrintSetup([&](PrintSetupDialog& w) {
        // The window does not show the stored mode: it opens on Vector although Image was stored
        // just before.
        EXPECT_TRUE(w.vectorRadio->isChecked());
        ok(w);
    });
    // OK stores whatever is checked, so opening the window and pressing OK without a click turns
    // Image back into Vector.
    EXPECT_EQ(form->state().settings.print.printMode, PrintMode::Vector);
}

TEST_F(PrintSetupTest, TypedResolutionIsStoredAndShownAgain) {
    startForm();
    openPrintSetup([&](PrintSetupDialog& w) {
        type(w.printerResolutionBox, "600");
        type(w.boardResolutionBox, "100");
        ok(w);
    });
    EXPECT_EQ(form->state().settings.print.printerDpi, 600);
    EXPECT_EQ(form->state().settings.print.boardPpi, 100);
    openPrintSetup([&](PrintSetupDialog& w) {
        EXPECT_EQ(w.printerResolutionBox->currentText(), "600");
        EXPECT_EQ(w.boardResolutionBox->currentText(), "100");
        cancel(w);
    });
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(PrintSetupTest, LettersInBBoxStopOkAfterThePrinterResolution) {
    startForm();
    openPrintSetup([&](PrintSetupDialog& w) {
        // The fields are filled so that only the board resolution is bad. OK takes the printer
        // resolution first, stops at "abc", and never reaches orientation, mode or printer.
        type(w.printerResolutionBox, "700");
        type(w.boardResolutionBox, "abc");
        clickRadio(w.portraitRadio);
        clickRadio(w.imageRadio);
        // A list gets its mouse events through its viewport, and the item's rectangle is in
        // viewport coordinates, so the click must go there and not to the list itself.
        QTest::mouseClick(w.printerList->viewport(), Qt::LeftButton, {},
                          w.printerList->visualItemRect(w.printerList->item(0)).center());
        ok(w);
        EXPECT_FALSE(w.isVisible());  // closed after the message
    });
    EXPECT_EQ(dialogs.messages, QStringList{"'abc' is not a valid integer value"});
    const PrintSettings& p = form->state().settings.print;
    // What was stored before the stop is kept: 700 stays although the rest of the OK was
    // abandoned.
    EXPECT_EQ(p.printerDpi, 700);
    EXPECT_EQ(p.boardPpi, 96);
    EXPECT_FALSE(p.portrait);
    EXPECT_EQ(p.printMode, PrintMode::Image);  // the start-up value, untouched
    EXPECT_EQ(printer->chosen, -2);            // the current printer was not changed
}

TEST_F(PrintSetupTest, ValuesOutsideSixteenBitsAreRefusedBeforeAnythingIsStored) {
    startForm();
    // 65536 is the first value too large for sixteen bits. Cut to sixteen bits, 70000 would become
    // 4464 and -5 would become 65531, so the checks for 300 below also rule out silent wrapping.
    for (const char* text : {"70000", "-5", "65536"}) {
        // The dialogs object lives through all rounds, so old messages are dropped to let each
        // round expect exactly one.
        dialogs.messages.clear();
        openPrintSetup([&](PrintSetupDialog& w) {
            type(w.printerResolutionBox, text);
            type(w.boardResolutionBox, "100");
            ok(w);
        });
        EXPECT_EQ(dialogs.messages,
                  QStringList{QStringLiteral("'%1' is not a valid integer value").arg(text)});
        EXPECT_EQ(form->state().settings.print.printerDpi, 300) << text;
        // The valid 100 is not stored either, because the printer resolution is read first and its
        // error ends the OK.
        EXPECT_EQ(form->state().settings.print.boardPpi, 96) << text;
    }
    openPrintSetup([&](PrintSetupDialog& w) {
        // Both ends of the range are accepted. A board resolution of 0 is stored here without a
        // message; the error comes later, when a print window divides by it.
        type(w.printerResolutionBox, "65535");
        type(w.boardResolutionBox, "0");
        ok(w);
    });
    EXPECT_EQ(form->state().settings.print.printerDpi, 65535);
    EXPECT_EQ(form->state().settings.print.boardPpi, 0);
}

TEST_F(PrintSetupTest, HighlightedPrinterBecomesCurrentByItsName) {
    startForm();
    openPrintSetup([&](PrintSetupDialog& w) {
        // "alpha" is first in the sorted list and second in the service's order.
        const QListWidgetItem* alpha = w.printerList->item(0);
        // A failed assertion returns from this answer only, not from the test. The window is then
        // still open, and answerModal reports that and closes it.
        ASSERT_EQ(alpha->text(), "alpha");
        QTest::mouseClick(w.printerList->viewport(), Qt::LeftButton, {},
                          w.printerList->visualItemRect(alpha).center());
        ok(w);
    });
    // Row 0 of the list must become index 1 of the service. The name links the two orders.
    EXPECT_EQ(printer->chosen, 1);
    openPrintSetup([&](PrintSetupDialog& w) {
        EXPECT_EQ(highlighted(*w.printerList), QStringList{"alpha"});
        cancel(w);
    });
    // Cancel leaves the earlier choice alone.
    EXPECT_EQ(printer->chosen, 1);
}

TEST_F(PrintSetupTest, NoPrinterInstalledShowsAnEmptyListAndOkKeepsTheDefault) {
    // The printers are removed before the form starts, so neither the start nor the window ever
    // sees one.
    printer->installed.clear();
    printer->defaultIndex = -1;
    startForm();
    openPrintSetup([&](PrintSetupDialog& w) {
        EXPECT_EQ(w.printerList->count(), 0);
        ok(w);
    });
    // With nothing highlighted, OK passes on -1, the same value as the default index set above. It
    // differs from the -2 seen where OK stopped before the printer.
    EXPECT_EQ(printer->chosen, -1);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(PrintSetupTest, PrinterSetupRunsTheServiceDialog) {
    startForm();
    // No answer is queued here, because the recording printer only counts the request and opens no
    // window.
    windowControls(*form).printerSetupAction->trigger();
    EXPECT_EQ(printer->setupDialogs, 1);
}

TEST_F(PrintSetupTest, WhatToPrintStartsWithBoardOnlyAndStoresTheChoiceOnOk) {
    startForm();
    // An answer serves one window only, so each of the three openings below queues its own.
    answerModal<WhatToPrintDialog>([&](WhatToPrintDialog& w) {
        EXPECT_EQ(w.windowTitle(), "What to print?");
        EXPECT_EQ(w.size(), QSize(254, 111));
        EXPECT_TRUE(w.boardRadio->isChecked());
        EXPECT_EQ(w.componentsRadio->text(), "Components only");
        EXPECT_EQ(w.componentsRadio->geometry(), QRect(16, 16, 153, 17));
        EXPECT_EQ(w.bothRadio->geometry(), QRect(16, 48, 113, 17));
        clickRadio(w.bothRadio);
        QTest::mouseClick(w.okButton, Qt::LeftButton);
    });
    windowControls(*form).whatToPrintAction->trigger();
    EXPECT_EQ(form->state().settings.print.whatToPrint, WhatToPrint::Both);

    answerModal<WhatToPrintDialog>([&](WhatToPrintDialog& w) {
        // The window opens on the stored choice, unlike the print mode in Print setup.
        EXPECT_TRUE(w.bothRadio->isChecked());
        clickRadio(w.componentsRadio);
        QTest::mouseClick(w.cancelButton, Qt::LeftButton);
    });
    windowControls(*form).whatToPrintAction->trigger();
    // Components only was checked when Cancel was clicked, and the stored choice is still Both.
    EXPECT_EQ(form->state().settings.print.whatToPrint, WhatToPrint::Both);

    answerModal<WhatToPrintDialog>([&](WhatToPrintDialog& w) {
        clickRadio(w.componentsRadio);
        QTest::mouseClick(w.okButton, Qt::LeftButton);
    });
    windowControls(*form).whatToPrintAction->trigger();
    EXPECT_EQ(form->state().settings.print.whatToPrint, WhatToPrint::ComponentsOnly);
}

}  // namespace
}  // namespace veltrona
