// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/CanvasTestSupport.h"
#include "core/platform/ReferenceCanvas.h"
#include "platform/Canvas.h"

// The canvas draws the pixels its raster rules define. ReferenceCanvas states those rules a
// second time, pixel by pixel and in exact arithmetic (wide lines by the distance of a pixel's
// centre from the segment, ellipses by their implicit equation, the flood fill by a search of
// its own); the same operations are applied to it and to the canvas on copies of one image,
// and the images are compared pixel for pixel after every operation. For a one-pixel line the
// rule is itself the choice of one pixel in each column (or row), the offset across rounded to
// nearest and a half towards the start: that choice is what is compared there.

namespace veltrona {
namespace {

using canvastest::noiseImage;
using reference::ReferenceCanvas;

constexpr Color kRed = 0x000000FF;
constexpr Color kBlue = 0x00FF0000;
constexpr Color kGreen = 0x0000FF00;

/// A deterministic stream of numbers.
class Numbers {
public:
    explicit Numbers(uint32_t seed) : v_(seed) {}
    uint32_t next() {
        v_ = v_ * 1664525u + 1013904223u;
        return v_ >> 8;
    }
    int in(int lo, int hi) {
        return int(int64_t(lo) + int64_t(next() % uint64_t(int64_t(hi) - lo + 1)));
    }
    template <typename T>
    T pick(std::initializer_list<T> list) {
        return *(list.begin() + next() % list.size());
    }

private:
    uint32_t v_;
};

/// One drawing operation, applied alike to a canvas and the reference.
struct Operation {
    enum Kind { Line, Rectangle, Ellipse, Fill, Arc } kind;
    int x1, y1, x2, y2;
    int penWidth;
    Color pen, brush;
    PenStyle style;
    PenMode mode;
    BrushStyle brushStyle;
    int x3 = 0, y3 = 0, x4 = 0, y4 = 0;  ///< An arc's start and end points.

