// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>

#include "benchmarks/BusyBoard.h"
#include "benchmarks/WorstCaseBoard.h"
#include "tools/LibrarySource.h"
#include "model/BoardFile.h"
#include "platform/BinaryFile.h"
#include "app/EditorState.h"
#include "workspace/Renderer.h"

// The busy board that the benchmarks draw, load and save: benchmarks/fixtures/busy.trx.

namespace veltrona {
namespace {

// Checks two stored board files against the generators that make them and against what the
// renderer draws from them. Paths start from this source file's own folder, three levels below the
// repository root. The generator tests build the component library from its text source, make a
// board in memory, save it to a temporary folder and compare its bytes with the stored file. The
// drawing tests load a stored board into an EditorState, draw it on the work space and then flood
// from the fill seeds. The board's tables are counted from 1, so the loops run from 1 up to and
// including the count.
QString repositoryPath(const QString& relative) {
    return QDir(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../.."))
        .absoluteFilePath(relative);
}

QString fixturePath() {
    return repositoryPath(QStringLiteral("benchmarks/fixtures/busy.trx"));
}

QString worstCasePath() {
    return repositoryPath(QStringLiteral("benchmarks/fixtures/worst.trx"));
}

// A file that cannot be opened gives the text "<missing>" instead of no bytes, which tells it
// apart from an empty file in a comparison.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return file.readAll();
}

/// The shipped library, built from its text source into `folder`/board.lib and read.
void readShippedLibrary(ComponentLibrary& library, const QString& folder) {
    // Kept in a local because the string_view handed to the parser points into these bytes.
    const QByteArray text =
        fileBytes(repositoryPath(QStringLiteral("components/library/board.lib.txt")));
    LibrarySource source;
    // An empty result means the text parsed without complaint. A failed ASSERT leaves only this
    // helper, and the calling test carries on after it.
    ASSERT_TRUE(
        ParseLibraryText(std::string_view(text.constData(), size_t(text.size())), source).empty());
    const std::vector<uint8_t> bytes = EncodeLibrary(source);
    const QString path = folder + QStringLiteral("/board.lib");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())),
              qint64(bytes.size()));
    // QFile buffers what is written. Closing it puts the bytes on disk before the library is
    // opened again by its path.
    file.close();
    ReadComponentLibrary(library, path);
}

// A round trip: the stored file is loaded, saved under a new name and compared byte for byte, so a
// field dropped or changed on either side shows up.
TEST(BusyBoardFixture, LoadsWithEveryTableAtCapacityAndSavesToTheSameBytes) {
    auto board = std::make_unique<BoardModel>();
    LoadBoardFile(*board, fixturePath());
    EXPECT_EQ(board->textCount, kMaxTexts);
    EXPECT_EQ(board->compCount, kMaxComps);
    EXPECT_EQ(board->trackCount, kMaxTracks);
    EXPECT_EQ(board->padCount, kMaxPads);
    EXPECT_EQ(board->viaCount, kMaxVias);
    EXPECT_EQ(board->fillCount, kMaxFills);

    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.trx"));
    SaveBoardFile(*board, copy);
    EXPECT_EQ(fileBytes(copy), fileBytes(fixturePath()));
    // The length worked out from the model must agree with what the save really wrote.
    EXPECT_EQ(QFileInfo(copy).size(), BoardFileLength(*board));
}

// A change to the library text, the generator or the saved format that alters the bytes fails here
// until the stored file is written again.
TEST(BusyBoardFixture, IsWhatTheGeneratorMakesOfTheShippedLibrary) {
    QTemporaryDir dir;
    auto library = std::make_unique<ComponentLibrary>();
    readShippedLibrary(*library, dir.path());
    auto made = std::make_unique<BoardModel>();
    bench::MakeBusyBoard(*library, *made);
    const QString path = dir.filePath(QStringLiteral("made.trx"));
    SaveBoardFile(*made, path);
    EXPECT_EQ(fileBytes(path), fileBytes(fixturePath()))
        << "benchmarks/fixtures/busy.trx is stale: write it again with make_busy_board";

    // Every component is one of the library's, with a shape to draw.
    auto shape = std::make_unique<CompShape>();
    // Library indices count from 1 too, so a found component lies in 1..componentCount. One shape
    // object is loaded again for each name.
    for (int i = 1; i <= made->compCount; ++i) {
        const std::string_view name = made->comps[i].name.view();
        const int index = FindComponentIndex(*library, name);
        EXPECT_TRUE(index >= 1 && index <= library->componentCount) << name;
        LoadComponentShape(*library, *shape, name);
        EXPECT_GE(shape->pads.count, 2) << name;
    }
}

