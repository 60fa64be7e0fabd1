// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "ui/settings/ModalDialogTestSupport.h"
#include "app/AboutDialog.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

// Finds the About item by walking the main window's menu bar, triggers it, and checks the dialog
// that opens from inside a callback. The callback has to be in place before the trigger, because
// it examines the dialog and clicks its OK button. It reports back through two flags, which the
// test reads once the trigger returns.
class AboutCommandTest : public testing::MainWindowFixture {};

TEST_F(AboutCommandTest, HelpAboutShowsTheNameVersionAndMakerUntilOk) {
    startForm();
    // The "About" item of the "Help" menu.
    QAction* about = nullptr;
    for (QAction* menu : form->menuBar()->actions()) {
        // A menu bar action without a submenu returns null from menu(), so it is skipped before
        // being dereferenced.
        if (menu->text() != "Help" || menu->menu() == nullptr) continue;
        for (QAction* item : menu->menu()->actions()) {
            if (item->text() == "About") about = item;
        }
    }
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about, windowControls(*form).aboutAction);

    bool seen = false;
    bool closedByOk = false;
    testing::answerNextModal(
        [&](QDialog& dialog) {
            auto* box = qobject_cast<AboutDialog*>(&dialog);
            // A failed ASSERT leaves only this callback; closedByOk then stays false and the test
            // fails at its end.
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->parentWidget(), form.get());
            EXPECT_EQ(box->minimumSize(), box->maximumSize());
            EXPECT_EQ(box->productNameLabel->text(), "Veltrona");
            EXPECT_EQ(box->versionLabel->text(), "Version " VELTRONA_VERSION);
            EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$")
                            .match(AboutDialog::programVersion())
                            .hasMatch());
            EXPECT_EQ(box->copyrightLabel->text(), "The Veltrona developers");
            for (QLabel* label : {box->productNameLabel, box->versionLabel, box->copyrightLabel}) {
                EXPECT_TRUE(box->rect().contains(label->geometry()));
                EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
            }
            EXPECT_EQ(box->okButton->text(), "OK");
            QTest::mouseClick(box->okButton, Qt::LeftButton);
            // Accepted tells OK apart from a dismissal, which would leave Rejected.
            closedByOk = !box->isVisible() && box->result() == QDialog::Accepted;
        },
        &seen);
    about->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(closedByOk);
}

}  // namespace
}  // namespace veltrona