    template <typename C>
    void apply(C& c) const {
        c.setPenColor(pen);
        c.setBrushColor(brush);
        c.setPenWidth(penWidth);
        c.setPenStyle(style);
        c.setPenMode(mode);
        c.setBrushStyle(brushStyle);
        switch (kind) {
            case Line: c.line(x1, y1, x2, y2); break;
            case Rectangle: c.rectangle(x1, y1, x2, y2); break;
            case Ellipse: c.ellipse(x1, y1, x2, y2); break;
            case Fill: c.floodFill(x1, y1, pen); break;
            case Arc: c.arc(x1, y1, x2, y2, x3, y3, x4, y4); break;
        }
    }
    std::string describe() const {
        static const char* names[] = {"line", "rectangle", "ellipse", "fill", "arc"};
        return std::string(names[kind]) + " " + std::to_string(x1) + "," + std::to_string(y1) +
               " " + std::to_string(x2) + "," + std::to_string(y2) +
               (kind == Arc ? " from " + std::to_string(x3) + "," + std::to_string(y3) + " to " +
                                  std::to_string(x4) + "," + std::to_string(y4)
                            : std::string()) +
               " width " +
               std::to_string(penWidth) + (mode == PenMode::Not ? " not" : "") +
               (pen == brush ? " one colour" : "") +
               (brushStyle == BrushStyle::Clear ? " clear brush" : "");
    }
};

/// Where the canvas lies over its 200 x 150 image.
struct Placement {
    const char* name;
    QPoint offset;
    QSize size;
};
const Placement kPlacements[] = {
    {"whole image", QPoint(0, 0), QSize(200, 150)},
    {"inside the image", QPoint(13, 7), QSize(150, 100)},
    {"full width, lower rows", QPoint(0, 20), QSize(200, 100)},
    {"past the image", QPoint(-30, -20), QSize(400, 300)},
};

/// Applies the operations to the reference and to two canvases, one taking its AVX2 code where
/// the processor has it and one its SSE2 and plain code alone, and expects the same image of
/// all three after each.
void expectSameDrawing(const std::vector<Operation>& ops, const Placement& place) {
    QImage theirs = noiseImage(200, 150, 99);
    // A few solid areas, so that fills have room and boxes meet uniform rows.
    for (int y = 30; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) theirs.setPixel(x, y, 0xFFFFFFFFu);
    }
    QImage withAvx2 = theirs.copy();
    QImage withoutAvx2 = theirs.copy();
    ReferenceCanvas reference(theirs, place.offset, place.size);
    Canvas fast(withAvx2, place.offset, place.size);
    Canvas plain(withoutAvx2, place.offset, place.size);
    struct Restore {
        ~Restore() { SetCanvasAvx2Allowed(true); }
    } restore;
    for (size_t i = 0; i < ops.size(); ++i) {
        ops[i].apply(reference);
        SetCanvasAvx2Allowed(true);
        ops[i].apply(fast);
        SetCanvasAvx2Allowed(false);
        ops[i].apply(plain);
        for (const auto& [code, ours] : {std::pair{"AVX2 where the processor has it", &withAvx2},
                                         std::pair{"SSE2 and plain code", &withoutAvx2}}) {
            if (*ours == theirs) continue;
            const canvastest::PixelSet diff = canvastest::difference(*ours, theirs);
            ADD_FAILURE() << place.name << ", " << code << ": operation " << i << " ("
                          << ops[i].describe() << ") differs at " << diff.size()
                          << " pixels, first at " << diff.begin()->first << ","
                          << diff.begin()->second;
            return;
        }
    }
}

Operation randomOperation(Numbers& n) {
    Operation op{};
    op.kind = Operation::Kind(n.in(0, 3));
    // Mostly near the canvas, sometimes far off it on one side or both.
    auto coordinate = [&](int size) {
        switch (n.in(0, 9)) {
            case 0: return n.in(-2000000000, 2000000000);
            case 1: return n.in(-600, size + 600);
            default: return n.in(-40, size + 40);
        }
    };
    op.x1 = coordinate(200), op.y1 = coordinate(150);
    op.x2 = coordinate(200), op.y2 = coordinate(150);
    if (n.in(0, 4) == 0) op.x2 = op.x1;                       // vertical
    if (n.in(0, 4) == 0) op.y2 = op.y1;                       // horizontal
    if (n.in(0, 6) == 0) op.y2 = int(std::clamp<int64_t>(int64_t(op.y1) + op.x2 - op.x1,
                                                       -2000000000, 2000000000));  // diagonal
    if (op.kind == Operation::Fill) op.x1 = n.in(-2, 201), op.y1 = n.in(-2, 151);
    op.penWidth = n.pick({0, 1, 1, 2, 3, 4, 5, 8, 15, 16, 33, 80});
    op.pen = n.pick({kRed, kBlue, kGreen});
    op.brush = n.in(0, 2) == 0 ? n.pick({kRed, kBlue, kGreen}) : op.pen;
    op.style = n.in(0, 5) == 0 ? PenStyle::Dash : PenStyle::Solid;
    op.mode = n.in(0, 4) == 0 ? PenMode::Not : PenMode::Copy;
    op.brushStyle = n.in(0, 5) == 0 ? BrushStyle::Clear : BrushStyle::Solid;
    return op;
}

TEST(CanvasMatchesReference, RandomOperationsDrawTheSamePixels) {
    for (const Placement& place : kPlacements) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(seed);
            Numbers n(seed * 7919u);
            std::vector<Operation> ops;
            for (int i = 0; i < 400; ++i) ops.push_back(randomOperation(n));
            expectSameDrawing(ops, place);
        }
    }
}

// Boxes of one colour take the whole-box path, in one run where the rows lie end to end:
// boxes over the whole canvas, wider than it, one row or column, at every placement.
TEST(CanvasMatchesReference, OneColourBoxesMatchWhateverTheirExtent) {
    std::vector<Operation> ops;
    auto box = [&](int x1, int y1, int x2, int y2, int width, Color c) {
        ops.push_back({Operation::Rectangle, x1, y1, x2, y2, width, c, c, PenStyle::Solid,
                       PenMode::Copy, BrushStyle::Solid});
    };
    box(0, 0, 200, 150, 1, kRed);
    box(-5, -5, 500, 500, 3, kBlue);
    box(0, 10, 200, 11, 1, kGreen);
    box(7, 0, 8, 150, 1, kRed);
    box(1, 1, 199, 149, 40, kGreen);
    box(150, 100, 0, 0, 2, kBlue);
    box(0, 0, 400, 300, 1, kRed);
    for (int w = 0; w < 40; ++w) box(w, 2 * w, 3 * w + 1, 2 * w + 3, 1, w % 2 ? kRed : kBlue);
    for (const Placement& place : kPlacements) expectSameDrawing(ops, place);
}

