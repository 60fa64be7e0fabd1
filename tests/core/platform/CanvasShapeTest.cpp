// SPDX-License-Identifier: GPL-3.0-or-later
// Rectangles, ellipses and arcs: boxes less their right and bottom edge, outlines inside the
// box, closed one-pixel rings, counter-clockwise arcs.

#include <gtest/gtest.h>

#include <cmath>

#include "CanvasTestSupport.h"

namespace veltrona {
namespace {

using namespace canvastest;

// Draws rectangles, ellipses and arcs in black and green on white, reads the pixels back as text
// or as sets, and compares them with pictures, with other drawings or with formulas worked out
// from pixel centres. ShapeImage ties an image to the canvas that draws into it; image has to be
// declared before canvas, because members are initialised in that order and the canvas is built on
// the image. The arc tests cut their expected pixels out of an ellipse outline, so they depend on
// ellipses being drawn correctly.
struct ShapeImage {
    QImage image;
    Canvas canvas;
    ShapeImage(int w, int h, int penWidth = 1, BrushStyle brush = BrushStyle::Solid)
        : image(makeImage(w, h)), canvas(image, QPoint(0, 0), image.size()) {
        canvas.setPenColor(kPen);
        canvas.setBrushColor(kFill);
        canvas.setBrushStyle(brush);
        canvas.setPenWidth(penWidth);
    }
};

// --- Rectangles ---------------------------------------------------------------------------

TEST(CanvasRectangle, OutlineAndFillOfTheBoxLessItsRightAndBottomEdge) {
    ShapeImage s(8, 7);
    // The box is [2, 6) x [2, 5), that is 4 x 3 pixels, so a one-pixel outline leaves 2 x 1 for
    // the fill.
    s.canvas.rectangle(2, 2, 6, 5);
    EXPECT_EQ(picture(s.image, QRect(0, 0, 8, 7)), rows({
                                                       "........",
                                                       "........",
                                                       "..####..",
                                                       "..#oo#..",
                                                       "..####..",
                                                       "........",
                                                       "........",
                                                   }));
}

TEST(CanvasRectangle, CornersInAnyOrder) {
    ShapeImage a(8, 7), b(8, 7), c(8, 7);
    a.canvas.rectangle(2, 2, 6, 5);
    // Here both coordinates are exchanged, in c only y is, so the canvas has to put x and y in
    // order independently of each other.
    b.canvas.rectangle(6, 5, 2, 2);
    c.canvas.rectangle(2, 5, 6, 2);
    EXPECT_EQ(difference(a.image, b.image), PixelSet{});
    EXPECT_EQ(difference(a.image, c.image), PixelSet{});
}

TEST(CanvasRectangle, ClearBrushLeavesTheInside) {
    ShapeImage s(8, 7, 1, BrushStyle::Clear);
    s.canvas.rectangle(2, 2, 6, 5);
    // The area read is exactly the box, and the two dots in the middle are untouched background.
    EXPECT_EQ(picture(s.image, QRect(2, 2, 4, 3)), rows({"####", "#..#", "####"}));
}

TEST(CanvasRectangle, WidePenOutlineLiesInsideTheBox) {
    ShapeImage s(10, 10, 2);
    // The 8 x 7 box loses two pixels on every side to the pen, which leaves 4 x 3 for the fill.
    s.canvas.rectangle(1, 1, 9, 8);
    EXPECT_EQ(picture(s.image, QRect(0, 0, 10, 10)), rows({
                                                         "..........",
                                                         ".########.",
                                                         ".########.",
                                                         ".##oooo##.",
                                                         ".##oooo##.",
                                                         ".##oooo##.",
                                                         ".########.",
                                                         ".########.",
                                                         "..........",
                                                         "..........",
                                                     }));
    ShapeImage t(10, 10, 5);  // wider than half the box: all outline
    t.canvas.rectangle(1, 1, 9, 8);
    EXPECT_EQ(ofColor(t.image, kFill).size(), 0u);
    // Two sides of 5 need 10 pixels, more than the 8 or 7 there are. They overlap, yet the outline
    // must not grow past the 56 pixels of the box.
    EXPECT_EQ(ofColor(t.image, kPen).size(), 8u * 7u);
}

TEST(CanvasRectangle, SmallAndDegenerateBoxes) {
    ShapeImage one(5, 5);
    one.canvas.rectangle(2, 2, 3, 3);
    EXPECT_EQ(changed(one.image), (PixelSet{{2, 2}}));
    ShapeImage two(5, 5);
    two.canvas.rectangle(1, 1, 3, 3);
    // In a 2 x 2 box every pixel is on the edge, so nothing is left for the brush.
    EXPECT_EQ(ofColor(two.image, kPen).size(), 4u);
    ShapeImage flat(8, 8);
    // With equal left and right, or equal top and bottom, the half-open box holds no pixels. All
    // five calls share one canvas, so a single check at the end covers them.
    flat.canvas.rectangle(2, 2, 2, 6);
    flat.canvas.rectangle(2, 2, 6, 2);
    flat.canvas.ellipse(2, 2, 2, 6);
    flat.canvas.ellipse(2, 2, 6, 2);
    flat.canvas.arc(2, 2, 6, 2, 6, 2, 2, 2);
    EXPECT_TRUE(changed(flat.image).empty());
}

TEST(CanvasRectangle, ClearWorkSpaceRectangleCoversTheWholeCanvasExactly) {
    QImage image = noiseImage(30, 20);
    Canvas canvas(image, QPoint(5, 4), QSize(20, 12));
    // One colour for pen and brush, since the outline would otherwise show as a frame around the
    // cleared area.
    canvas.setPenColor(kSilver);
    canvas.setBrushColor(kSilver);
    // Width and height can be passed as they are because the right and bottom edges are exclusive.
    canvas.rectangle(0, 0, canvas.width(), canvas.height());
    PixelSet window;
    for (int y = 4; y < 16; ++y) {
        for (int x = 5; x < 25; ++x) window.insert({x, y});
    }
    // The set is taken over the whole image, so a silver pixel painted outside the canvas window
    // would fail here too.
    EXPECT_EQ(ofColor(image, kSilver), window);
}

TEST(CanvasRectangle, DashedOutlineWalksThePerimeterClockwise) {
    ShapeImage s(40, 20, 1, BrushStyle::Clear);
    s.canvas.setPenStyle(PenStyle::Dash);
    s.canvas.rectangle(1, 1, 31, 11);  // 30 x 10: top 30, right 9, bottom 29, left 8 pixels
    PixelSet expected;
    int k = 0;
    auto put = [&](int x, int y) {
        // A dash is 18 pixels on and 6 off. The count k runs on round the corners: the top side
        // has its gap at x = 19 to 24, and the next one, k = 42 to 47, falls on the bottom side at
        // x = 26 to 21.
        if (k % 24 < 18) expected.insert({x, y});
        ++k;
    };
    for (int x = 1; x <= 30; ++x) put(x, 1);
    // Each side starts one pixel after the corner that the side before it has already drawn, so no
    // corner is counted twice.
    for (int y = 2; y <= 10; ++y) put(30, y);
    for (int x = 29; x >= 1; --x) put(x, 10);
    for (int y = 9; y >= 2; --y) put(1, y);
    // The perimeter of a 30 x 10 box in pixels is 2 * (30 + 10) - 4 = 76.
    EXPECT_EQ(k, 76);
    EXPECT_EQ(changed(s.image), expected);
}

TEST(CanvasRectangle, DashedOutlineWithASolidBrushFillsTheInside) {
    ShapeImage s(40, 20);
    s.canvas.setPenStyle(PenStyle::Dash);
    s.canvas.rectangle(1, 1, 31, 11);
    PixelSet inside;
    for (int y = 2; y <= 9; ++y) {
        for (int x = 2; x <= 29; ++x) inside.insert({x, y});
    }
    // Equality also means that the gaps between the dashes do not take the brush colour: the fill
    // stops at x = 2 to 29 and y = 2 to 9.
    EXPECT_EQ(ofColor(s.image, kFill), inside);
    // A wider dashed pen draws solid.
    ShapeImage wide(40, 20), solid(40, 20);
    wide.canvas.setPenStyle(PenStyle::Dash);
    wide.canvas.setPenWidth(2);
    solid.canvas.setPenWidth(2);
    wide.canvas.rectangle(1, 1, 31, 11);
    solid.canvas.rectangle(1, 1, 31, 11);
    EXPECT_EQ(difference(wide.image, solid.image), PixelSet{});
}

// --- Ellipses -----------------------------------------------------------------------------

TEST(CanvasEllipse, CircleOfRadiusFive) {
    ShapeImage s(20, 20);
    // Centre minus and plus the radius gives a box of ten pixels, 5 to 14. A pixel belongs to the
    // disc if its centre does: in the top row, 4.5 above the centre, dx may reach sqrt(25 - 20.25)
    // = 2.18, which admits 0.5 and 1.5 on either side, so four pixels.
    s.canvas.ellipse(10 - 5, 10 - 5, 10 + 5, 10 + 5);
    EXPECT_EQ(picture(s.image, QRect(4, 4, 12, 12)), rows({
                                                         "............",
                                                         "....####....",
                                                         "..##oooo##..",
                                                         "..#oooooo#..",
                                                         ".#oooooooo#.",
                                                         ".#oooooooo#.",
                                                         ".#oooooooo#.",
                                                         ".#oooooooo#.",
                                                         "..#oooooo#..",
                                                         "..##oooo##..",
                                                         "....####....",
                                                         "............",
                                                     }));
}

TEST(CanvasEllipse, SmallCircles) {
    ShapeImage one(8, 8);
    one.canvas.ellipse(3, 3, 5, 5);  // radius 1 at (4, 4): the 2 x 2 block left of and above it
    EXPECT_EQ(changed(one.image), (PixelSet{{3, 3}, {4, 3}, {3, 4}, {4, 4}}));
    ShapeImage two(8, 8);
    // The same rule for radius 2: 1.5 above the centre dx may reach 1.32, so the top row has two
    // pixels.
    two.canvas.ellipse(2, 2, 6, 6);
    EXPECT_EQ(picture(two.image, QRect(1, 1, 6, 6)), rows({
                                                         "......",
                                                         "..##..",
                                                         ".#oo#.",
                                                         ".#oo#.",
                                                         "..##..",
                                                         "......",
                                                     }));
    ShapeImage three(10, 10, 1, BrushStyle::Clear);
    three.canvas.ellipse(2, 2, 8, 8);
    EXPECT_EQ(picture(three.image, QRect(1, 1, 8, 8)), rows({
                                                           "........",
                                                           "..####..",
                                                           ".#....#.",
                                                           ".#....#.",
                                                           ".#....#.",
                                                           ".#....#.",
                                                           "..####..",
                                                           "........",
                                                       }));
    ShapeImage odd(8, 8);
    // A 3 x 3 box: the corner centres lie 1.41 from the centre, inside the radius 1.5.
    odd.canvas.ellipse(2, 2, 5, 5);
    EXPECT_EQ(picture(odd.image, QRect(2, 2, 3, 3)), rows({"###", "#o#", "###"}));
    // An odd box has its centre on a pixel centre. The corners here are 2.83 away and fall outside
    // 2.5, while their neighbours at 2.24 stay in.
    ShapeImage oddFive(9, 9);
    oddFive.canvas.ellipse(2, 2, 7, 7);  // 5 x 5, radius 2.5 about the centre of pixel (4, 4)
    EXPECT_EQ(picture(oddFive.image, QRect(2, 2, 5, 5)),
              rows({".###.", "#ooo#", "#ooo#", "#ooo#", ".###."}));
}

TEST(CanvasEllipse, PadOfRadiusRCoversTwoRPixelsAboutItsCentreCorner) {
    for (int r : {1, 2, 3, 5, 8, 13, 20}) {
        ShapeImage s(60, 60);
        // Different values for x and y, so that mixing up the two axes would show. With the
        // largest radius, 20, the disc still fits in the 60 x 60 image.
        const int cx = 30, cy = 29;
        s.canvas.ellipse(cx - r, cy - r, cx + r, cy + r);
        const PixelSet px = changed(s.image);
        int minX = 99, maxX = -1, minY = 99, maxY = -1;
        for (const auto& [x, y] : px) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            // Symmetric about the corner point (cx, cy): x -> 2 cx - 1 - x, and transposed.
            EXPECT_EQ(px.count({2 * cx - 1 - x, y}), 1u) << r;
            EXPECT_EQ(px.count({x, 2 * cy - 1 - y}), 1u) << r;
            // Transposing about the centre maps (10, 28) to (29, 9), for example. This fails if
            // rows and columns are rounded differently.
            EXPECT_EQ(px.count({y - cy + cx, x - cx + cy}), 1u) << r;
            // Exactly the pixels whose centre lies within r of the point.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            EXPECT_LE(dx * dx + dy * dy, double(r * r));
        }
        EXPECT_EQ(minX, cx - r);
        // A pixel is named by its top-left corner, so the disc reaches r pixels to the left of cx
        // but only to cx + r - 1 on the right: 25 to 34 for r = 5.
        EXPECT_EQ(maxX, cx + r - 1);
        EXPECT_EQ(minY, cy - r);
        EXPECT_EQ(maxY, cy + r - 1);
        size_t inside = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 60; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= double(r * r)) ++inside;
            }
        }
        // Every drawn pixel was found to lie inside the circle, so an equal count means that none
        // is missing either.
        EXPECT_EQ(px.size(), inside) << r;
    }
}

