// SPDX-License-Identifier: GPL-3.0-or-later
// The one walk over the board: every object of the kinds a writer takes, once, in the order
// the work space and the print picture draw them, with the shape of each component.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentLibrary.h"
#include "core/components/ShapeDrawingTestSupport.h"
#include "core/support/KindText.h"
#include "geometry/BoardWalk.h"
#include "geometry/PrintGeometry.h"
#include "platform/Canvas.h"

namespace veltrona {
namespace {

using testing::kindText;
using testing::libraryFile;
using testing::readLibrary;
using testing::ShapeRecords;

/// "PIN": one pad; "BOX": two pads and a rectangle.
QByteArray walkLibrary() {
    // The shapes differ in pad and rectangle counts (1 and 0 against 2 and 1), so a recorded
    // component line shows which shape was looked up for it.
    ShapeRecords pin;
    pin.pad(0, 0, 3);
    ShapeRecords box;
    box.pad(0, 0, 4).pad(20, 0, 4).rectangle(-6, -6, 26, 6);
    return libraryFile({{"PIN", pin}, {"BOX", box}});
}

/// Each kind with distinct positions, and an entry above every count that must not be seen.
BoardModel smallBoard() {
    // The tables are used from entry 1. Each one gets a 99 at count + 1, for example texts[3] with
    // textCount 2, so a loop that runs one entry too far shows up as a call ending in 99.
    BoardModel b;
    b.texts[1].x = 11;
    b.texts[2].x = 12;
    b.texts[3].x = 99;
    b.textCount = 2;
    b.tracks[1].x1 = 21;
    b.tracks[2].x1 = 22;
    b.tracks[3].x1 = 23;
    b.tracks[4].x1 = 99;
    b.trackCount = 3;
    b.pads[1].x = 31;
    b.pads[2].x = 99;
    b.padCount = 1;
    b.vias[1].x = 41;
    b.vias[2].x = 42;
    b.vias[3].x = 99;
    b.viaCount = 2;
    b.fills[1].x = 51;
    b.fills[2].x = 99;
    b.fillCount = 1;
    b.comps[1].x = 61;
    b.comps[1].name = "BOX";
    b.comps[2].x = 62;
    // walkLibrary() has no shape of this name. The walk must still hand the component out, with an
    // empty shape, which is recorded as "component 2 62 pads 0 rects 0".
    b.comps[2].name = "NONE";
    b.comps[3].x = 63;
    b.comps[3].name = "PIN";
    b.comps[4].x = 99;
    // This name does exist in the library, so the entry above the count cannot be left out merely
    // because its shape is unknown. Only compCount keeps it from being visited.
    b.comps[4].name = "PIN";
    b.compCount = 3;
    return b;
}

/// Writes down every call as "kind index x" (components with their shape's pad count).
class RecordingWriter final : public BoardWriter {
public:
    explicit RecordingWriter(std::vector<ObjectKind> kinds = {ObjectKind::Text, ObjectKind::Track,
                                                              ObjectKind::Pad, ObjectKind::Via,
                                                              ObjectKind::Fill,
                                                              ObjectKind::Component})
        : kinds_(std::move(kinds)) {}

    std::vector<std::string> calls;

