// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <random>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "printing/PixelRuns.h"

// Rows of runs checked against the same work done pixel by pixel: the row operations on
// random rows, the colour scan on rows of mixed colours, and the flood against the canvas's
// own flood fill.

namespace veltrona {
namespace {

using Row = std::vector<bool>;

// The plain reference the row operations are compared with. Runs are half open: a row 01101 gives
// {1, 3} and {4, 5}, and a run that reaches the last pixel ends at the row's width.
std::vector<PixelRun> runsOf(const Row& row) {
    std::vector<PixelRun> runs;
    for (int x = 0; x < int(row.size());) {
        if (!row[size_t(x)]) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < int(row.size()) && row[size_t(x)]) ++x;
        runs.push_back({start, x});
    }
    return runs;
}

Row randomRow(std::mt19937& random, int width) {
    Row row(static_cast<size_t>(width));
    // One density for the whole row, from 0 to 99 percent, so that empty and nearly full rows come
    // up too.
    const unsigned density = random() % 100;
    // Stretches of one value, so that runs of every length come up.
    for (int x = 0; x < width;) {
        const bool on = random() % 100 < density;
        // Neighbouring stretches may draw the same value and merge, so runs can be longer than 9;
        // the last stretch is cut at the width.
        for (int n = 1 + int(random() % 9); n > 0 && x < width; --n) row[size_t(x++)] = on;
    }
    return row;
}

TEST(PixelRuns, AddJoinsTouchingRunsAndCutsThemToTheWidth) {
    PixelRuns runs(20);
    // Starts left of the row and is cut to 0. With the next two it becomes the single run {0, 8}.
    runs.add(-5, 3);
    runs.add(3, 6);    // touches: joined
    runs.add(5, 8);    // overlaps: joined
    runs.add(10, 10);  // empty: dropped
    // Ends past the width of 20, so {12, 20} is kept.
    runs.add(12, 25);
    runs.endRow();
    runs.endRow();  // an empty row
    runs.add(0, 1);
    runs.endRow();
    ASSERT_EQ(runs.height(), 3);
    EXPECT_EQ(std::vector<PixelRun>(runs.row(0).begin(), runs.row(0).end()),
              (std::vector<PixelRun>{{0, 8}, {12, 20}}));
    EXPECT_TRUE(runs.row(1).empty());
    // Rows above and below the raster read as empty, so a caller may look at the neighbours of the
    // first and last row without a check.
    EXPECT_TRUE(runs.row(-1).empty());
    EXPECT_TRUE(runs.row(3).empty());
    // The end of a run is not part of it: 7 is set and 8 is not. Positions outside the raster on
    // any side read as clear.
    const struct {
        int x, y;
        bool set;
    } pixels[] = {{0, 0, true},  {7, 0, true},   {8, 0, false}, {11, 0, false}, {12, 0, true},
                  {19, 0, true}, {20, 0, false}, {5, 1, false}, {0, 2, true},   {1, 2, false},
                  {0, -1, false}, {0, 3, false}, {-1, 0, false}};
    for (const auto& p : pixels) EXPECT_EQ(runs.at(p.x, p.y), p.set) << p.x << ", " << p.y;
    // The offset counts the runs stored before the row: two in row 0 and none in row 1.
    EXPECT_EQ(runs.rowOffset(2), 2u);
}

TEST(PixelRuns, RowOperationsGiveThePixelsOfTheirDefinition) {
    std::mt19937 random(5);
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        const int width = 1 + int(random() % 70);
        const Row a = randomRow(random, width), b = randomRow(random, width), c = randomRow(random, width);
        const int d = int(random() % 4);
        Row both(static_cast<size_t>(width)), any(static_cast<size_t>(width)), grown(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x) {
            both[size_t(x)] = a[size_t(x)] && b[size_t(x)];
            any[size_t(x)] = a[size_t(x)] || b[size_t(x)] || c[size_t(x)];
            // A pixel is set when a pixel of the row lies at most d away on either side. A run {5,
            // 7} grown by 2 becomes {3, 9}, cut to the row.
            for (int k = -d; k <= d; ++k) {
                if (x + k >= 0 && x + k < width && a[size_t(x + k)]) grown[size_t(x)] = true;
            }
        }
        const std::vector<PixelRun> ra = runsOf(a), rb = runsOf(b), rc = runsOf(c);
        std::vector<PixelRun> out;
        IntersectRows(ra, rb, out);
        EXPECT_EQ(out, runsOf(both));
        std::vector<PixelRun> ab;
        UniteRows(ra, rb, ab);
        // The output still holds the intersection from above, so the operation must replace what
        // it finds there and not append to it.
        UniteRows(ab, rc, out);
        EXPECT_EQ(out, runsOf(any));
        // Uniting with an empty row must give the other row back unchanged.
        UniteRows(rc, std::vector<PixelRun>{}, out);
        EXPECT_EQ(out, rc);
        GrowRow(ra, d, width, out);
        EXPECT_EQ(out, runsOf(grown));
    }
}