TEST(CanvasEllipse, RingsAreClosedThinAndSymmetric) {
    for (int pw : {1, 2, 3}) {
        for (int w = 1; w <= 22; ++w) {
            for (int h = 1; h <= 22; ++h) {
                ShapeImage s(32, 32, pw);
                // The box starts at (2, 3) and ends at 25 at most, which leaves a margin in the 32
                // x 32 image, so neighbours outside the shape can be looked up.
                s.canvas.ellipse(2, 3, 2 + w, 3 + h);
                const PixelSet outline = ofColor(s.image, kPen);
                const PixelSet fill = ofColor(s.image, kFill);
                PixelSet region = outline;
                region.insert(fill.begin(), fill.end());
                // Outline and fill together must be all that changed, so no pixel has a third
                // colour.
                ASSERT_EQ(region, changed(s.image));
                ASSERT_TRUE(eightConnected(outline)) << w << "x" << h << " pen " << pw;
                // A fill pixel with a neighbour outside the region would mean a hole in the ring.
                // Diagonal contact is allowed, as the outline itself is only 8-connected.
                for (const auto& [x, y] : fill) {  // no fill pixel touches the outside
                    for (const Pixel& n :
                         {Pixel{x - 1, y}, Pixel{x + 1, y}, Pixel{x, y - 1}, Pixel{x, y + 1}}) {
                        ASSERT_EQ(region.count(n), 1u) << w << "x" << h << " pen " << pw;
                    }
                }
                for (const auto& [x, y] : region) {  // symmetric about the box centre
                    // The box spans x = 2 to 2 + w - 1, and the mirror image of x is the sum of
                    // both ends less x: for w = 5, 2 goes to 6.
                    ASSERT_EQ(region.count({2 + 2 + w - 1 - x, y}), 1u);
                    ASSERT_EQ(region.count({x, 3 + 3 + h - 1 - y}), 1u);
                    // The region alone could be symmetric while the border between pen and brush
                    // is not, so the outline is mirrored separately.
                    ASSERT_EQ(outline.count({2 + 2 + w - 1 - x, y}), outline.count({x, y}));
                    ASSERT_EQ(outline.count({x, 3 + 3 + h - 1 - y}), outline.count({x, y}));
                }
                if (pw == 1) {  // one pixel wide: every outline pixel touches the outside
                    for (const auto& [x, y] : outline) {
                        int outside = 0;
                        for (const Pixel& n :
                             {Pixel{x - 1, y}, Pixel{x + 1, y}, Pixel{x, y - 1}, Pixel{x, y + 1}}) {
                            outside += region.count(n) == 0 ? 1 : 0;
                        }
                        ASSERT_GT(outside, 0) << w << "x" << h;
                    }
                }
            }
        }
    }
}