// Wide lines running just outside a corner of the clip and just inside it: the rows skipped
// for lying outside the clip's columns are exactly those that cover nothing.
TEST(CanvasMatchesReference, WideLinesPastTheCornersMatch) {
    std::vector<Operation> ops;
    for (const int width : {2, 3, 7, 15, 16, 41}) {
        for (int c = -2 * width - 3; c <= 2 * width + 3; ++c) {
            auto line = [&](int x1, int y1, int x2, int y2, Color colour) {
                ops.push_back({Operation::Line, x1, y1, x2, y2, width, colour, colour,
                               PenStyle::Solid, PenMode::Copy, BrushStyle::Solid});
            };
            line(-500, c + 500, c + 500, -500, kRed);               // x + y = c, top left
            line(700, c - 500 + 200, c - 500 + 150, 700, kBlue);  // bottom right
            line(-300, c - 300, 500, c + 500, kGreen);            // y - x = c
            line(c, -900, c + 1, 900, kRed);                       // nearly vertical, left
            line(-900, 149 + c, 900, 150 + c, kBlue);              // nearly horizontal, bottom
            line(c - 2 * width, 40, c - 2 * width, 90, kGreen);    // vertical, left edge
        }
    }
    for (const Placement& place : kPlacements) expectSameDrawing(ops, place);
}

/// Directions (dx, dy) with |(dx, dy)| whole: the band of a wide line along them has edges
/// through pixel centres in many rows.
constexpr int kWholeLengths[][2] = {{3, 4}, {5, 12}, {8, 15}, {7, 24}, {20, 21}, {9, 40}, {12, 35}};

int clampToInt(int64_t v) {
    return int(std::clamp<int64_t>(v, -2000000000, 2000000000));
}

/// Wide and one-pixel lines of every width from 1 to 100: steep, shallow, diagonal, along
/// whole-length directions, axis-parallel and of zero length; ends inside the canvas, just off
/// it, far off it on one side or both, and about 2^22 away, where the wide lines' row bounds
/// change how they are computed; in copy and "not" mode, solid and dashed.
std::vector<Operation> lineTable(uint32_t seed) {
    Numbers n(seed);
    std::vector<Operation> ops;
    auto end = [&](int size) {
        switch (n.in(0, 11)) {
            case 0: return n.in(-2000000000, 2000000000);
            case 1: return n.pick({-1, 1}) * ((1 << 22) + n.in(-3, 3));
            case 2: return n.in(-100000, 100000);
            case 3: return n.in(-600, size + 600);
            default: return n.in(-40, size + 40);
        }
    };
    for (int width = 1; width <= 100; ++width) {
        for (int k = 0; k < 36; ++k) {
            Operation op{Operation::Line, end(200), end(150), 0, 0, width, kRed, kRed,
                         PenStyle::Solid, PenMode::Copy, BrushStyle::Solid};
            const int64_t x1 = op.x1, y1 = op.y1;
            const int sx = n.pick({-1, 1}), sy = n.pick({-1, 1});
            int64_t x2 = end(200), y2 = end(150);
            switch (k % 9) {
                case 0: break;                                              // anywhere
                case 1: y2 = y1; break;                                     // horizontal
                case 2: x2 = x1; break;                                     // vertical
                case 3: x2 = x1, y2 = y1; break;                            // a dot
                case 4: y2 = y1 + sy * std::abs(x2 - x1); break;            // diagonal
                case 5: {                                                   // whole length
                    const auto& d = kWholeLengths[n.in(0, 6)];
                    const int t = n.in(1, 60);
                    const bool swap = n.in(0, 1) == 1;
                    x2 = x1 + sx * t * d[swap ? 1 : 0];
                    y2 = y1 + sy * t * d[swap ? 0 : 1];
                    break;
                }
                case 6: x2 = x1 + sx * n.in(0, 3), y2 = y1 + sy * n.in(20, 400); break;  // steep
                case 7: x2 = x1 + sx * n.in(20, 400), y2 = y1 + sy * n.in(0, 3); break;  // shallow
                case 8: x2 = x1 + sx * n.in(0, 300), y2 = y1 + sy * n.in(0, 300); break;  // short
            }
            op.x2 = clampToInt(x2), op.y2 = clampToInt(y2);
            op.pen = n.pick({kRed, kBlue, kGreen});
            op.mode = n.in(0, 3) == 0 ? PenMode::Not : PenMode::Copy;
            op.style = width == 1 && n.in(0, 3) == 0 ? PenStyle::Dash : PenStyle::Solid;
            ops.push_back(op);
        }
    }
    // Long lines across the canvas from about 2^22 away on both sides, just within and just
    // past that distance.
    for (const int far : {(1 << 22) - 1, 1 << 22, (1 << 22) + 1}) {
        for (const int width : {2, 3, 15, 16, 80}) {
            ops.push_back({Operation::Line, -far, 20, far, 130, width, kBlue, kBlue,
                           PenStyle::Solid, PenMode::Copy, BrushStyle::Solid});
            ops.push_back({Operation::Line, 60, -far, 140, far, width, kGreen, kGreen,
                           PenStyle::Solid, PenMode::Not, BrushStyle::Solid});
            ops.push_back({Operation::Line, far, -far + 3, -far, far, width, kRed, kRed,
                           PenStyle::Solid, PenMode::Copy, BrushStyle::Solid});
        }
    }
    return ops;
}

