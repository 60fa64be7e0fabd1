#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/platform/CanvasTestSupport.h"
#include "core/platform/ReferenceCanvas.h"
#include "platform/Canvas.h"

// The canvas's faster spans, boxes, wide lines and fills draw exactly the pixels of its first
// implementation, kept as ReferenceCanvas: the same operations on two copies of one image, and
// the images compared pixel for pixel after every operation.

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
    enum Kind { Line, Rectangle, Ellipse, Fill } kind;
    int x1, y1, x2, y2;
    int penWidth;
    Color pen, brush;
    PenStyle style;
    PenMode mode;
    BrushStyle brushStyle;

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
        }
    }
    std::string describe() const {
        static const char* names[] = {"line", "rectangle", "ellipse", "fill"};
        return std::string(names[kind]) + " " + std::to_string(x1) + "," + std::to_string(y1) +
               " " + std::to_string(x2) + "," + std::to_string(y2) + " width " +
               std::to_string(penWidth) + (mode == PenMode::Not ? " not" : "") +
               (pen == brush ? " one colour" : "");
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

/// Applies the operations to both and expects the same image after each.
void expectSameDrawing(const std::vector<Operation>& ops, const Placement& place) {
    QImage ours = noiseImage(200, 150, 99);
    // A few solid areas, so that fills have room and boxes meet uniform rows.
    for (int y = 30; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) ours.setPixel(x, y, 0xFFFFFFFFu);
    }
    QImage theirs = ours.copy();
    Canvas canvas(ours, place.offset, place.size);
    ReferenceCanvas reference(theirs, place.offset, place.size);
    for (size_t i = 0; i < ops.size(); ++i) {
        ops[i].apply(canvas);
        ops[i].apply(reference);
        if (ours != theirs) {
            const canvastest::PixelSet diff = canvastest::difference(ours, theirs);
            ADD_FAILURE() << place.name << ": operation " << i << " (" << ops[i].describe()
                          << ") differs at " << diff.size() << " pixels, first at "
                          << diff.begin()->first << "," << diff.begin()->second;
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

}  // namespace
}  // namespace veltrona
