// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <array>
#include <memory>

#include "model/BoardFile.h"
#include "workspace/FillPass.h"
#include "app/EditorState.h"
#include "workspace/Renderer.h"

// The full redraw's fills (DrawBoardFills) draw exactly what drawing every fill in turn with
// DrawFillEntry draws, the way the redraw drew them before: on the worst-case and busy boards
// and on small boards made to share areas, open them with markers, and seed fills on tracks,
// at the canvas's edges and off it.

namespace veltrona {
namespace {

QString fixturePath(const char* name) {
    return QDir(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                QStringLiteral("/../../../benchmarks/fixtures"))
        .absoluteFilePath(QString::fromLatin1(name));
}

struct Colours {
    Color fill = 0x0000C000;
    Color track = 0x000000FF;
};

/// A state drawing `board` at `zoom` on a work space of `size`, with the board's copper (texts,
/// tracks, pads, vias) drawn as the redraw draws it before the fills.
std::unique_ptr<EditorState> drawnCopper(const BoardModel& board, int zoom, QSize size,
                                          Colours colours) {
    auto state = std::make_unique<EditorState>();
    state->setDefaults();
    state->document.board = board;
    state->settings.colors.fillColor = colours.fill;
    state->settings.colors.trackColor = colours.track;
    state->view.zoom = static_cast<int16_t>(zoom);
    state->surface.setClientSize(size);
    SurfaceLayout layout;
    layout.workSpace = QRect(QPoint(0, 0), size);
    state->surface.setLayout(layout);
    ClearWorkSpace(state->workSpaceDrawing());
    for (int i = 1; i <= board.textCount; ++i) DrawTextEntry(state->workSpaceDrawing(), i, false);
    for (int i = 1; i <= board.trackCount; ++i) DrawTrackEntry(state->workSpaceDrawing(), i, false);
    for (int i = 1; i <= board.padCount; ++i) DrawPadEntry(state->workSpaceDrawing(), i, false);
    for (int i = 1; i <= board.viaCount; ++i) DrawViaEntry(state->workSpaceDrawing(), i, false);
    return state;
}

void expectSameFills(const BoardModel& board, int zoom, QSize size, Colours colours = {}) {
    auto ours = drawnCopper(board, zoom, size, colours);
    auto plain = drawnCopper(board, zoom, size, colours);
    DrawBoardFills(ours->workSpaceDrawing());
    for (int i = 1; i <= board.fillCount; ++i) {
        DrawFillEntry(plain->workSpaceDrawing(), i, board.isSelected(ObjectKind::Fill, i));
    }
    const QImage& a = ours->surface.image;
    const QImage& b = plain->surface.image;
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y) && differing++ == 0) first = QPoint(x, y);
        }
    }
    EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
    // Byte for byte, the alpha the fills' labels use while the pass runs included.
    int differingBytes = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) differingBytes += ra[x] != rb[x];
    }
    EXPECT_EQ(differingBytes, 0);
    // The canvas is left as the plain drawing leaves it, for what is drawn next.
    const Canvas& c = ours->surface.workSpace;
    const Canvas& d = plain->surface.workSpace;
    EXPECT_EQ(c.penColor(), d.penColor());
    EXPECT_EQ(c.penWidth(), d.penWidth());
    EXPECT_EQ(c.brushColor(), d.brushColor());
    EXPECT_EQ(c.brushStyle(), d.brushStyle());
}

std::unique_ptr<BoardModel> loadFixture(const char* name) {
    auto board = std::make_unique<BoardModel>();
    LoadBoardFile(*board, fixturePath(name));
    return board;
}

TEST(FillPass, WorstCaseBoardDrawsAsFillByFill) {
    auto board = loadFixture("worst.trx");
    for (const int zoom : {1, 3, -1}) {
        SCOPED_TRACE(zoom);
        expectSameFills(*board, zoom, zoom == 3 ? QSize(800, 500) : QSize(1000, 600));
    }
    // Some fills selected (no flood, a yellow marker) between the others.
    for (int i = 1; i <= board->fillCount; i += 7) board->isSelected(ObjectKind::Fill, i) = true;
    expectSameFills(*board, 1, QSize(1000, 600));
}