    bool visits(ObjectKind kind) const override {
        // The list is only searched for membership, so its order has no influence on the order of
        // the calls. A test can pass Via before Text and still expect the texts first.
        return std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end();
    }
    void beginKind(ObjectKind kind) override {
        calls.push_back(std::string("begin ") + kindText(kind));
    }
    void text(int i, const BoardText& t) override { add("text", i, t.x); }
    void track(int i, const TrackSegment& t) override { add("track", i, t.x1); }
    void pad(int i, const BoardPad& p) override { add("pad", i, p.x); }
    void via(int i, const BoardVia& v) override { add("via", i, v.x); }
    void fill(int i, const FillSeed& f) override { add("fill", i, f.x); }
    void component(int i, const BoardComponent& c, const CompShape& shape) override {
        // add() has to run first: it appends the entry that calls.back() then extends with the two
        // counts. In the other order the counts would land on the previous call's text.
        add("component", i, c.x);
        calls.back() += " pads " + std::to_string(shape.pads.count) + " rects " +
                        std::to_string(shape.rectangles.count);
    }
    void finish() override { calls.push_back("finish"); }

private:
    void add(const char* kind, int i, int x) {
        calls.push_back(std::string(kind) + " " + std::to_string(i) + " " + std::to_string(x));
    }
    std::vector<ObjectKind> kinds_;
};

TEST(BoardWalk, VisitsEveryObjectOnceInTheDrawingOrderWithItsShape) {
    auto library = std::make_unique<ComponentLibrary>();
    readLibrary(*library, walkLibrary());
    // A marker value. Reading a shape through the library's own position would move it, so finding
    // 5 again after the walk shows that the lookups left the position alone.
    library->readPos = 5;
    ComponentShapes shapes(*library);
    const BoardModel board = smallBoard();
    RecordingWriter writer;
    VisitBoard(board, shapes, writer);
    const std::vector<std::string> expected = {"begin text",
                                               "text 1 11",
                                               "text 2 12",
                                               "begin track",
                                               "track 1 21",
                                               "track 2 22",
                                               "track 3 23",
                                               "begin pad",
                                               "pad 1 31",
                                               "begin via",
                                               "via 1 41",
                                               "via 2 42",
                                               "begin fill",
                                               "fill 1 51",
                                               "begin component",
                                               "component 1 61 pads 2 rects 1",
                                               "component 2 62 pads 0 rects 0",
                                               "component 3 63 pads 1 rects 0",
                                               "finish"};
    EXPECT_EQ(writer.calls, expected);
    EXPECT_EQ(library->readPos, 5) << "the shapes are looked up, not read";
}

TEST(BoardWalk, KindsAWriterLeavesOutAreSkippedWholeAndNoShapeIsLoaded) {
    struct Case {
        std::vector<ObjectKind> kinds;
        std::vector<std::string> expected;
    };
    // The kind lists with two entries are given against the drawing order, so the expected calls
    // prove that the walk sets the order and the writer only filters. A kind left out gets no
    // beginKind() either, and an empty list still ends with "finish".
    const Case cases[] = {
        {{}, {"finish"}},
        {{ObjectKind::Via, ObjectKind::Text},
         {"begin text", "text 1 11", "text 2 12", "begin via", "via 1 41", "via 2 42", "finish"}},
        {{ObjectKind::Fill, ObjectKind::Pad},
         {"begin pad", "pad 1 31", "begin fill", "fill 1 51", "finish"}},
        {{ObjectKind::Component},
         {"begin component", "component 1 61 pads 2 rects 1", "component 2 62 pads 0 rects 0",
          "component 3 63 pads 1 rects 0", "finish"}},
    };
    const BoardModel board = smallBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.size());
        auto library = std::make_unique<ComponentLibrary>();
        readLibrary(*library, walkLibrary());
        ComponentShapes shapes(*library);
        RecordingWriter writer(c.kinds);
        VisitBoard(board, shapes, writer);
        EXPECT_EQ(writer.calls, c.expected);
    }
}

TEST(BoardWalk, ACopiedLibraryIsOnlyReadAndAnEmptyBoardStillFinishes) {
    auto library = std::make_unique<ComponentLibrary>();
    readLibrary(*library, walkLibrary());
    library->readPos = 5;
    // Passing a const reference makes ComponentShapes work from a library it may not change,
    // unlike the first test, which passes the modifiable object.
    const ComponentLibrary& readOnly = *library;
    ComponentShapes shapes(readOnly);
    RecordingWriter writer({ObjectKind::Component});
    VisitBoard(smallBoard(), shapes, writer);
    // One "begin component", three components and "finish" make 5 calls.
    EXPECT_EQ(writer.calls.size(), 5u);
    EXPECT_EQ(library->readPos, 5);

    // Takes the default list of six kinds. With the counts of a fresh BoardModel at zero, each
    // kind is still announced by beginKind() although no object follows.
    RecordingWriter empty;
    VisitBoard(BoardModel{}, shapes, empty);
    const std::vector<std::string> expected = {"begin text", "begin track", "begin pad",
                                               "begin via",  "begin fill",  "begin component",
                                               "finish"};
    EXPECT_EQ(empty.calls, expected);
}