TEST(PixelRuns, FindsTheRunsOfOneColourWhateverTheAlphaByte) {
    std::mt19937 random(8);
    // The first two are both black and differ only in the alpha byte, so neighbouring stretches of
    // them must come out as one run.
    const QRgb colours[] = {0xFF000000u, 0x00000000u, 0xFFFFFFFFu, 0xFF0000FFu, 0x00FFFFFFu};
    for (int round = 0; round < 500; ++round) {
        SCOPED_TRACE(round);
        const int width = 1 + int(random() % 300);
        std::vector<QRgb> row(static_cast<size_t>(width));
        for (int x = 0; x < width;) {
            const QRgb c = colours[random() % 5];
            for (int n = 1 + int(random() % 40); n > 0 && x < width; --n) row[size_t(x++)] = c;
        }
        // The shift moves the runs to the right. The target is wider by the same amount, so
        // nothing is cut off and the first dx pixels stay clear.
        const int dx = int(random() % 5);
        PixelRuns runs(width + dx);
        AddRunsOfColour(row.data(), width, 0xFF000000u, dx, runs);
        runs.endRow();
        Row black(static_cast<size_t>(width + dx));
        for (int x = 0; x < width; ++x) black[size_t(x + dx)] = (row[size_t(x)] & 0xFFFFFFu) == 0;
        EXPECT_EQ(std::vector<PixelRun>(runs.row(0).begin(), runs.row(0).end()), runsOf(black));
    }
}

TEST(PixelRuns, FloodReachesWhatTheCanvasFloodFillPaints) {
    std::mt19937 random(21);
    const QRgb black = ResolveColor(kBlack) | 0xFF000000u;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int w = 1 + int(random() % 60), h = 1 + int(random() % 40);
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(ResolveColor(kWhite));
        Canvas canvas(image, QPoint(0, 0), image.size());
        // Walls of lines and circles, and scattered pixels that block only diagonally.
        canvas.setPenColor(kBlack);
        canvas.setBrushColor(kBlack);
        canvas.setBrushStyle(BrushStyle::Solid);
        for (int n = int(random() % 6); n > 0; --n) {
            canvas.setPenWidth(1 + int(random() % 4));
            canvas.line(int(random() % w), int(random() % h), int(random() % w), int(random() % h));
        }
        for (int n = int(random() % 4); n > 0; --n) {
            const int x = int(random() % w), y = int(random() % h), r = 1 + int(random() % 8);
            canvas.setPenWidth(1);
            // A clear brush leaves a ring whose inside the flood reaches only from a seed within
            // it; a solid one leaves a blocked disc.
            canvas.setBrushStyle(random() % 2 ? BrushStyle::Solid : BrushStyle::Clear);
            canvas.ellipse(x - r, y - r, x + r, y + r);
        }
        for (int n = int(random() % (w * h / 4 + 1)); n > 0; --n) {
            canvas.setPixel(int(random() % w), int(random() % h), kBlack);
        }
        // The walls are collected before the canvas floods the image, because the flood recolours
        // it. Each line ends its row even without any black pixel, which keeps row y of the runs
        // on line y of the image.
        PixelRuns border(w);
        for (int y = 0; y < h; ++y) {
            AddRunsOfColour(reinterpret_cast<const QRgb*>(image.constScanLine(y)), w, black, 0, border);
            border.endRow();
        }
        // Seeds anywhere, some outside the raster and some on the walls.
        std::vector<QPoint> seeds;
        for (int n = int(random() % 4); n > 0; --n) {
            // From 2 pixels before the raster to 2 past its last pixel, in both directions.
            seeds.emplace_back(int(random() % (w + 4)) - 2, int(random() % (h + 4)) - 2);
        }
        // The circles may have left the brush clear, so it is set to solid again before the fill.
        canvas.setBrushStyle(BrushStyle::Solid);
        canvas.setBrushColor(0x000000FF);
        // Black is the colour the fill stops at, the same one the border runs were taken from, so
        // both floods meet the same walls.
        for (const QPoint& seed : seeds) canvas.floodFill(seed.x(), seed.y(), kBlack);
        const PixelRuns flooded = FloodRuns(border, seeds);
        // The result has all the rows of the border, even when there are no seeds and nothing is
        // reached.
        ASSERT_EQ(flooded.height(), h);
        const QRgb red = ResolveColor(0x000000FF) & 0xFFFFFFu;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The alpha byte is masked off on both sides, so only the colour decides.
                const bool painted = (image.pixel(x, y) & 0xFFFFFFu) == red;
                ASSERT_EQ(flooded.at(x, y), painted) << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace veltrona