TEST(CanvasEllipse, OutlineOfPenWidthWIsTheRegionLessTheInsetRegion) {
    ShapeImage s(40, 40, 3);
    // The row has 20 pixels: three of pen, 14 of brush, three of pen.
    s.canvas.ellipse(10, 10, 30, 30);  // radius 10 about (20, 20)
    // Along the middle rows the ring is three pixels thick on each side.
    EXPECT_EQ(picture(s.image, QRect(9, 20, 22, 1)), rows({".###oooooooooooooo###."}));
    ShapeImage clear(40, 40, 3, BrushStyle::Clear);
    clear.canvas.ellipse(10, 10, 30, 30);
    // The brush style must not change which pixels the pen covers.
    EXPECT_EQ(ofColor(clear.image, kPen), ofColor(s.image, kPen));
    EXPECT_TRUE(ofColor(clear.image, kFill).empty());
}

TEST(CanvasEllipse, ElongatedEllipseStaysInItsBox) {
    // Box [5, 45) x [3, 9): rows of 22, 34 and 40 pixels about x = 25.
    ShapeImage s(50, 12, 1, BrushStyle::Clear);
    s.canvas.ellipse(45, 9, 5, 3);  // corners in any order
    // The half axes are 20 and 3. In the top row, 2.5 off the centre, dx may reach 20 * sqrt(1 -
    // 6.25 / 9) = 11.06, hence 22 pixels. The next row is 34 wide, and its outline takes the (34 -
    // 22) / 2 = 6 pixels on each side that the row above leaves uncovered, which keeps the flat
    // ends connected.
    EXPECT_EQ(picture(s.image, QRect(4, 2, 42, 8)),
              rows({
                  "..........................................",
                  "..........######################..........",
                  "....######......................######....",
                  ".###..................................###.",
                  ".###..................................###.",
                  "....######......................######....",
                  "..........######################..........",
                  "..........................................",
              }));
}