TEST(CanvasMatchesReference, LinesOfEveryWidthAndDirectionDrawTheSamePixels) {
    for (const Placement& place : kPlacements) expectSameDrawing(lineTable(4409u), place);
}

/// Ellipses and arcs: every box from 1 x 1 to 36 x 36, thin ones up to 300 long, boxes cut by
/// the canvas's edges, flat and very large ones (up to 4 * 10^9 a side), corners in either
/// order; pen widths 1 to 20, filled and not, pen and brush of one colour or two, in copy and
/// "not" mode.
std::vector<Operation> boxTable(uint32_t seed) {
    Numbers n(seed);
    std::vector<Operation> ops;
    auto add = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        Operation op{Operation::Ellipse, clampToInt(x1), clampToInt(y1), clampToInt(x2),
                     clampToInt(y2), n.in(1, 20), n.pick({kRed, kBlue, kGreen}), kRed,
                     PenStyle::Solid, PenMode::Copy, BrushStyle::Solid};
        if (n.in(0, 2) == 0) op.penWidth = n.in(1, 3);
        op.brush = n.in(0, 1) == 0 ? op.pen : n.pick({kRed, kBlue, kGreen});
        op.brushStyle = n.in(0, 2) == 0 ? BrushStyle::Clear : BrushStyle::Solid;
        op.mode = n.in(0, 3) == 0 ? PenMode::Not : PenMode::Copy;
        if (n.in(0, 1) == 0) std::swap(op.x1, op.x2);
        if (n.in(0, 1) == 0) std::swap(op.y1, op.y2);
        ops.push_back(op);
        if (n.in(0, 5) == 0) {  // the same box as an arc between two random points
            op.kind = Operation::Arc;
            op.x3 = n.in(-50, 250), op.y3 = n.in(-50, 200);
            op.x4 = n.in(-50, 250), op.y4 = n.in(-50, 200);
            ops.push_back(op);
        }
    };
    for (int w = 1; w <= 36; ++w) {
        for (int h = 1; h <= 36; ++h) {
            const int x = n.in(-10, 200 - w + 10), y = n.in(-10, 150 - h + 10);
            add(x, y, x + w, y + h);
        }
    }
    for (int k = 0; k < 300; ++k) {
        const int thin = n.in(1, 3), len = n.in(1, 300);
        const int x = n.in(-60, 230), y = n.in(-60, 180);
        if (k % 2 == 0) {
            add(x, y, x + thin, y + len);
        } else {
            add(x, y, x + len, y + thin);
        }
    }
    // Cut by the canvas's edges: about the canvas, or with the top, bottom, left or right end
    // of the ellipse crossing it.
    for (int k = 0; k < 500; ++k) {
        const int64_t rx = n.pick({n.in(1, 200), n.in(1, 5000), n.in(1, 300000)});
        const int64_t ry = n.pick({n.in(1, 200), n.in(1, 5000), n.in(1, 300000)});
        int64_t cx = n.in(-100, 300), cy = n.in(-100, 250);
        switch (k % 5) {
            case 1: cy += ry; break;
            case 2: cy -= ry; break;
            case 3: cx += rx; break;
            case 4: cx -= rx; break;
        }
        add(cx - rx, cy - ry, cx + rx + n.in(0, 1), cy + ry + n.in(0, 1));
    }
    for (int k = 0; k < 40; ++k) {  // flat and tall ones, whose extents jump near the ends
        const int64_t y = n.in(-5, 150), x = n.in(-5, 200), thick = n.in(2, 12);
        const int64_t span = n.pick({1000, 100000, 50000000});
        if (k % 2 == 0) {
            add(x - span, y, x + span, y + thick);
        } else {
            add(x, y - span, x + thick, y + span);
        }
    }
    // Sides about 2^14 and 2^30, where the row extents are stepped in 64 bits, in 128 bits, or
    // found afresh in each row.
    constexpr int64_t kSide14 = int64_t(1) << 14, kSide30 = int64_t(1) << 30;
    for (const int64_t side : {kSide14 - 1, kSide14, kSide14 + 1, kSide30 - 1, kSide30,
                               kSide30 + 1, int64_t(4000000000)}) {
        for (int k = 0; k < 6; ++k) {  // a very large box whose edge or middle crosses the canvas
            const int64_t top = n.pick<int64_t>({-side / 2 + n.in(0, 150), 20 - side + n.in(0, 130),
                                                 int64_t(n.in(-5, 140))});
            const int64_t left =
                n.pick<int64_t>({-side / 2 + n.in(0, 200), int64_t(n.in(-5, 190))});
            add(left, top, left + side, top + n.pick<int64_t>({side, n.in(3, 300)}));
            add(left, top, left + n.pick<int64_t>({side, n.in(3, 300)}), top + side);
        }
    }
    return ops;
}

