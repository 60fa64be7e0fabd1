// SPDX-License-Identifier: GPL-3.0-or-later
// Every table filled to its capacity through the user interface: by pointer presses with the
// placing tools, and by Copy of a selection made with the pointer. One press more is refused
// with a message and writes nothing past a table; the full board then saves to a file of
// exactly the length its counts give, opens again whole, and builds its print picture and
// its preview.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "editing/Placing.h"
#include "fuzz/BoardEquality.h"
#include "model/BoardFile.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/PointerArea.h"
#include "printing/BoardPicture.h"
#include "ui/hardening/HardeningSupport.h"
#include "workspace/Renderer.h"
#include "app/MainWindowTestAdapter.h"

namespace veltrona {
namespace {

using namespace veltrona::testing;

/// The main window at its designed outer size (work space 550 x 361 at zoom 1, origin 0: a
/// work-space pixel is a board unit), driven with real pointer events.
class CapacityTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.start();
        form().showNormal();
        form().resize(MainWindow::kDesignedOuterSize.width() - MainWindow::kFrameWidth,
                      MainWindow::kDesignedOuterSize.height() - MainWindow::kFrameHeight +
                          form().menuBar()->sizeHint().height());
        QApplication::processEvents();
        const QSize outer = form().outerSize();
        form().resize(form().width() + (646 - outer.width()),
                      form().height() + (486 - outer.height()));
        QApplication::processEvents();
        ASSERT_EQ(form().outerSize(), MainWindow::kDesignedOuterSize);
        ASSERT_TRUE(h.dialogs.messages.isEmpty());
    }

    MainWindow& form() { return *h.form; }
    BoardModel& board() { return h.state().document.board; }