TEST(FillPass, BusyBoardInOtherColoursDrawsAsFillByFill) {
    auto board = loadFixture("busy.trx");
    expectSameFills(*board, 1, QSize(1000, 600));
    expectSameFills(*board, 1, QSize(1000, 600), Colours{0x00FF0000, 0x00808080});
}

BoardModel smallBoard() {
    BoardModel board;
    ClearBoard(board);
    board.boardRect = BoardRect{1, 1, 299, 199};
    return board;
}

void addTrack(BoardModel& board, int x1, int y1, int x2, int y2, int width) {
    board.tracks[++board.trackCount] =
        TrackSegment{int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), uint8_t(width)};
}

void addFill(BoardModel& board, int x, int y, bool selected = false) {
    board.fills[++board.fillCount] = FillSeed{int16_t(x), int16_t(y)};
    board.isSelected(ObjectKind::Fill, board.fillCount) = selected;
}

TEST(FillPass, CraftedBoardsDrawAsFillByFill) {
    const QSize size(300, 200);
    {
        SCOPED_TRACE("one open area, markers over each other's seeds");
        BoardModel board = smallBoard();
        addTrack(board, 0, 100, 299, 100, 2);
        const int seeds[][2] = {{20, 20}, {22, 21}, {21, 23}, {150, 50}, {20, 20},  {24, 20},
                                {150, 52}, {10, 150}, {12, 152}, {20, 20}, {150, 150}, {11, 151}};
        for (const auto& s : seeds) addFill(board, s[0], s[1], s[0] == 24);
        expectSameFills(board, 1, size);
        expectSameFills(board, -1, size);
    }
    {
        SCOPED_TRACE("a marker over another's inside, then a fill far off in the same area");
        BoardModel board = smallBoard();
        for (const auto& s : {std::array{20, 20}, std::array{22, 21}, std::array{150, 150}}) {
            addFill(board, s[0], s[1]);
        }
        expectSameFills(board, 1, size);
    }
    {
        SCOPED_TRACE("markers opening the walls between areas");
        BoardModel board = smallBoard();
        for (const int x : {50, 100, 150, 200}) addTrack(board, x, 0, x, 199, 1);
        addTrack(board, 0, 120, 299, 120, 3);
        // Fill left of a wall, then one whose marker covers the wall, then both sides again.
        const int seeds[][2] = {{30, 60},  {120, 60}, {51, 60},  {30, 60},  {75, 60},
                                {101, 30}, {120, 60}, {175, 60}, {149, 80}, {175, 60},
                                {30, 60},  {60, 121}, {60, 150}, {30, 60},  {250, 150},
                                {199, 119}, {250, 150}, {225, 60}};
        for (const auto& s : seeds) addFill(board, s[0], s[1]);
        expectSameFills(board, 1, size);
        expectSameFills(board, 3, size);
        expectSameFills(board, -1, size);
    }
    {
        SCOPED_TRACE("seeds on tracks, at the edges and off the work space");
        BoardModel board = smallBoard();
        addTrack(board, 40, 0, 40, 199, 4);
        addTrack(board, 0, 40, 299, 40, 4);
        const int seeds[][2] = {{40, 100}, {0, 0},    {299, 199}, {-3, 50}, {100, 205},
                                {1, 1},    {298, 198}, {40, 40},  {1, 1},   {100, 100},
                                {299, 0},  {100, 100}, {2, 100},  {100, 2}, {2, 100}};
        for (const auto& s : seeds) addFill(board, s[0], s[1]);
        expectSameFills(board, 1, size);
    }
    {
        SCOPED_TRACE("markers in the Track colour");
        BoardModel board = smallBoard();
        addTrack(board, 100, 0, 100, 199, 1);
        const int seeds[][2] = {{50, 50}, {50, 52}, {101, 50}, {150, 50}, {50, 50}, {150, 50}};
        for (const auto& s : seeds) addFill(board, s[0], s[1], s[1] == 52);
        expectSameFills(board, 1, size, Colours{0x0000C000, 0x00C0C0C0});  // silver
        expectSameFills(board, 1, size, Colours{0x0000C000, 0x0000FFFF});  // yellow
    }
}

}  // namespace
}  // namespace veltrona