TEST(CanvasMatchesReference, EllipsesAndArcsOfEverySizeDrawTheSamePixels) {
    for (const Placement& place : kPlacements) expectSameDrawing(boxTable(7207u), place);
}

/// The 4-connected pixels from (x, y) of any colour but `stop`, in canvas coordinates of a
/// canvas over the whole image.
canvastest::PixelSet component(const QImage& image, int x, int y, QRgb stop) {
    canvastest::PixelSet set;
    auto open = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
               canvastest::rgbAt(image, px, py) != stop;
    };
    if (!open(x, y)) return set;
    std::deque<canvastest::Pixel> queue{{x, y}};
    set.insert({x, y});
    while (!queue.empty()) {
        const auto [px, py] = queue.front();
        queue.pop_front();
        for (const canvastest::Pixel& q : {canvastest::Pixel{px + 1, py}, {px - 1, py},
                                           {px, py + 1}, {px, py - 1}}) {
            if (open(q.first, q.second) && set.insert(q).second) queue.push_back(q);
        }
    }
    return set;
}

// A labelled fill paints what the plain fill paints and labels exactly the pixels it painted;
// a later fill with another label relabels what it paints; clearing forgets every label.
TEST(CanvasLabelledFill, PaintsAsThePlainFillAndLabelsWhatItPainted) {
    QImage ours(120, 90, QImage::Format_RGB32);
    ours.fill(0xFFFFFFFFu);
    {
        Canvas setup(ours, QPoint(0, 0), ours.size());
        setup.setPenColor(kRed);
        setup.setBrushColor(kRed);
        setup.line(0, 45, 119, 45);       // splits the image in two
        setup.setBrushStyle(BrushStyle::Clear);
        setup.rectangle(10, 5, 50, 30);   // a box in the top half
        setup.setBrushColor(kBlue);
        setup.setBrushStyle(BrushStyle::Solid);
        setup.ellipse(70, 50, 100, 80);   // a red ring around blue, which fills pass through
    }
    QImage theirs = ours.copy();
    Canvas canvas(ours, QPoint(0, 0), ours.size());
    ReferenceCanvas reference(theirs, QPoint(0, 0), theirs.size());
    const QRgb stop = ResolveColor(kRed) & 0x00FFFFFFu;
    struct Step {
        QPoint seed;
        uint16_t label;
    };
    std::vector<std::vector<uint16_t>> expected(90, std::vector<uint16_t>(120, 0));
    for (const Step& step : {Step{{2, 2}, 1}, Step{{20, 20}, 2}, Step{{60, 60}, 3},
                             Step{{20, 20}, 4}, Step{{85, 65}, 5}}) {
        const canvastest::PixelSet area = component(ours, step.seed.x(), step.seed.y(), stop);
        ASSERT_FALSE(area.empty());
        for (const auto& [x, y] : area) expected[size_t(y)][size_t(x)] = step.label;
        canvas.setBrushColor(kGreen);
        reference.setBrushColor(kGreen);
        canvas.floodFill(step.seed.x(), step.seed.y(), kRed, step.label);
        reference.floodFill(step.seed.x(), step.seed.y(), kRed);
        ASSERT_EQ(ours, theirs) << "label " << step.label;
        for (int y = 0; y < 90; ++y) {
            for (int x = 0; x < 120; ++x) {
                ASSERT_EQ(canvas.fillLabel(x, y), expected[size_t(y)][size_t(x)])
                    << "label " << step.label << " at " << x << "," << y;
            }
        }
    }
    // A fill with the label its area already carries takes the area as painted: nothing
    // changes, even in another colour.
    canvas.setBrushColor(kBlue);
    canvas.floodFill(85, 65, kRed, 5);
    EXPECT_EQ(ours, theirs);
    EXPECT_EQ(canvas.fillLabel(85, 65), 5);
    EXPECT_EQ(canvas.fillLabel(60, 60), 3);
    EXPECT_EQ(canvas.fillLabel(-1, 0), 0);
    EXPECT_EQ(canvas.fillLabel(120, 0), 0);
    canvas.clearFillLabels();
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 120; ++x) ASSERT_EQ(canvas.fillLabel(x, y), 0) << x << "," << y;
    }
    // Painting in the border colour, a labelled fill is the plain one and labels nothing.
    canvas.setBrushColor(kRed);
    reference.setBrushColor(kRed);
    canvas.floodFill(2, 2, kRed, 7);
    reference.floodFill(2, 2, kRed);
    EXPECT_EQ(ours, theirs);
    EXPECT_EQ(canvas.fillLabel(2, 2), 0);
}