    void clickTool(SpeedButton* button) {
        QTest::mouseMove(form().centralWidget(), QPoint(300, 25));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void pressAt(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseMove(windowControls(form()).workSpaceArea, p);
        QTest::mousePress(windowControls(form()).workSpaceArea, button, {}, p);
        QTest::mouseRelease(windowControls(form()).workSpaceArea, button, {}, p);
    }
    /// The i-th of a grid of distinct points on the pointer's step, inside the work space.
    static QPoint spot(int i, int columns = 25) {
        return {10 + 20 * (i % columns), 10 + 14 * ((i / columns) % 24)};
    }
    /// Runs `answer` on the modal dialog as soon as it opens.
    static void whenModal(std::function<void(QDialog&)> answer) {
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no modal dialog is open";
                return;
            }
            answer(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
    }

    /// Save As, Open of the file, the print picture and the preview, all on the full board.
    void saveOpenPrintAndPreview(const QString& name) {
        ASSERT_TRUE(fuzz::countsWithinCapacity(board()));
        auto before = std::make_unique<BoardModel>(board());
        ClearSelection(*before);
        h.dialogs.messages.clear();

        const QString path = h.dir.file(name);
        h.dialogs.saveAnswers = {path};
        windowControls(form()).saveAsAction->trigger();
        EXPECT_TRUE(h.dialogs.messages.isEmpty()) << h.dialogs.messages.join("|").toStdString();
        EXPECT_EQ(QFileInfo(path).size(), BoardFileLength(board()));
        EXPECT_EQ(QFileInfo(path).size(), 12845) << "every table full";

        h.state().document.board = BoardModel{};
        h.dialogs.openAnswers = {path};
        windowControls(form()).openAction->trigger();
        EXPECT_TRUE(h.dialogs.messages.isEmpty()) << h.dialogs.messages.join("|").toStdString();
        for (int k = 0; k < kObjectKindCount; ++k) {
            const auto kind = static_cast<ObjectKind>(k);
            EXPECT_EQ(board().count(kind), CapacityOf(kind));
        }
        EXPECT_TRUE(fuzz::sameBoard(board(), *before)) << "every entry comes back as saved";

        // The print picture at the printer's scale, for each choice of what to print.
        const PrintScale scale = PrintScaleFor(h.state().settings.print);
        ASSERT_TRUE(scale.error.isEmpty());
        const PictureSize size = BoardPictureSize(board().boardRect, scale.s);
        for (const WhatToPrint what :
             {WhatToPrint::BoardOnly, WhatToPrint::ComponentsOnly, WhatToPrint::Both}) {
            std::optional<QImage> picture = CreateBoardPicture(size);
            ASSERT_TRUE(picture.has_value());
            BuildBoardPicture(h.state().document.board, h.state().components, h.state().settings.display.componentWidth,
                       *picture, scale.s, what);
            int black = 0;
            for (int y = 0; y < picture->height(); y += 3) {
                for (int x = 0; x < picture->width(); x += 3)
                    black += picture->pixel(x, y) == 0xFF000000u;
            }
            EXPECT_GT(black, 0) << "the picture shows the board";
        }
        RedrawWorkSpace(h.state().workSpaceDrawing());

        // The preview opens on the full board and closes.
        bool previewed = false;
        whenModal([&](QDialog& dialog) {
            previewed = true;
            dialog.reject();
        });
        windowControls(form()).printPreviewAction->trigger();
        EXPECT_TRUE(previewed);
        EXPECT_TRUE(h.dialogs.messages.isEmpty()) << h.dialogs.messages.join("|").toStdString();
    }

    MainWindowHarness h;
};

TEST_F(CapacityTest, PlacingByPointerFillsEveryTableAndRefusesOneMore) {
    struct Tool {
        SpeedButton* button;
        ObjectKind kind;
    };
    const Tool tools[] = {{windowControls(form()).padButton, ObjectKind::Pad},
                          {windowControls(form()).viaButton, ObjectKind::Via},
                          {windowControls(form()).fillButton, ObjectKind::Fill},
                          {windowControls(form()).textButton, ObjectKind::Text},
                          {windowControls(form()).componentButton, ObjectKind::Component}};
    for (const Tool& tool : tools) {
        SCOPED_TRACE(CapacityOf(tool.kind));
        clickTool(tool.button);
        h.dialogs.messages.clear();
        for (int i = 0; i < CapacityOf(tool.kind); ++i) pressAt(spot(i));
        EXPECT_EQ(board().count(tool.kind), CapacityOf(tool.kind));
        EXPECT_TRUE(h.dialogs.messages.isEmpty());
        pressAt(spot(3));
        pressAt(spot(4), Qt::MiddleButton);
        EXPECT_EQ(board().count(tool.kind), CapacityOf(tool.kind)) << "one more is refused";
        ASSERT_FALSE(h.dialogs.messages.isEmpty());
        EXPECT_EQ(h.dialogs.messages.first(), TableFullMessage(tool.kind));
        // Texts refuse the left press only; the middle press places nothing in "Font".
        EXPECT_LE(h.dialogs.messages.size(), 2);
    }

    // Tracks: the first press starts the chain, each further one adds a track.
    clickTool(windowControls(form()).trackButton);
    h.dialogs.messages.clear();
    for (int i = 0; i <= kMaxTracks; ++i) pressAt(spot(i, 27));
    EXPECT_EQ(board().trackCount, kMaxTracks);
    EXPECT_TRUE(h.dialogs.messages.isEmpty());
    pressAt(spot(5));
    EXPECT_EQ(board().trackCount, kMaxTracks);
    EXPECT_EQ(h.dialogs.messages, QStringList{TableFullMessage(ObjectKind::Track)});
    pressAt(spot(6), Qt::RightButton);  // ends the chain
    EXPECT_FALSE(h.state().editing.pointer.trackInProgress);

    clickTool(windowControls(form()).selectButton);
    saveOpenPrintAndPreview("placed.trx");
}

TEST_F(CapacityTest, CopyFillsEveryTableToCapacityAndDropsTheRest) {
    // A board holding a little more than half of every table, opened through the window.
    auto half = std::make_unique<BoardModel>();
    half->textCount = 13;
    half->compCount = 101;
    half->trackCount = 301;
    half->padCount = 76;
    half->viaCount = 76;
    half->fillCount = 76;
    for (int i = 1; i <= kMaxTracks; ++i) {
        const QPoint p = spot(i - 1, 27);
        half->tracks[i] =
            TrackSegment{int16_t(p.x()), int16_t(p.y()), int16_t(p.x() + 6), int16_t(p.y()), 1};
        if (i <= kMaxComps)
            half->comps[i] = BoardComponent{int16_t(p.x()), int16_t(p.y()), "LED", 1, 1, false};
        if (i <= kMaxPads) {
            half->pads[i] = BoardPad{int16_t(p.x()), int16_t(p.y() + 4), 2};
            half->vias[i] = BoardVia{int16_t(p.x() + 4), int16_t(p.y() + 4), 3, 1};
            half->fills[i] = FillSeed{int16_t(p.x() + 2), int16_t(p.y() + 2)};
        }
        if (i <= kMaxTexts)
            half->texts[i] = BoardText{int16_t(p.x()), int16_t(p.y()), "T", "DejaVu Sans", 6, 0};
    }
    SaveBoardFile(*half, h.dir.file("half.trx"));
    h.dialogs.openAnswers = {h.dir.file("half.trx")};
    windowControls(form()).openAction->trigger();
    ASSERT_EQ(board().trackCount, 301);

    // Select everything with a pointer drag (ending short of the edges, where a held button
    // scrolls), then copy it with one press.
    clickTool(windowControls(form()).selectButton);
    // (A null point would be taken by the test events as the widget's centre.)
    QTest::mouseMove(windowControls(form()).workSpaceArea, QPoint(2, 2));
    QTest::mousePress(windowControls(form()).workSpaceArea, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(windowControls(form()).workSpaceArea, QPoint(540, 346));
    QTest::mouseRelease(windowControls(form()).workSpaceArea, Qt::LeftButton, {}, QPoint(540, 346));
    for (const int i : {1, 13}) EXPECT_TRUE(board().isSelected(ObjectKind::Text, i));
    EXPECT_TRUE(board().isSelected(ObjectKind::Track, 301));
    EXPECT_TRUE(board().isSelected(ObjectKind::Fill, 76));

    // The press restores the tool in use before Copy and then acts as that tool: a right
    // press with the Track tool and no chain does nothing more, so the selection stays.
    clickTool(windowControls(form()).trackButton);
    h.dialogs.messages.clear();
    clickTool(windowControls(form()).copyButton);
    pressAt(QPoint(12, 8), Qt::RightButton);
    for (int k = 0; k < kObjectKindCount; ++k) {
        const auto kind = static_cast<ObjectKind>(k);
        EXPECT_EQ(board().count(kind), CapacityOf(kind));
    }
    ASSERT_EQ(h.dialogs.messages.size(), 1) << "the dropped copies are reported";
    EXPECT_FALSE(h.dialogs.messages.first().isEmpty());
    // The copies are the originals shifted from the selection's corner (2, 2) to the press:
    // entry 14 is the copy of entry 1.
    EXPECT_EQ(board().texts[14].x, int16_t(half->texts[1].x + 10));
    EXPECT_EQ(board().tracks[302].x1, int16_t(half->tracks[1].x1 + 10));
    EXPECT_EQ(board().tracks[302].y1, int16_t(half->tracks[1].y1 + 6));

    // A second copy press finds every table full: nothing changes.
    const auto full = std::make_unique<BoardModel>(board());
    h.dialogs.messages.clear();
    clickTool(windowControls(form()).copyButton);
    pressAt(QPoint(8, 8), Qt::RightButton);
    EXPECT_TRUE(fuzz::sameBoard(board(), *full));
    EXPECT_EQ(h.dialogs.messages.size(), 1);

    clickTool(windowControls(form()).selectButton);
    saveOpenPrintAndPreview("copied.trx");
}

}  // namespace
}  // namespace veltrona