TEST(CanvasEllipse, HugeCircleIsClippedAndStillRound) {
    // Radius 100000 about (100000, 10): the visible part of its left edge.
    ShapeImage s(20, 20, 1, BrushStyle::Clear);
    // The squared radius is 10^10, too large for 32-bit integers.
    s.canvas.ellipse(0, 10 - 100000, 200000, 10 + 100000);
    const PixelSet px = changed(s.image);
    // Rows 9 and 10 straddle the centre line: the leftmost pixel, x = 0.
    EXPECT_EQ(px.count({0, 9}), 1u);
    EXPECT_EQ(px.count({0, 10}), 1u);
    // At 9.5 rows off the centre the edge has moved by 100000 - sqrt(100000^2 - 9.5^2) ~ 0.0005.
    EXPECT_EQ(px.count({0, 0}), 1u);
    // One pixel in each of the 20 rows, all in column 0, since the edge hardly bends over so short
    // a stretch.
    EXPECT_EQ(px.size(), 20u);
}

// --- Arcs ---------------------------------------------------------------------------------

PixelSet arcPixels(int x3, int y3, int x4, int y4, int penWidth = 1) {
    // The brush is solid, but an arc has no fill, so the changed pixels are those of the arc
    // alone. The box is the one circleOutline uses, which makes the two sets comparable pixel by
    // pixel.
    ShapeImage s(40, 40, penWidth);
    s.canvas.arc(10, 10, 30, 30, x3, y3, x4, y4);
    return changed(s.image);
}