// Clearing forgets the labels of every pass before, over many passes: a label used in an
// earlier pass never makes a fill take its area as painted, and a label too high to note makes
// a plain fill.
TEST(CanvasLabelledFill, EveryPassStartsWithNoLabels) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    Canvas canvas(image, QPoint(0, 0), image.size());
    canvas.setPenColor(kRed);
    canvas.setBrushColor(kRed);
    canvas.line(20, -1, 20, 31);  // two areas: x < 20 and x > 20
    const QRgb red = ResolveColor(kRed) & 0x00FFFFFFu;
    auto expectArea = [&](int x0, int x1, Color colour, uint16_t label, int pass) {
        for (int y = 0; y < 30; ++y) {
            for (int x = x0; x < x1; ++x) {
                ASSERT_EQ(canvastest::rgbAt(image, x, y), ResolveColor(colour) & 0x00FFFFFFu)
                    << "pass " << pass << " at " << x << "," << y;
                ASSERT_EQ(canvas.fillLabel(x, y), label) << "pass " << pass << " at " << x << "," << y;
            }
        }
    };
    for (int pass = 0; pass < 200; ++pass) {
        const Color colour = pass % 2 == 0 ? kGreen : kBlue;
        const uint16_t left = uint16_t(1 + (pass * 37) % Canvas::kMaxFillLabel);
        canvas.setBrushColor(colour);
        canvas.floodFill(5, 5, kRed, left);
        canvas.floodFill(30, 5, kRed, Canvas::kMaxFillLabel);
        expectArea(0, 20, colour, left, pass);
        expectArea(21, 40, colour, Canvas::kMaxFillLabel, pass);
        for (int y = 0; y < 30; ++y) ASSERT_EQ(canvastest::rgbAt(image, 20, y), red);
        canvas.clearFillLabels();
        expectArea(0, 20, colour, 0, pass);
        expectArea(21, 40, colour, 0, pass);
    }
    canvas.setBrushColor(kGreen);
    canvas.floodFill(5, 5, kRed, uint16_t(Canvas::kMaxFillLabel + 1));
    expectArea(0, 20, kGreen, 0, 200);
}