TEST(BoardWalk, WithoutShapesNoComponentIsHandedOut) {
    RecordingWriter writer({ObjectKind::Pad, ObjectKind::Component});
    // The overload without shapes has nothing to pass to component(), so the three components are
    // dropped while their kind is still begun. Pads need no shape and arrive as usual.
    VisitBoard(smallBoard(), writer);
    const std::vector<std::string> expected = {"begin pad", "pad 1 31", "begin component",
                                               "finish"};
    EXPECT_EQ(writer.calls, expected);
}

TEST(CornerMarkGeometry, EightArmsPointIntoTheBoxFromItsCorners) {
    // Arguments are the left, top, right and bottom edges and the arm length. Arms come in pairs
    // per corner, horizontal before vertical, with the left corners first. At the bottom right the
    // ends are 300 - 40 = 260 and 200 - 40 = 160.
    const auto arms = CornerMarkStrokes<int>(10, 20, 300, 200, 40);
    const int expected[8][4] = {{10, 20, 50, 20},     {10, 20, 10, 60},    {10, 200, 50, 200},
                                {10, 200, 10, 160},   {300, 20, 260, 20},  {300, 20, 300, 60},
                                {300, 200, 260, 200}, {300, 200, 300, 160}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arms[i].x1, expected[i][0]);
        EXPECT_EQ(arms[i].y1, expected[i][1]);
        EXPECT_EQ(arms[i].x2, expected[i][2]);
        EXPECT_EQ(arms[i].y2, expected[i][3]);
    }
    // Arms 6 and 7 belong to the bottom right corner: 10.5 - 1.5 = 9.0 and 8 - 1.5 = 6.5. The
    // fractions show that the double version does not round to whole units.
    const auto half = CornerMarkStrokes<double>(2, 2, 10.5, 8, 1.5);
    EXPECT_DOUBLE_EQ(half[6].x2, 9.0);
    EXPECT_DOUBLE_EQ(half[7].y2, 6.5);
}

TEST(CornerMarkGeometry, DrawnOnACanvasTheArmsAreFortyPixelsLongAndThePenComesBackToOne) {
    QImage image(200, 150, QImage::Format_RGB32);
    // A QImage created from a size has uninitialised pixels, so without this fill the probes that
    // expect no red would depend on leftover memory.
    image.fill(ResolveColor(kWhite));
    Canvas canvas(image, QPoint(0, 0), image.size());
    DrawCornerMarks(canvas, 10, 10, 180, 130, 3, kRed);
    const auto red = [&](int x, int y) {
        // Compares with the colour as it comes out of drawing, through drawnAs(), and not with
        // kRed itself.
        return ColorFromRgb(image.pixel(x, y)) == testing::drawnAs(kRed);
    };
    struct Probe {
        int x, y;
        bool red;
    };
    // The arms end 40 pixels from the corners: at 50 from the left and top, at 140 from the right
    // and at 90 from the bottom. Probes stay a few pixels clear of each end, such as 47 and 56
    // around 50, so the exact shape of the line end does not matter.
    const Probe probes[] = {
        // Each arm: along it near both ends, across it within and beyond the 3-pixel pen.
        {12, 10, true},   {47, 10, true},   {30, 11, true},   {30, 14, false},   {56, 10, false},
        {10, 47, true},   {10, 56, false},  {178, 130, true}, {143, 130, true},  {134, 130, false},
        {180, 93, true},  {180, 84, false}, {10, 128, true},  {10, 84, false},   {178, 10, true},
        {134, 10, false}, {180, 56, false}, {100, 10, false}, {100, 130, false}, {60, 60, false}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(red(p.x, p.y), p.red);
    }
    // The marks were drawn with a pen of 3, and whatever is drawn next on this canvas relies on
    // the width being 1 again.
    EXPECT_EQ(canvas.penWidth(), 1);
}

}  // namespace
}  // namespace veltrona
