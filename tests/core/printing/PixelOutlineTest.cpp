// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <random>
#include <string>
#include <vector>

#include "printing/PixelOutline.h"

namespace veltrona {
namespace {

// Builds a mask from text, the first string being y = 0. The width is taken from the first row, so
// there must be at least one row and the others must be as long.
PixelMask maskOf(const std::vector<std::string>& rows) {
    PixelMask mask(int(rows.front().size()), int(rows.size()));
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (rows[size_t(y)][size_t(x)] == '#') mask.set(x, y);
        }
    }
    return mask;
}

/// Paints the loops as a Gerber reader does: level by level, even levels dark and odd levels
/// clear, each loop filled on its own; the result is read at the pixel centres.
PixelMask paintLevels(const std::vector<OutlineLoop>& loops, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    // With no loops this stays 0, and the single pass below paints nothing, which gives back an
    // empty mask.
    int maxLevel = 0;
    for (const OutlineLoop& l : loops) maxLevel = std::max(maxLevel, l.level);
    // The loops may come in any order, so each pass picks out its own level. A hole painted before
    // the area around it would be covered again; within one level the colour is the same and the
    // order does not matter.
    for (int level = 0; level <= maxLevel; ++level) {
        for (const OutlineLoop& l : loops) {
            if (l.level != level) continue;
            QPainterPath path;
            path.moveTo(l.points.front().x, l.points.front().y);
            for (const OutlinePoint& p : l.points) path.lineTo(p.x, p.y);
            path.closeSubpath();
            painter.fillPath(path, level % 2 == 0 ? Qt::black : Qt::white);
        }
    }
    painter.end();
    PixelMask out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Painting without antialiasing leaves only black and white, so any threshold between
            // them would do.
            if (qRed(image.pixel(x, y)) < 128) out.set(x, y);
        }
    }
    return out;
}

int levelCount(const std::vector<OutlineLoop>& loops, int level) {
    int n = 0;
    for (const OutlineLoop& l : loops) n += l.level == level;
    return n;
}

// A mask drawn as text with the loops expected from it. Even levels bound set pixels and odd
// levels bound clear ones.
struct NestingCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<int> loopsPerLevel;  ///< Loops of level 0, 1, 2, ...
};

TEST(PixelOutline, FindsEveryBoundaryWithItsNestingLevelAndPaintsBackToTheMask) {
    // Set pixels that touch only at a corner are separate areas, while clear pixels that touch
    // only at a corner belong to one hole. In the ring with an island, level 0 is the outer ring,
    // 1 the gap, 2 the inner ring and 3 the clear pixel in its middle.
    const NestingCase cases[] = {
        {"one pixel", {"...", ".#.", "..."}, {1}},
        {"ring with an island", {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.###.#", "#.....#", "#######"}, {1, 1, 1, 1}},
        {"diagonal touch is two areas", {"#.", ".#"}, {2}},
        {"hole touching outer corner", {"###.", "#.#.", "###.", "...#"}, {2, 1}},
        {"two holes", {"#####", "#.#.#", "#####"}, {1, 2}},
        {"hole whose pixels touch diagonally is one hole", {"####", "#.##", "##.#", "####"}, {1, 1}},
        {"empty", {"....", "...."}, {}},
        {"full", {"##", "##"}, {1}},
    };
    for (const NestingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelMask mask = maskOf(c.rows);
        const std::vector<OutlineLoop> loops = TracePixelOutlines(mask);
        for (size_t level = 0; level < c.loopsPerLevel.size(); ++level) {
            EXPECT_EQ(levelCount(loops, int(level)), c.loopsPerLevel[level]) << "level " << level;
        }
        // The loop above looks only at the levels listed, so the total catches loops at deeper
        // levels, and for the empty mask any loop at all.
        EXPECT_EQ(int(loops.size()), [&] {
            int n = 0;
            for (int k : c.loopsPerLevel) n += k;
            return n;
        }());
        EXPECT_EQ(paintLevels(loops, mask.width, mask.height).bits, mask.bits);
    }
}

TEST(PixelOutline, RandomMasksPaintBackExactlyAndKeepOnlyCorners) {
    // A fixed seed gives the same masks on each run, so a failing round can be repeated.
    std::mt19937 random(13);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        PixelMask mask(1 + int(random() % 23), 1 + int(random() % 17));
        // Between 30 and 69 percent of the pixels are set, a mix that gives many corner contacts
        // and holes.
        const unsigned density = 30 + random() % 40;
        for (auto& b : mask.bits) b = (random() % 100) < density ? 1 : 0;
        const std::vector<OutlineLoop> loops = TracePixelOutlines(mask);
        ASSERT_EQ(paintLevels(loops, mask.width, mask.height).bits, mask.bits);
        for (const OutlineLoop& l : loops) {
            // Only corners: no three points in a row on one axis-parallel line.
            const size_t n = l.points.size();
            // A closed loop of horizontal and vertical edges has at least four corners.
            ASSERT_GE(n, 4u);
            for (size_t i = 0; i < n; ++i) {
                const OutlinePoint& a = l.points[i];
                // The indexes wrap around, so a loop that starts in the middle of a straight edge
                // is caught as well: with four points, i = 3 checks points 3, 0 and 1.
                const OutlinePoint& b = l.points[(i + 1) % n];
                const OutlinePoint& c = l.points[(i + 2) % n];
                EXPECT_FALSE((a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y));
            }
        }
    }
}

TEST(PixelOutline, WideMasksOfBoxesAndRingsPaintBackExactly) {
    // Long straight edges, holes inside holes and boxes touching at corners, on masks wider
    // than the random ones above.
    std::mt19937 random(29);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        PixelMask mask(40 + int(random() % 200), 30 + int(random() % 120));
        for (int n = 1 + int(random() % 12); n > 0; --n) {
            const int x = int(random() % mask.width), y = int(random() % mask.height);
            const int r = 1 + int(random() % 30);
            const bool ring = random() % 2 == 0, flip = random() % 3 == 0;
            // The square runs from y - r to y + r - 1 and is cut to the mask, since its centre may
            // lie near an edge.
            for (int v = std::max(0, y - r); v < std::min(mask.height, y + r); ++v) {
                for (int u = std::max(0, x - r); u < std::min(mask.width, x + r); ++u) {
                    // The larger of the two distances makes the rings square. With r = 10 the
                    // pixels with d below 5 are left alone, a middle 9 pixels wide; with r = 1
                    // nothing is left out.
                    const int d = std::max(std::abs(u - x), std::abs(v - y));
                    if (ring && d < r / 2) continue;
                    uint8_t& b = mask.bits[size_t(v) * mask.width + u];
                    // Flipping turns what earlier shapes set into holes and clear ground into
                    // islands, which is how deeper nesting arises.
                    b = flip ? !b : 1;
                }
            }
        }
        const std::vector<OutlineLoop> loops = TracePixelOutlines(mask);
        ASSERT_EQ(paintLevels(loops, mask.width, mask.height).bits, mask.bits);
    }
}

}  // namespace
}  // namespace veltrona
