// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of every window is shown whole: each label, check box, radio button, push
// button and group box is at least as large as its text (with the control's indicator and
// margins) needs, and lies inside the widget that shows it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <optional>

#include "components/ComponentState.h"
#include "model/BoardModel.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/PrinterSetupDialog.h"
#include "platform/ui/PointerArea.h"
#include "printing/GerberExportDialog.h"
#include "settings/PrintSettings.h"
#include "printing/PrintSetupDialog.h"
#include "ui/printing/RecordingPrinter.h"
#include "ui/settings/ModalDialogTestSupport.h"
#include "app/BoardInfoDialog.h"
#include "app/MainWindow.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

struct Caption {
    QString text;
    QSize needed;  ///< The size the control needs to show it whole.
};

/// The caption a control shows and the size it needs for it; none for a control that shows
/// no caption (a picture label, a glyph-only button, any other control).
std::optional<Caption> captionOf(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->text().isEmpty()) return std::nullopt;
        // A wrapping label needs the height its lines take at its width.
        if (label->wordWrap())
            return Caption{label->text(), {0, label->heightForWidth(label->width())}};
        return Caption{label->text(), label->sizeHint()};
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&control)) {
        if (box->title().isEmpty()) return std::nullopt;
        // A group box without a layout: its smallest size is its title's with the frame's
        // margins, as the style lays them out.
        return Caption{box->title(), box->minimumSizeHint()};
    }
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    if (button == nullptr || button->text().isEmpty()) return std::nullopt;
    const bool isRadio = qobject_cast<const QRadioButton*>(button) != nullptr;
    if (!isRadio && qobject_cast<const QCheckBox*>(button) == nullptr) {
        return Caption{button->text(), button->sizeHint()};
    }
    // A check box or radio button: across, the indicator, the spacing and the text; down, the
    // taller of the text's line and the indicator.
    const QStyle& style = *button->style();
    const int indicatorWidth = style.pixelMetric(
        isRadio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, button);
    const int indicatorHeight = style.pixelMetric(
        isRadio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr,
        button);
    const int spacing = style.pixelMetric(
        isRadio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr,
        button);
    const QFontMetrics metrics = button->fontMetrics();
    const int across = indicatorWidth + spacing + metrics.horizontalAdvance(button->text());
    return Caption{button->text(),
                   {std::max(across, button->sizeHint().width()),
                    std::max(metrics.height(), indicatorHeight)}};
}

/// One line for each captioned control of `window` that is smaller than its caption needs
/// or reaches beyond the widget it is shown in; empty when every caption is whole.
QStringList cutCaptions(const QWidget& window) {
    QStringList cut;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window)) continue;
        const std::optional<Caption> caption = captionOf(*control);
        if (!caption) continue;
        const QString& text = caption->text;
        const QSize& needed = caption->needed;
        const QSize size = control->size();
        if (size.width() < needed.width() || size.height() < needed.height()) {
            cut << QStringLiteral("%1 \"%2\": %3 x %4, needs %5 x %6")
                       .arg(control->objectName(), text)
                       .arg(size.width())
                       .arg(size.height())
                       .arg(needed.width())
                       .arg(needed.height());
        }
        const QWidget* shownIn = control->parentWidget();
        if (shownIn != nullptr && !shownIn->rect().contains(control->geometry())) {
            cut << QStringLiteral("%1 \"%2\": at %3,%4 %5 x %6 reaches beyond %7 (%8 x %9)")
                       .arg(control->objectName(), text)
                       .arg(control->x())
                       .arg(control->y())
                       .arg(size.width())
                       .arg(size.height())
                       .arg(shownIn->objectName())
                       .arg(shownIn->width())
                       .arg(shownIn->height());
        }
    }
    return cut;
}

class CaptionsFitTest : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        startForm();
        printer = std::make_shared<testing::RecordingPrinter>();
        printer->installed = {"Office", "A printer with a rather long queue name"};
        printer->defaultIndex = 0;
        form->setPrinterService(printer);
    }

    /// Opens a window with `command` as the user's command does, lets `use` work in it and
    /// returns the captions it then shows cut.
    QStringList cutCaptionsOf(const std::function<void()>& command, QString* title,
                              const std::function<void(QDialog&)>& use = {}) {
        QStringList cut;
        bool seen = false;
        testing::answerNextModal(
            [&](QDialog& dialog) {
                *title = dialog.windowTitle();
                if (use) {
                    use(dialog);
                    QApplication::processEvents();  // the layouts follow what changed
                }
                cut = cutCaptions(dialog);
            },
            &seen);
        command();
        EXPECT_TRUE(seen) << "no window opened";
        return cut;
    }

    std::shared_ptr<testing::RecordingPrinter> printer;
};