// The ring that the arcs are cut from. The clear brush matters: with a solid one the changed
// pixels would include the inside.
PixelSet circleOutline(int penWidth = 1) {
    ShapeImage s(40, 40, penWidth, BrushStyle::Clear);
    s.canvas.ellipse(10, 10, 30, 30);
    return changed(s.image);
}

template <typename Pred>
PixelSet where(const PixelSet& set, Pred pred) {
    // The predicate gets pixel indices, not centres, so predicates that work with angles add 0.5
    // themselves.
    PixelSet out;
    for (const auto& p : set) {
        if (pred(p.first, p.second)) out.insert(p);
    }
    return out;
}

TEST(CanvasArc, QuadrantsRunCounterClockwiseOnTheScreen) {
    // The circle of radius 10 about (20, 20); right (30, 20), top (20, 10), left (10, 20),
    // bottom (20, 30).
    const PixelSet ring = circleOutline();
    // Splitting at index 20 leaves no pixel undecided, since the centres nearest the axis lie at
    // 19.5 and 20.5. As y grows downwards, y < 20 is the upper half.
    const PixelSet topRight = where(ring, [](int x, int y) { return x >= 20 && y < 20; });
    const PixelSet topLeft = where(ring, [](int x, int y) { return x < 20 && y < 20; });
    const PixelSet bottomLeft = where(ring, [](int x, int y) { return x < 20 && y >= 20; });
    const PixelSet bottomRight = where(ring, [](int x, int y) { return x >= 20 && y >= 20; });
    EXPECT_FALSE(topRight.empty());
    // The first point is the start and the second the end: from right to top passes through the
    // upper right.
    EXPECT_EQ(arcPixels(30, 20, 20, 10), topRight);
    EXPECT_EQ(arcPixels(20, 10, 10, 20), topLeft);
    EXPECT_EQ(arcPixels(10, 20, 20, 30), bottomLeft);
    EXPECT_EQ(arcPixels(20, 30, 30, 20), bottomRight);
    // From the top to the right the long way round: three quadrants.
    PixelSet three = topLeft;
    three.insert(bottomLeft.begin(), bottomLeft.end());
    three.insert(bottomRight.begin(), bottomRight.end());
    // Exchanging start and end gives the rest of the ring, not the same quadrant drawn backwards.
    EXPECT_EQ(arcPixels(20, 10, 30, 20), three);
    // Right to left: the upper half.
    PixelSet upper = topRight;
    upper.insert(topLeft.begin(), topLeft.end());
    EXPECT_EQ(arcPixels(30, 20, 10, 20), upper);
}

