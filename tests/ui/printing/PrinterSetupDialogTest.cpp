// SPDX-License-Identifier: GPL-3.0-or-later
// The "Printer setup" window on real widgets, and which printer a print goes to.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/ui/PrinterSetupDialog.h"

namespace veltrona {
namespace {

QStringList selectedNames(const QListWidget& list) {
    QStringList names;
    for (const QListWidgetItem* item : list.selectedItems()) names << item->text();
    return names;
}

TEST(PrinterSetupDialog, HighlightsTheCurrentPrinterOnlyAndChoosesWithoutPrinting) {
    const QStringList printers{"Laser", "PDF", "Photo"};
    QStringList pageSetups;
    {
        PrinterSetupDialog d(printers, 1, [&](const QString& name) { pageSetups << name; },
                             nullptr);
        d.show();
        EXPECT_EQ(selectedNames(*d.printerList), QStringList{"PDF"});
        EXPECT_EQ(d.printerList->currentRow(), 1);
        EXPECT_TRUE(d.hintLabel->text().contains("nothing is printed"));
        EXPECT_EQ(d.okButton->text(), "OK");
        EXPECT_EQ(d.pageSetupButton->text(), "Page setup...");
        // Page setup runs for the highlighted printer; choosing another follows it.
        QTest::mouseClick(d.pageSetupButton, Qt::LeftButton);
        const QRect photo = d.printerList->visualItemRect(d.printerList->item(2));
        QTest::mouseClick(d.printerList->viewport(), Qt::LeftButton, {}, photo.center());
        EXPECT_EQ(d.chosenPrinter(), "Photo");
        QTest::mouseClick(d.pageSetupButton, Qt::LeftButton);
        QTest::mouseClick(d.okButton, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.chosenPrinter(), "Photo");
    }
    EXPECT_EQ(pageSetups, (QStringList{"PDF", "Photo"}));

    // No current printer: no entry looks chosen, and page setup has no printer to run for.
    PrinterSetupDialog none(printers, -1, [&](const QString& name) { pageSetups << name; },
                            nullptr);
    none.show();
    EXPECT_TRUE(none.printerList->selectedItems().isEmpty());
    EXPECT_EQ(none.printerList->currentItem(), nullptr);
    EXPECT_EQ(none.chosenPrinter(), QString());
    EXPECT_FALSE(none.pageSetupButton->isEnabled());
}

TEST(PrinterSetupDialog, APrintGoesToTheChosenThenTheDefaultThenTheOnlyPrinter) {
    struct Case {
        QString chosen, systemDefault;
        QStringList printers;
        QString expected;
    } cases[] = {
        {"B", "A", {"A", "B"}, "B"},
        {"", "A", {"A", "B"}, "A"},
        {"", "", {"PDF"}, "PDF"},  // a CUPS queue but no system default
        {"", "", {"A", "B"}, ""},  // several and no default: none is guessed
        {"", "", {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EffectivePrinterName(c.chosen, c.systemDefault, c.printers), c.expected)
            << c.printers.join(",").toStdString();
    }
}

}  // namespace
}  // namespace veltrona