// Drawn at zoom 1 and at half size, each fill floods only the inside of its own cell of the
// ground grid: flooded one by one in colours of their own, every colour's pixels lie within
// one cell around the fill's seed, and none reaches past the grid.
TEST(BusyBoardFixture, EachFillFloodsAnAreaEnclosedInItsCell) {
    for (const int zoom : {1, -1}) {
        SCOPED_TRACE(zoom);
        // A new state for each zoom, so the second pass does not start with the first one's floods
        // on its canvas.
        auto state = std::make_unique<EditorState>();
        state->setDefaults();
        LoadBoardFile(state->document.board, fixturePath());
        state->view.zoom = static_cast<int16_t>(zoom);
        // Counting pixels per two units keeps half size in whole numbers: 100 units are 100 * 2 /
        // 2 = 100 pixels at zoom 1 and 100 * 1 / 2 = 50 at zoom -1.
        const int scale = zoom == 1 ? 2 : 1;  // pixels per two board units
        // The canvas reaches 20 pixels past the board's right and bottom edges, so a flood that
        // leaks out of the grid has pixels to show up in.
        const QSize size(state->document.board.boardRect.x2 * scale / 2 + 20,
                         state->document.board.boardRect.y2 * scale / 2 + 20);
        state->surface.setClientSize(size);
        SurfaceLayout layout;
        layout.workSpace = QRect(QPoint(0, 0), size);
        state->surface.setLayout(layout);
        // The background is cleared first and the outlines are drawn before any flood, because the
        // floods stop at pixels of the track colour.
        ClearWorkSpace(state->workSpaceDrawing());
        const BoardModel& board = state->document.board;
        for (int i = 1; i <= board.textCount; ++i) DrawTextEntry(state->workSpaceDrawing(), i, false);
        for (int i = 1; i <= board.trackCount; ++i) DrawTrackEntry(state->workSpaceDrawing(), i, false);
        for (int i = 1; i <= board.padCount; ++i) DrawPadEntry(state->workSpaceDrawing(), i, false);
        for (int i = 1; i <= board.viaCount; ++i) DrawViaEntry(state->workSpaceDrawing(), i, false);

        Canvas& canvas = state->surface.workSpace;
        // Green rises as blue falls, so no two fills share a colour while the number stays within
        // 0..255: fill 1 is (0, 1, 254) and fill 150 is (0, 150, 105).
        auto fillColour = [](int i) { return RgbColor(0, i, 255 - i); };
        for (int i = 1; i <= board.fillCount; ++i) {
            const int x = BoardToPixelX(state->view, board.fills[i].x);
            const int y = BoardToPixelY(state->view, board.fills[i].y);
            // A seed on the border colour would have no area to flood, so the test stops here
            // instead of measuring an empty box later.
            ASSERT_NE(canvas.pixel(x, y), state->settings.colors.trackColor) << "fill " << i;
            canvas.setBrushColor(fillColour(i));
            canvas.setBrushStyle(BrushStyle::Solid);
            // Only the track colour stops the flood. If two seeds shared an area, the later flood
            // would paint over the earlier colour, and the earlier fill would then fail the box
            // checks below.
            canvas.floodFill(x, y, state->settings.colors.trackColor);
        }

        std::map<Color, QRect> boxes;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                // A colour met for the first time gets a null QRect, and uniting that with one
                // pixel gives just the pixel. One pass over the canvas thus yields the bounding
                // box of every colour.
                QRect& box = boxes[canvas.pixel(x, y)];
                box |= QRect(x, y, 1, 1);
            }
        }
        // The far edges of the grid in pixels: its left or top plus all columns or rows of cells,
        // converted like the seeds.
        const int right = BoardToPixelX(
            state->view, bench::kBusyGridLeft + bench::kBusyColumns * bench::kBusyCellWidth);
        const int bottom = BoardToPixelY(
            state->view, bench::kBusyGridTop + bench::kBusyRows * bench::kBusyCellHeight);
        for (int i = 1; i <= board.fillCount; ++i) {
            // A colour that is nowhere on the canvas gives a null box here, which contains no
            // point, so the seed check reports that fill.
            const QRect box = boxes[fillColour(i)];
            const QPoint seed(BoardToPixelX(state->view, board.fills[i].x),
                              BoardToPixelY(state->view, board.fills[i].y));
            EXPECT_TRUE(box.contains(seed)) << "fill " << i;
            EXPECT_LE(box.width(), bench::kBusyCellWidth * scale / 2) << "fill " << i;
            EXPECT_LE(box.height(), bench::kBusyCellHeight * scale / 2) << "fill " << i;
            EXPECT_LT(box.right(), right) << "fill " << i;
            EXPECT_LT(box.bottom(), bottom) << "fill " << i;
        }
    }
}