TEST(CanvasArc, OnlyTheRaysMatterNotTheDistanceOfThePoints) {
    EXPECT_EQ(arcPixels(1000, 20, 20, -5000), arcPixels(30, 20, 20, 10));
    // Points one pixel from the centre, well inside the ring, still give the same two rays.
    EXPECT_EQ(arcPixels(21, 20, 20, 19), arcPixels(30, 20, 20, 10));
}

TEST(CanvasArc, StartEqualToEndIsTheFullEllipse) {
    // Equal rays could also mean an empty arc; here they stand for a full turn.
    EXPECT_EQ(arcPixels(30, 20, 30, 20), circleOutline());
    EXPECT_EQ(arcPixels(25, 15, 35, 5), circleOutline());   // the same ray, other points
    EXPECT_EQ(arcPixels(20, 20, 20, 20), circleOutline());  // both at the centre
}

TEST(CanvasArc, EachPixelLiesBetweenTheRaysByItsAngle) {
    // From 0 degrees to 45 degrees (the ray through (30, 10)), the pixels of the ring whose
    // centre's screen angle lies in [0, 45].
    const PixelSet ring = circleOutline();
    const PixelSet expected = where(ring, [](int x, int y) {
        // The row is subtracted from 20 to turn the downward y axis into angles that grow
        // counter-clockwise. Pixel (29, 19) lies at 3 degrees and is in, (29, 20) at -3 degrees
        // and is out.
        const double a = std::atan2(20 - (y + 0.5), (x + 0.5) - 20) * 180 / M_PI;
        return a >= 0 && a <= 45;
    });
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(arcPixels(30, 20, 30, 10), expected);
    // And from 200 to 300 degrees, through the bottom.
    const double s = 200 * M_PI / 180, e = 300 * M_PI / 180;
    const PixelSet lower = where(ring, [](int x, int y) {
        double a = std::atan2(20 - (y + 0.5), (x + 0.5) - 20) * 180 / M_PI;
        // atan2 gives negative angles below the centre, so -160 has to become 200 before the
        // comparison.
        if (a < 0) a += 360;
        return a >= 200 && a <= 300;
    });
    // The rays must go through whole pixels. At a distance of 1000, rounding turns them by no more
    // than about 0.04 degrees.
    EXPECT_EQ(arcPixels(20 + int(std::lround(1000 * std::cos(s))),
                        20 - int(std::lround(1000 * std::sin(s))),
                        20 + int(std::lround(1000 * std::cos(e))),
                        20 - int(std::lround(1000 * std::sin(e)))),
              lower);
}

