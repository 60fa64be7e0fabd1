// SPDX-License-Identifier: GPL-3.0-or-later
// The fill areas of the vector exports, found a band of rows at a time, against the two whole
// print pictures (with and without fills) compared pixel by pixel; and boards whose whole
// picture could not be built at all.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "core/printing/PrintingTestSupport.h"
#include "printing/ArtworkExport.h"
#include "printing/BoardPicture.h"
#include "printing/FillAreas.h"

namespace veltrona {
namespace {

using testing::addBoardPad;
using testing::addComponent;
using testing::addFill;
using testing::addText;
using testing::addTrack;
using testing::addVia;

/// The printing library and four parts of its own: "OPEN", a small square whose fill point
/// lies outside it (it floods whatever is open around it); "RING", a circle with a pad and a
/// fill point inside; "HOLE", a pad of radius 0 (its hole is drawn larger than the pad) inside
/// a square with a fill point; "TWIN", two squares side by side, a fill point in each.
QByteArray fillLibrary() {
    using testing::ShapeRecords;
    ShapeRecords box;
    box.pad(0, 0, 4).pad(20, 0, 4).rectangle(-6, -6, 26, 6).line(-6, 10, 26, 10);
    box.rectangle(30, -6, 40, 6).fill(35, 0);
    ShapeRecords pin;
    pin.pad(0, 0, 3);
    ShapeRecords open;
    open.rectangle(-5, -5, 5, 5).fill(12, 0);
    ShapeRecords ring;
    ring.pad(0, 0, 2).ellipse(-9, -9, 9, 9).fill(5, 0);
    ShapeRecords hole;
    hole.pad(0, 0, 0).rectangle(-4, -4, 4, 4).fill(2, 2);
    ShapeRecords twin;
    twin.rectangle(-10, -4, 0, 4).rectangle(0, -4, 10, 4).fill(-5, 0).fill(5, 0);
    return testing::libraryFile({{"BOX", box},
                                 {"PIN", pin},
                                 {"OPEN", open},
                                 {"RING", ring},
                                 {"HOLE", hole},
                                 {"TWIN", twin}});
}

std::unique_ptr<EditorState> makeFillState() {
    auto state = std::make_unique<EditorState>();
    state->setDefaults();
    testing::readLibrary(state->components.library, fillLibrary());
    return state;
}

/// The sample board of the print tests with a second closed square and its fill near the far
/// corner.
void sampleBoard(BoardModel& b) {
    testing::fillSampleBoard(b);
    addTrack(b, 400, 250, 447, 250, 3);
    addTrack(b, 447, 250, 447, 297, 3);
    addTrack(b, 447, 297, 400, 297, 3);
    addTrack(b, 400, 297, 400, 250, 3);
    addFill(b, 420, 270);
    addBoardPad(b, 60, 250, 6);
}

/// A closed square of tracks holding a via, a pad, a text and a BOX, with a fill; a second
/// fill seeded in the first one's area; components over and across the square's edge.
void crowdedBoard(BoardModel& b) {
    b.boardRect = BoardRect{1, 1, 220, 160};
    addText(b, 10, 4, "FILLS 8", 10);
    addTrack(b, 20, 30, 120, 30, 3);
    addTrack(b, 120, 30, 120, 130, 3);
    addTrack(b, 120, 130, 20, 130, 3);
    addTrack(b, 20, 130, 20, 30, 3);
    addVia(b, 40, 50, 6, 3);
    addBoardPad(b, 100, 110, 5);
    addText(b, 30, 100, "IN", 12);
    addFill(b, 60, 60);
    addFill(b, 90, 90);  // the same area: fills nothing more
    addComponent(b, 45, 75, "BOX");
    addComponent(b, 120, 80, "RING");  // over the square's right edge
    addComponent(b, 160, 60, "HOLE");
    addComponent(b, 170, 120, "TWIN", {1, 1, true});
    addComponent(b, 200, 40, "BOX", {-1, 1, false});
}

/// Open copper: a fill that floods almost the whole board, and parts whose fill points meet:
/// a PIN's pad over a RING's outline, a second RING on the first, an OPEN that floods around
/// itself, a TWIN across a track.
void openBoard(BoardModel& b) {
    b.boardRect = BoardRect{1, 1, 200, 150};
    addTrack(b, 10, 75, 190, 75, 2);
    addTrack(b, 100, 10, 100, 60, 4);
    addVia(b, 150, 40, 8, 3);
    addFill(b, 50, 40);
    addComponent(b, 60, 110, "RING");
    addComponent(b, 69, 110, "PIN");
    addComponent(b, 60, 110, "RING");
    addComponent(b, 150, 110, "OPEN");
    addComponent(b, 100, 75, "TWIN");
}

/// Seeds that fill nothing or reach past the outline: fills outside the picture, on a track
/// and in the margin; parts partly or wholly off the picture.
void edgeBoard(BoardModel& b) {
    b.boardRect = BoardRect{1, 1, 160, 120};
    addTrack(b, 1, 60, 160, 60, 3);
    addTrack(b, 80, 1, 80, 120, 3);
    addFill(b, -40, 30);                 // left of the picture
    addFill(b, 80, 60);                  // on the tracks' crossing
    addFill(b, 0, 0);                    // in the margin, open to the top-left quarter
    addFill(b, 150, 110);                // the bottom-right quarter
    addFill(b, 30000, 30);               // far right of the picture
    addComponent(b, 2, 100, "BOX");      // its left end off the picture
    addComponent(b, -200, 100, "RING");  // wholly off the picture
    addComponent(b, 159, 5, "OPEN");     // its fill point past the right edge
    addComponent(b, 120, 30, "HOLE", {-1, -1, true});
}

/// The fill areas as the export found them before it worked in bands: the whole print picture
/// built with and without fills and compared pixel by pixel, the painted pixels split by
/// whether they are left in the component colour; then each region's rectangles, runs joined
/// with the equal runs below them.
struct TwoPictureFills {
    int width = 0, height = 0;
    std::vector<uint8_t> kind;  ///< Per pixel: 0 unpainted, 1 a board fill, 2 a component fill.
    QPainterPath boardFills, componentFills;
};

QPainterPath runRectangles(int width, int height, const std::function<bool(int, int)>& inside) {
    struct Open {
        int x, width, top;
    };
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    std::vector<Open> open, next;
    for (int y = 0; y <= height; ++y) {
        next.clear();
        std::size_t k = 0;
        if (y < height) {
            for (int x = 0; x < width;) {
                if (!inside(x, y)) {
                    ++x;
                    continue;
                }
                int end = x + 1;
                while (end < width && inside(end, y)) ++end;
                while (k < open.size() && open[k].x < x) {
                    const Open& o = open[k++];
                    path.addRect(o.x, o.top, o.width, y - o.top);
                }
                if (k < open.size() && open[k].x == x && open[k].width == end - x) {
                    next.push_back(open[k++]);
                } else {
                    next.push_back({x, end - x, y});
                }
                x = end;
            }
        }
        while (k < open.size()) {
            const Open& o = open[k++];
            path.addRect(o.x, o.top, o.width, y - o.top);
        }
        open.swap(next);
    }
    return path;
}

TwoPictureFills twoPictureFills(EditorState& state, WhatToPrint what, double s) {
    const PictureSize size = BoardPictureSize(state.document.board.boardRect, s);
    std::optional<QImage> full = CreateBoardPicture(size), bare = CreateBoardPicture(size);
    TwoPictureFills fills;
    if (!full || !bare) return fills;
    const uint8_t width = state.settings.display.componentWidth;
    BuildBoardPicture(state.document.board, state.components, width, *full, s, what);
    BuildBoardPicture(state.document.board, state.components, width, *bare, s, what,
                      PictureContent{false});
    fills.width = full->width();
    fills.height = full->height();
    fills.kind.assign(std::size_t(fills.width) * fills.height, 0);
    const QRgb component = ResolveColor(PrintPaletteFor(what).component) | 0xFF000000u;
    for (int y = 0; y < fills.height; ++y) {
        const QRgb* f = reinterpret_cast<const QRgb*>(full->constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(bare->constScanLine(y));
        for (int x = 0; x < fills.width; ++x) {
            if (f[x] == b[x]) continue;
            fills.kind[std::size_t(y) * fills.width + x] =
                what != WhatToPrint::BoardOnly && f[x] == component ? 2 : 1;
        }
    }
    const auto of = [&](uint8_t k) {
        return
            [&fills, k](int x, int y) { return fills.kind[std::size_t(y) * fills.width + x] == k; };
    };
    fills.boardFills = runRectangles(fills.width, fills.height, of(1));
    if (what != WhatToPrint::BoardOnly)
        fills.componentFills = runRectangles(fills.width, fills.height, of(2));
    return fills;
}

/// The first pixel where the runs and the oracle's pixels of `kind` disagree, as "x,y"; empty
/// when they agree everywhere. Counts the oracle's pixels of the kind.
std::string firstDifference(const PixelRuns& runs, const TwoPictureFills& oracle, uint8_t kind,
                            int64_t& count) {
    count = 0;
    if (runs.width() != oracle.width) return "width " + std::to_string(runs.width());
    for (int y = 0; y < oracle.height; ++y) {
        for (int x = 0; x < oracle.width; ++x) {
            const bool expected = oracle.kind[std::size_t(y) * oracle.width + x] == kind;
            count += expected;
            if (runs.at(x, y) != expected) return std::to_string(x) + "," + std::to_string(y);
        }
    }
    for (int y = oracle.height; y < runs.height(); ++y) {
        if (!runs.row(y).empty()) return "row " + std::to_string(y) + " beyond the picture";
    }
    return {};
}

TEST(FillAreas, AreTheTwoPicturesDifferenceOnEveryBoardScaleAndChoice) {
    // Every board has fills that paint where the board is printed and fill points that paint
    // where the components are.
    struct Board {
        const char* name;
        void (*make)(BoardModel&);
    };
    const Board boards[] = {{"sample", sampleBoard},
                            {"crowded", crowdedBoard},
                            {"open", openBoard},
                            {"edge", edgeBoard}};
    for (const Board& board : boards) {
        for (const WhatToPrint what :
             {WhatToPrint::BoardOnly, WhatToPrint::ComponentsOnly, WhatToPrint::Both}) {
            for (const double s : {1.0, 3.125, 6.0}) {
                SCOPED_TRACE(std::string(board.name) + " what " + std::to_string(int(what)) +
                             " s " + std::to_string(s));
                auto state = makeFillState();
                board.make(state->document.board);
                state->components.current.orientation = ShapeOrientation{1, 1, true};
                const ShapeOrientation currentOrientation = state->components.current.orientation;
                const TwoPictureFills oracle = twoPictureFills(*state, what, s);
                ASSERT_GT(oracle.width, 0);
                const FillAreasResult found =
                    FindFillAreas(state->document.board, state->components,
                                  state->settings.display.componentWidth, s, what);
                ASSERT_TRUE(found.areas.has_value()) << found.error.toStdString();
                int64_t boardPixels = 0, componentPixels = 0;
                EXPECT_EQ(firstDifference(found.areas->boardFills, oracle, 1, boardPixels), "");
                EXPECT_EQ(firstDifference(found.areas->componentFills, oracle, 2, componentPixels),
                          "");
                EXPECT_TRUE(RunRectanglesPath(found.areas->boardFills) == oracle.boardFills);
                if (what != WhatToPrint::BoardOnly) {
                    EXPECT_TRUE(RunRectanglesPath(found.areas->componentFills) ==
                                oracle.componentFills);
                } else {
                    EXPECT_TRUE(RunRectanglesPath(found.areas->componentFills).isEmpty());
                }
                if (what != WhatToPrint::ComponentsOnly) {
                    EXPECT_GT(boardPixels, 0);
                }
                if (what != WhatToPrint::BoardOnly) {
                    EXPECT_GT(componentPixels, 0);
                }
                // The components are only read: the current component keeps its orientation.
                EXPECT_EQ(state->components.current.orientation, currentOrientation);
            }
        }
    }
}

TEST(FillAreas, AreFoundOnARasterOnlyWhenSomethingFills) {
    // The largest board at the largest resolution, with a track and a part without fill
    // points: no rows are built.
    auto state = makeFillState();
    const uint8_t width = state->settings.display.componentWidth;
    {
        BoardModel& b = state->document.board;
        b.boardRect = BoardRect{-32768, -32768, 32767, 32767};
        addTrack(b, 0, 0, 100, 100, 3);
        addComponent(b, 50, 50, "PIN");
        for (const WhatToPrint what :
             {WhatToPrint::BoardOnly, WhatToPrint::ComponentsOnly, WhatToPrint::Both}) {
            const FillAreasResult found = FindFillAreas(b, state->components, width, 48.0, what);
            ASSERT_TRUE(found.areas.has_value()) << found.error.toStdString();
            EXPECT_EQ(found.areas->boardFills.height(), 0);
            EXPECT_EQ(found.areas->componentFills.height(), 0);
        }
        // With a fill, a raster that large is refused before anything is drawn.
        addFill(b, 10, 80);
        const PictureSize size = BoardPictureSize(b.boardRect, 48.0);
        const FillAreasResult refused =
            FindFillAreas(b, state->components, width, 48.0, WhatToPrint::BoardOnly);
        EXPECT_FALSE(refused.areas.has_value());
        EXPECT_EQ(refused.error.toStdString(),
                  QStringLiteral("The board's fills would be found on a raster of %1 x %1 pixels "
                                 "(%2 megapixels), more than the 4000 megapixels that can be "
                                 "worked through.")
                      .arg(size.width)
                      .arg(double(size.width) * double(size.width) / 1e6, 0, 'f', 0)
                      .toStdString());
        b = BoardModel{};
    }
    // A fill is printed with the board, a fill point with the components.
    struct Case {
        bool fill;
        const char* part;
        WhatToPrint what;
        bool raster;
    };
    const Case cases[] = {
        {true, "PIN", WhatToPrint::BoardOnly, true},
        {true, "PIN", WhatToPrint::Both, true},
        {true, "PIN", WhatToPrint::ComponentsOnly, false},
        {false, "BOX", WhatToPrint::BoardOnly, false},
        {false, "BOX", WhatToPrint::Both, true},
        {false, "BOX", WhatToPrint::ComponentsOnly, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + (c.fill ? " with a fill, what " : ", what ") +
                     std::to_string(int(c.what)));
        BoardModel b;
        b.boardRect = BoardRect{1, 1, 100, 80};
        addTrack(b, 10, 10, 90, 10, 2);
        if (c.fill) addFill(b, 50, 50);
        addComponent(b, 40, 40, c.part);
        const FillAreasResult found = FindFillAreas(b, state->components, width, 2.0, c.what);
        ASSERT_TRUE(found.areas.has_value()) << found.error.toStdString();
        EXPECT_EQ(found.areas->boardFills.height(),
                  c.raster ? BoardPictureSize(b.boardRect, 2.0).height : 0);
    }
}

/// A board of side x side units with a closed square of 4-unit tracks from (1000, 1000) to
/// (2000, 2000) and a fill inside it.
void squareBoard(BoardModel& b, int16_t side) {
    b.boardRect = BoardRect{1, 1, side, side};
    addTrack(b, 1000, 1000, 2000, 1000, 4);
    addTrack(b, 2000, 1000, 2000, 2000, 4);
    addTrack(b, 2000, 2000, 1000, 2000, 4);
    addTrack(b, 1000, 2000, 1000, 1000, 4);
    addFill(b, 1500, 1500);
}

TEST(FillAreas, ABoardTooLargeForOneWholePictureIsFoundAndExported) {
    auto state = makeFillState();
    BoardModel& b = state->document.board;
    squareBoard(b, 3400);
    // At 600 dots per inch its whole picture is 20418 x 20418 pixels, above the limit.
    const PictureSize size = BoardPictureSize(b.boardRect, 6.0);
    ASSERT_EQ(size.width, 20418);
    ASSERT_GT(size.pixels(), kMaxBoardPicturePixels);
    const FillAreasResult found = FindFillAreas(
        b, state->components, state->settings.display.componentWidth, 6.0, WhatToPrint::BoardOnly);
    ASSERT_TRUE(found.areas.has_value()) << found.error.toStdString();
    // The tracks lie on picture rows and columns 6 * 1001 = 6006 and 6 * 2001 = 12006, 24
    // pixels thick (12 each side of the line between pixel corners): the fill is the square
    // of pixels 6018 .. 11993 between their inner edges.
    const PixelRuns& fills = found.areas->boardFills;
    ASSERT_EQ(fills.height(), 20418);
    int wrongRows = 0;
    for (int y = 0; y < fills.height(); ++y) {
        const std::vector<PixelRun> expected =
            y >= 6018 && y < 11994 ? std::vector<PixelRun>{{6018, 11994}} : std::vector<PixelRun>{};
        const std::span<const PixelRun> row = fills.row(y);
        if (!std::equal(row.begin(), row.end(), expected.begin(), expected.end()) &&
            wrongRows++ == 0) {
            ADD_FAILURE() << "row " << y << " has " << row.size() << " runs";
        }
    }
    EXPECT_EQ(wrongRows, 0);
    EXPECT_EQ(found.areas->componentFills.runCount(), 0u);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ArtworkRequest request;
    request.format = ArtworkFormat::Svg;
    request.path = dir.filePath("large.svg");
    const ArtworkExportResult result =
        ExportArtwork({b, state->components, state->settings.display.componentWidth}, request);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.summary.toStdString(), "Wrote large.svg: 864.36 x 864.36 mm, true size.");
    QFile svg(request.path);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<path")) << "the fill is drawn";
}

/// Runs `work` in a child process and returns how far its resident memory rose above what it
/// had when it began (kilobytes), or -1 when the child failed.
long childMemoryGrowth(const std::function<bool()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        const bool ok = work();
        getrusage(RUSAGE_SELF, &after);
        const long growth = ok ? after.ru_maxrss - before.ru_maxrss : -1;
        [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &growth, sizeof growth);
        _exit(0);
    }
    close(pipeEnds[1]);
    long growth = -1;
    if (pid < 0 || read(pipeEnds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    close(pipeEnds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return growth;
}

TEST(FillAreas, The838MillimetreBoardExportsInLittleMemory) {
    // 3300 units square: two whole pictures of it at 600 dots per inch took 3.1 GB.
    auto state = makeFillState();
    BoardModel& b = state->document.board;
    squareBoard(b, 3300);
    addTrack(b, 100, 3000, 3200, 3100, 3);
    addFill(b, 50, 50);  // the open board around the square
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const ArtworkFormat format : {ArtworkFormat::Svg, ArtworkFormat::Pdf}) {
        const long growth = childMemoryGrowth([&] {
            ArtworkRequest request;
            request.format = format;
            request.path = dir.filePath(format == ArtworkFormat::Svg ? "board.svg" : "board.pdf");
            return ExportArtwork({b, state->components, state->settings.display.componentWidth},
                                 request)
                .ok();
        });
        ASSERT_GE(growth, 0) << "the export failed";
        EXPECT_LT(growth, 400 * 1024) << "kilobytes";
    }
}

}  // namespace
}  // namespace veltrona