// The worst-case board (benchmarks/fixtures/worst.trx): every table at capacity, the texts at
// the largest size, and what the generator makes of the shipped library.
TEST(WorstCaseBoardFixture, IsAtCapacityAndWhatTheGeneratorMakes) {
    auto board = std::make_unique<BoardModel>();
    LoadBoardFile(*board, worstCasePath());
    EXPECT_EQ(board->textCount, kMaxTexts);
    EXPECT_EQ(board->compCount, kMaxComps);
    EXPECT_EQ(board->trackCount, kMaxTracks);
    EXPECT_EQ(board->padCount, kMaxPads);
    EXPECT_EQ(board->viaCount, kMaxVias);
    EXPECT_EQ(board->fillCount, kMaxFills);
    for (int i = 1; i <= board->textCount; ++i) EXPECT_EQ(board->texts[i].fontSize, 255) << i;

    QTemporaryDir dir;
    auto library = std::make_unique<ComponentLibrary>();
    readShippedLibrary(*library, dir.path());
    auto made = std::make_unique<BoardModel>();
    bench::MakeWorstCaseBoard(*library, *made);
    const QString path = dir.filePath(QStringLiteral("made.trx"));
    SaveBoardFile(*made, path);
    EXPECT_EQ(fileBytes(path), fileBytes(worstCasePath()))
        << "benchmarks/fixtures/worst.trx is stale: write it again with make_busy_board";
}

// Its fills share areas: drawn at zoom 1 on the benchmarks' work space, the 150 seeds lie in a
// handful of areas, most of them in one.
TEST(WorstCaseBoardFixture, FillsShareAFewAreas) {
    // The view keeps what setDefaults gave it, and both the drawing and the seed positions below
    // use it.
    auto state = std::make_unique<EditorState>();
    state->setDefaults();
    LoadBoardFile(state->document.board, worstCasePath());
    // All fills share this one colour, so the areas are told apart by their labels and not by
    // their pixels.
    state->settings.colors.fillColor = 0x0000C000;
    const QSize size(1920, 1080);
    state->surface.setClientSize(size);
    SurfaceLayout layout;
    layout.workSpace = QRect(QPoint(0, 0), size);
    state->surface.setLayout(layout);
    ClearWorkSpace(state->workSpaceDrawing());
    const BoardModel& board = state->document.board;
    for (int i = 1; i <= board.textCount; ++i) DrawTextEntry(state->workSpaceDrawing(), i, false);
    for (int i = 1; i <= board.trackCount; ++i) DrawTrackEntry(state->workSpaceDrawing(), i, false);
    for (int i = 1; i <= board.padCount; ++i) DrawPadEntry(state->workSpaceDrawing(), i, false);
    for (int i = 1; i <= board.viaCount; ++i) DrawViaEntry(state->workSpaceDrawing(), i, false);
    Canvas& canvas = state->surface.workSpace;
    canvas.setBrushColor(state->settings.colors.fillColor);
    canvas.setBrushStyle(BrushStyle::Solid);
    // Label 0 is read below as "not flooded yet", so labels from earlier work must be gone before
    // the first seed.
    canvas.clearFillLabels();
    std::map<int, int> seedsPerArea;
    for (int i = 1; i <= board.fillCount; ++i) {
        const int x = BoardToPixelX(state->view, board.fills[i].x);
        const int y = BoardToPixelY(state->view, board.fills[i].y);
        // A seed on a track-coloured pixel lies in no area and is left out of the count.
        if (canvas.pixel(x, y) == state->settings.colors.trackColor) continue;
        // The first seed in an area floods it and labels it with its own number, which is never 0.
        // Later seeds there find the label and only add to the count: if fills 1, 2 and 5 share an
        // area, only fill 1 floods and seedsPerArea[1] ends at 3.
        if (canvas.fillLabel(x, y) == 0) canvas.floodFill(x, y, state->settings.colors.trackColor, uint16_t(i));
        ++seedsPerArea[canvas.fillLabel(x, y)];
    }
    int largest = 0;
    for (const auto& [label, seeds] : seedsPerArea) largest = std::max(largest, seeds);
    EXPECT_LE(seedsPerArea.size(), 10u);
    EXPECT_GE(largest, 100);
}

}  // namespace
}  // namespace veltrona