// Drawing over a labelled pixel takes its label; labelPixel gives it back, keeping the colour,
// and a fill with that label then takes the pixel as painted. A canvas that ends without
// clearing leaves every pixel's alpha byte as it was.
TEST(CanvasLabelledFill, DrawingTakesAPixelsLabelAndLabelPixelGivesItBack) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    const QRgb blue = ResolveColor(kBlue) & 0x00FFFFFFu;
    {
        Canvas canvas(image, QPoint(0, 0), image.size());
        canvas.setPenColor(kRed);
        canvas.setBrushColor(kRed);
        canvas.line(20, -1, 20, 31);
        canvas.setBrushColor(kGreen);
        canvas.floodFill(5, 5, kRed, 3);
        canvas.setPixel(6, 6, kBlue);
        EXPECT_EQ(canvas.fillLabel(6, 6), 0);
        EXPECT_EQ(canvas.fillLabel(7, 6), 3);
        canvas.labelPixel(6, 6, 3);
        EXPECT_EQ(canvas.fillLabel(6, 6), 3);
        EXPECT_EQ(canvastest::rgbAt(image, 6, 6), blue);
        canvas.setBrushColor(kBlue);
        canvas.floodFill(10, 10, kRed, 3);  // the area is label 3's already
        EXPECT_EQ(canvastest::rgbAt(image, 10, 10), ResolveColor(kGreen) & 0x00FFFFFFu);
        for (const uint16_t label : {uint16_t(0), uint16_t(Canvas::kMaxFillLabel + 1)}) {
            canvas.labelPixel(25, 5, label);
            EXPECT_EQ(canvas.fillLabel(25, 5), 0);
        }
        canvas.labelPixel(-1, 5, 3);
        canvas.labelPixel(40, 5, 3);
        canvas.setBrushColor(kBlue);
        canvas.floodFill(25, 5, kRed, 4);
        EXPECT_EQ(canvas.fillLabel(25, 5), 4);
    }
    for (int y = 0; y < 30; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < 40; ++x) ASSERT_EQ(row[x] >> 24, 0xFFu) << x << "," << y;
    }
}

// Clearing the labels gives the labelled pixels their 0xFF alpha and leaves every other alpha
// byte as it was, 0 included (a picture's memory before anything is drawn on it), also inside
// the box the labelled pixels span, at any width.
TEST(CanvasLabelledFill, ClearingChangesOnlyTheLabelledPixelsAlpha) {
    for (const int width : {3, 4, 5, 6, 17, 64}) {
        SCOPED_TRACE(width);
        // Open (black, alpha 0): rows 0 and 8 and column 0, which the flood takes. A pocket
        // walled off by red (column 1, rows 1 and 7): white but for row 4, left at alpha 0.
        std::vector<QRgb> pixels(size_t(width) * 9, 0u);
        const auto at = [&](int x, int y) -> QRgb& { return pixels[size_t(y * width + x)]; };
        for (int y = 1; y < 8; ++y) {
            for (int x = 1; x < width; ++x) {
                const bool wall = x == 1 || y == 1 || y == 7;
                at(x, y) = wall ? ResolveColor(kRed) : (y == 4 ? 0u : 0xFFFFFFFFu);
            }
        }
        const std::vector<QRgb> before = pixels;
        {
            QImage image(reinterpret_cast<uchar*>(pixels.data()), width, 9, width * 4,
                         QImage::Format_RGB32);
            Canvas canvas(image, QPoint(0, 0), image.size());
            canvas.setBrushColor(kGreen);
            canvas.floodFill(0, 0, kRed, 9);
            canvas.clearFillLabels();
        }
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool painted = y == 0 || y == 8 || x == 0;
                ASSERT_EQ(at(x, y), painted ? ResolveColor(kGreen) : before[size_t(y * width + x)])
                    << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace veltrona