TEST_F(CaptionsFitTest, NoWindowShowsACaptionCut) {
    struct Case {
        const char* window;
        std::function<void()> command;
        std::function<void(QDialog&)> use = {};  ///< What is done in the window first.
    };
    MainWindow& w = *form;
    SystemDialogs system;
    // An export that fails says so in the window, with the folder's whole name.
    const auto exportToAMissingFolder = [&](QDialog& dialog) {
        auto* gerber = qobject_cast<GerberExportDialog*>(&dialog);
        ASSERT_NE(gerber, nullptr);
        gerber->folderEdit->setText(dir.file(QStringLiteral("a folder that is not there/nor this one")));
        gerber->exportButton->click();
        EXPECT_TRUE(gerber->resultLabel->text().startsWith("The export to"));
    };
    const Case cases[] = {
        {"Track width", [&] { w.editTrackWidth(); }},
        {"Pad size", [&] { w.editPadSize(); }},
        {"Via size", [&] { w.editViaSizes(); }},
        {"Text:",
         [&] {
             // A right-click with the Text tool.
             w.chooseTextTool();
             QTest::mouseMove(windowControls(w).workSpaceArea, {100, 100});
             QTest::mouseClick(windowControls(w).workSpaceArea, Qt::RightButton, {}, {100, 100});
         }},
        {"Select options", [&] { w.editSelectionFilter(); }},
        {"Colors", [&] { w.editColors(); }},
        {"Info", [&] { w.showBoardInfo(); }},
        {"About", [&] { w.showAbout(); }},
        {"Select component", [&] { w.pickComponent(); }},
        {"Print setup", [&] { w.editPrintSetup(); }},
        // The widest scale beside Pixels/Inch.
        {"Print setup", [&] { w.editPrintSetup(); },
         [](QDialog& dialog) {
             auto* setup = qobject_cast<PrintSetupDialog*>(&dialog);
             ASSERT_NE(setup, nullptr);
             setup->boardResolutionBox->setEditText(QStringLiteral("1"));
             EXPECT_EQ(setup->scaleLabel->text(), "prints at 10000.0 % of true size");
         }},
        {"Printer setup",
         [&] {
             PrinterSetupDialog dialog({QStringLiteral("Office"), QStringLiteral("Film")}, 0, {}, &w);
             dialog.exec();
         }},
        {"What to print?", [&] { w.chooseWhatToPrint(); }},
        {"Send to printer...", [&] { w.printBoard(); }},
        {"Print preview", [&] { w.showPrintPreview(); }},
        {"Gerber and drill files", [&] { windowControls(w).exportGerberAction->trigger(); }},
        {"Gerber and drill files", [&] { windowControls(w).exportGerberAction->trigger(); },
         exportToAMissingFolder},
        // The desktop's message boxes and questions.
        {"Veltrona", [&] { system.askToSave(&w, QStringLiteral("Save changes to NONAME.TRX?")); }},
        {"Veltrona",
         [&] {
             system.askToRestore(&w, QStringLiteral("Unsaved changes to NONAME.TRX were kept from "
                                                    "24.12.2026 15:23. Restore them?"));
         }},
        {"Veltrona", [&] { system.showMessage(&w, QStringLiteral("File access denied.")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QString title;
        const QStringList cut = cutCaptionsOf(c.command, &title, c.use);
        EXPECT_EQ(title, QString::fromLatin1(c.window));
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    }
    // The main window's labels and read-outs, also with the widest positions shown.
    for (const auto& [x, y] :
         {std::pair<int16_t, int16_t>{0, 0}, {-32768, -32768}, {32767, 9999}}) {
        form->showPosition(x, y);
        const QStringList cut = cutCaptions(*form);
        EXPECT_TRUE(cut.isEmpty())
            << x << "," << y << ": " << cut.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(CaptionsFitTest, InfoShowsTheWidestValuesWhole) {
    // The largest counts and the largest board, at the usual and the smallest resolution,
    // and the note shown at 0 pixels per inch.
    auto board = std::make_unique<BoardModel>();
    board->textCount = kMaxTexts;
    board->compCount = kMaxComps;
    board->trackCount = kMaxTracks;
    board->padCount = kMaxPads;
    board->viaCount = kMaxVias;
    board->fillCount = kMaxFills;
    board->boardRect = {-32768, -32768, 32767, 32767};
    for (const uint16_t ppi : {uint16_t{100}, uint16_t{1}, uint16_t{0}}) {
        SCOPED_TRACE(ppi);
        PrintSettings print;
        print.boardPpi = ppi;
        BoardInfoDialog info(*board, print, form.get());
        info.show();
        const QStringList cut = cutCaptions(info);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace
}  // namespace veltrona