TEST(CanvasArc, WideArcIsPartOfTheWideOutline) {
    // With a thick pen, too, the centre of each pixel decides, so the ends are cut straight along
    // the rays through all four pixels of thickness.
    const PixelSet ring = circleOutline(4);
    EXPECT_EQ(arcPixels(30, 20, 20, 10, 4),
              where(ring, [](int x, int y) { return x >= 20 && y < 20; }));
}

TEST(CanvasArc, IgnoresTheBrush) {
    ShapeImage s(40, 40);
    // A full turn encloses the whole inside, where a fill with the solid green brush would show.
    s.canvas.arc(10, 10, 30, 30, 30, 20, 30, 20);
    EXPECT_TRUE(ofColor(s.image, kFill).empty());
}

TEST(CanvasArc, TransposedArcWithExchangedPointsIsTheMirrorImage) {
    // What a component drawn with swapped axes relies on.
    ShapeImage a(60, 60), b(60, 60);
    a.canvas.arc(8, 3, 41, 26, 50, 10, 3, 40);
    // Each x and y is exchanged, and so are start and end: mirroring turns counter-clockwise into
    // clockwise, so without the second exchange the other part of the ellipse would be drawn. The
    // 33 x 23 box also makes the two axes differ.
    b.canvas.arc(3, 8, 26, 41, 40, 3, 10, 50);
    PixelSet mirrored;
    for (const auto& [x, y] : changed(a.image)) mirrored.insert({y, x});
    EXPECT_FALSE(mirrored.empty());
    EXPECT_EQ(changed(b.image), mirrored);
}

TEST(CanvasArc, NonCircularEllipseUsesScreenAngles) {
    // A wide ellipse about (30, 15): from the ray through (40, 5) (45 degrees on the screen)
    // to the ray through (20, 5) (135 degrees).
    ShapeImage s(60, 30), full(60, 30, 1, BrushStyle::Clear);
    // Angles are measured on the screen, not after scaling the ellipse to a circle, where the
    // 45-degree ray would move to atan2(10 / 10, 10 / 30), about 72 degrees.
    s.canvas.arc(0, 5, 60, 25, 40, 5, 20, 5);
    full.canvas.ellipse(0, 5, 60, 25);
    const PixelSet expected = where(changed(full.image), [](int x, int y) {
        const double dx = x + 0.5 - 30, dy = 15 - (y + 0.5);
        // Between 45 and 135 degrees means above the centre and no further sideways than up.
        return dy > 0 && std::abs(dx) <= dy;
    });
    EXPECT_EQ(changed(s.image), expected);
}

}  // namespace
}  // namespace veltrona
