// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFont>
#include <functional>

#include "components/ShapeDrawing.h"
#include "core/components/ShapeDrawingTestSupport.h"
#include "core/workspace/BoardChangeText.h"
#include "editing/Placing.h"
#include "editing/PointerTool.h"
#include "editing/TextFontChoice.h"
#include "workspace/BoardChange.h"
#include "workspace/Renderer.h"

namespace veltrona {
namespace {

using testing::drawnAs;
using testing::makeDrawingState;

/// The pointer at a work-space pixel, with its board position as a move computes it.
void pointAt(EditorState& state, int16_t px, int16_t py) {
    // The conversion uses the view as it is at this moment, so a test that changes the zoom or
    // origin must do so before calling this. The pixel and board positions are set together so
    // that they describe the same spot; the track anchor is left alone.
    state.editing.pointer.pointerPixel = {px, py};
    state.editing.pointer.pointerBoard = {PixelToBoardX(state.view, px), PixelToBoardY(state.view, py)};
}

/// Draws what a placing routine reported on the editor's work space, as the pointer tool's
/// host does; whether anything was placed.
bool drawPlaced(EditorState& state, const std::optional<EntryChange>& placed) {
    // An empty optional means the routine placed nothing, so nothing is drawn and the result is
    // false. Tests can therefore check the placement and the picture with one call.
    if (placed) DrawBoardChange(state.workSpaceDrawing(), BoardChange::of(*placed));
    return placed.has_value();
}

// Builds a fresh state whose work space is already cleared at the given zoom, where -1 stands for
// half size. Two states built with the same zoom start from the same picture, so any difference
// between them comes from what a test draws afterwards.
std::unique_ptr<EditorState> stateAtZoom(int16_t zoom) {
    auto state = makeDrawingState();
    state->view.zoom = zoom;
    state->view.originX = zoom < 0 ? -80 : -zoom * 160;  // one scroll position in
    state->view.originY = 0;
    // The library gets a single shape of two pads and a rectangle, which gives the component case
    // something to draw.
    testing::readLibrary(
        state->components.library, testing::libraryFile(
                            {{"DIP 8", testing::ShapeRecords().pad(0, 0, 5).pad(30, 0, 5).rectangle(
                                           -10, -10, 40, 10)}}));
    // Clearing comes after the view is set, so the background is the one that belongs to this zoom
    // and origin.
    ClearWorkSpace(state->workSpaceDrawing());
    return state;
}

// The entry a placement reports is drawn exactly as the full redraw draws the stored record,
// at every zoom: the halved sizes at half size, the scaled ones otherwise. The new record
// starts unselected.
struct KindCase {
    const char* name;
    ObjectKind kind;
    // The routines take different arguments (a component also needs the component state), so each
    // is wrapped to take the whole editor state.
    std::function<std::optional<EntryChange>(EditorState&)> place;
    std::function<void(EditorState&)> drawStored;  // the last entry as the full pass draws it
};

// The parameter is the zoom, and every kind of object is run at each one.
class PlacementDrawsAsTheFullRedraw : public ::testing::TestWithParam<int16_t> {};

// Each kind is placed and drawn in one state, then its stored record is drawn in a second, and the
// two pictures are compared. This catches a placement that draws from something other than what it
// stored.
TEST_P(PlacementDrawsAsTheFullRedraw, ForEveryKind) {
    const int16_t zoom = GetParam();
    const KindCase cases[] = {
        {"pad", ObjectKind::Pad, [](EditorState& s) { return PlacePad(s.document.board, s.editing); }, [](EditorState& s) { DrawPadEntry(s.workSpaceDrawing(), s.document.board.padCount, false); }},
        {"via", ObjectKind::Via, [](EditorState& s) { return PlaceVia(s.document.board, s.editing); }, [](EditorState& s) { DrawViaEntry(s.workSpaceDrawing(), s.document.board.viaCount, false); }},
        {"fill", ObjectKind::Fill, [](EditorState& s) { return PlaceFill(s.document.board, s.editing); }, [](EditorState& s) { DrawFillEntry(s.workSpaceDrawing(), s.document.board.fillCount, false); }},
        {"text", ObjectKind::Text, [](EditorState& s) { return PlaceText(s.document.board, s.editing); }, [](EditorState& s) { DrawTextEntry(s.workSpaceDrawing(), s.document.board.textCount, false); }},
        {"track",
         ObjectKind::Track,
         [](EditorState& s) {
             // The chain's anchor is a board point; pixel (42, 30), snapped, as every anchor is.
             s.editing.pointer.anchorBoard = {PixelToBoardX(s.view, 42), PixelToBoardY(s.view, 30)};
             // The segment runs from this anchor to the pointer's board position. The anchor has
             // to be set first because pointAt only moves the pointer end.
             return AddTrackSegment(s.document.board, s.editing);
         },
         [](EditorState& s) { DrawTrackEntry(s.workSpaceDrawing(), s.document.board.trackCount, false); }},
        {"component",
         ObjectKind::Component,
         [](EditorState& s) {
             // Only the component: the press draws the ghost again itself.
             return PlaceComponent(s.document.board, s.editing, s.components);
         },
         [](EditorState& s) {
             DrawComponentEntry(s.workSpaceDrawing(), s.document.board.compCount, false);
         }},
    };
    // Both states are built anew for each kind, so no record or pixel from an earlier kind can
    // affect the comparison.
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto placed = stateAtZoom(zoom);
        // The sizes differ from the 5 that pads and tracks otherwise get, and they are odd so that
        // halving has to round: at zoom -1 a radius of 7 is drawn as 7 div 2 = 3.
        placed->editing.tools.padRadius = 7;
        placed->editing.tools.trackWidth = 3;
        pointAt(*placed, 120, 90);
        // The entry the new record takes still carries the flag of one deleted while selected.
        const int slot = placed->document.board.count(c.kind) + 1;
        // Entries are numbered from 1, so the next free one is count + 1. Raising its flag
        // beforehand proves that placing lowers it; on an entry never used before, the check at
        // the end would pass even if placing left the flag alone.
        placed->document.board.isSelected(c.kind, slot) = true;
        ASSERT_TRUE(drawPlaced(*placed, c.place(*placed)));
        // The stored entry is looked up through the count, so the comparison below means nothing
        // unless the count has moved to this slot.
        ASSERT_EQ(placed->document.board.count(c.kind), slot);

        auto redrawn = stateAtZoom(zoom);
        // Only the board is copied. The second state keeps its own tool sizes, so the pictures can
        // match only if the radius or width was stored in the record.
        redrawn->document.board = placed->document.board;
        c.drawStored(*redrawn);
        // The whole image is compared, so a stray pixel outside the new object fails as well.
        EXPECT_TRUE(placed->surface.image == redrawn->surface.image);
        EXPECT_FALSE(placed->document.board.isSelected(c.kind, slot));
    }
}

// Covers half size, full size and an enlarged view.
INSTANTIATE_TEST_SUITE_P(Zooms, PlacementDrawsAsTheFullRedraw, ::testing::Values(-1, 1, 3));

TEST(Placing, HalfSizePadIsDrawnWithTheHalvedRadius) {
    auto state = stateAtZoom(-1);
    // With the origin at 0, pixel 50 at half size is board position 50 * 2 = 100, which is the x
    // expected below.
    state->view.originX = 0;
    pointAt(*state, 50, 50);
    ASSERT_TRUE(drawPlaced(*state, PlacePad(state->document.board, state->editing)));
    EXPECT_EQ(state->document.board.pads[1].x, 100);
    EXPECT_EQ(state->document.board.pads[1].radius, 5);  // stored whole
    const Color pad = drawnAs(state->settings.colors.padColor);
    const Color board = drawnAs(state->settings.colors.boardColor);
    // Radius 5 div 2 = 2: the box from 48 to 52 less its right and bottom edge.
    EXPECT_EQ(state->surface.workSpace.pixel(48, 50), pad);
    // Column 51 is the last one painted, so the pad covers the four columns 48 to 51.
    EXPECT_EQ(state->surface.workSpace.pixel(51, 50), pad);
    // Columns 52 and 47 and row 53 lie just outside the halved pad. A pad drawn with the full
    // radius of 5 would cover all three points.
    EXPECT_EQ(state->surface.workSpace.pixel(52, 50), board);
    EXPECT_EQ(state->surface.workSpace.pixel(47, 50), board);
    EXPECT_EQ(state->surface.workSpace.pixel(50, 53), board);
}

TEST(Placing, RecordsTakeTheToolParametersAndThePointersBoardPosition) {
    auto state = stateAtZoom(2);
    state->view.originX = 0;
    pointAt(*state, 200, 100);  // board (100, 50)
    // The routines are called without drawPlaced because only the stored records matter here. The
    // pad, via, text and track sizes are left at their starting values, which the expectations
    // below spell out.
    ASSERT_TRUE(PlacePad(state->document.board, state->editing));
    ASSERT_TRUE(PlaceVia(state->document.board, state->editing));
    ASSERT_TRUE(PlaceText(state->document.board, state->editing));
    state->editing.pointer.anchorBoard = {20, 30};  // pixel (40, 60) at zoom 2
    ASSERT_TRUE(AddTrackSegment(state->document.board, state->editing));
    // The orientation is set just before the component is placed, since it is read from the
    // current component at that moment.
    state->components.current.orientation = {-1, 1, true};
    ASSERT_TRUE(PlaceComponent(state->document.board, state->editing, state->components));

    const BoardModel& b = state->document.board;
    EXPECT_EQ((std::array{b.pads[1].x, b.pads[1].y}), (std::array<int16_t, 2>{100, 50}));
    EXPECT_EQ(b.pads[1].radius, 5);
    EXPECT_EQ(b.vias[1].radius, 10);
    EXPECT_EQ(b.vias[1].holeRadius, 5);
    EXPECT_EQ(b.texts[1].text.view(), "Text");
    EXPECT_EQ(b.texts[1].fontName.view(), "System");
    EXPECT_EQ(b.texts[1].fontSize, 10);
    EXPECT_EQ(b.texts[1].fontStyle, 0);
    // The anchor becomes the first end of the track and the pointer position the second.
    EXPECT_EQ((std::array{b.tracks[1].x1, b.tracks[1].y1, b.tracks[1].x2, b.tracks[1].y2}),
              (std::array<int16_t, 4>{20, 30, 100, 50}));
    EXPECT_EQ(b.tracks[1].width, 5);
    EXPECT_EQ(b.comps[1].name.view(), "DIP 8");
    EXPECT_EQ(b.comps[1].orientation(), (ShapeOrientation{-1, 1, true}));
}

TEST(Placing, AFullTableTakesNothingAndNothingIsDrawn) {
    for (ObjectKind kind : kBlockOrder) {
        SCOPED_TRACE(TableFullMessage(kind).toStdString());
        auto state = stateAtZoom(1);
        // Raising the count alone is enough to make the table full, so no records need to be
        // filled in.
        state->document.board.count(kind) = static_cast<int16_t>(CapacityOf(kind));
        pointAt(*state, 120, 90);
        state->editing.pointer.anchorBoard = {40, 30};
        // A separate copy of the pixels, so that anything drawn later on the surface cannot appear
        // in it too.
        const QImage before = state->surface.image.copy();
        // Starts as true so that a kind the switch does not handle fails the check below instead
        // of passing unnoticed.
        bool placed = true;
        switch (kind) {
            case ObjectKind::Text:
                placed = drawPlaced(*state, PlaceText(state->document.board, state->editing));
                break;
            case ObjectKind::Component:
                placed = drawPlaced(*state, PlaceComponent(state->document.board, state->editing, state->components));
                break;
            case ObjectKind::Track:
                placed = drawPlaced(*state, AddTrackSegment(state->document.board, state->editing));
                break;
            case ObjectKind::Pad:
                placed = drawPlaced(*state, PlacePad(state->document.board, state->editing));
                break;
            case ObjectKind::Via:
                placed = drawPlaced(*state, PlaceVia(state->document.board, state->editing));
                break;
            case ObjectKind::Fill:
                placed = drawPlaced(*state, PlaceFill(state->document.board, state->editing));
                break;
        }
        EXPECT_FALSE(placed);
        EXPECT_EQ(state->document.board.count(kind), CapacityOf(kind));
        EXPECT_TRUE(state->surface.image == before);
    }
    // The message names the kind and quotes its capacity.
    EXPECT_EQ(TableFullMessage(ObjectKind::Pad),
              "The board already holds the most pads it can (150).");
    EXPECT_EQ(TableFullMessage(ObjectKind::Component),
              "The board already holds the most components it can (200).");
}

// Placing changes the board alone: with no editor, surface or canvas at all, each routine
// appends its record after the entries already there, unselected, and reports that entry for
// the work space to draw; a full table reports nothing and keeps its count.
TEST(Placing, ChangesTheBoardAndReportsTheEntryWithoutAnyCanvas) {
    struct Case {
        ObjectKind kind;
        // A plain function pointer with one signature for all kinds. PlaceComponent already fits
        // it; the others are adapted by lambdas that ignore the component state. The editing and
        // component states are const, so placing may change only the board.
        std::optional<EntryChange> (*place)(BoardModel&, const EditingState&, const ComponentState&);
    };
    const Case cases[] = {
        {ObjectKind::Text, [](BoardModel& b, const EditingState& e, const ComponentState&) { return PlaceText(b, e); }},
        {ObjectKind::Component, PlaceComponent},
        {ObjectKind::Track, [](BoardModel& b, const EditingState& e, const ComponentState&) { return AddTrackSegment(b, e); }},
        {ObjectKind::Pad, [](BoardModel& b, const EditingState& e, const ComponentState&) { return PlacePad(b, e); }},
        {ObjectKind::Via, [](BoardModel& b, const EditingState& e, const ComponentState&) { return PlaceVia(b, e); }},
        {ObjectKind::Fill, [](BoardModel& b, const EditingState& e, const ComponentState&) { return PlaceFill(b, e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::kindText(c.kind));
        auto board = std::make_unique<BoardModel>();
        EditingState editing;
        // A negative and a large coordinate must come back unchanged, which shows that placing
        // neither snaps the position nor clamps it to the board.
        editing.pointer.pointerBoard = {-7, 1234};
        editing.pointer.anchorBoard = {5, 6};
        // These sizes differ from one another and from the starting values, so a mixed-up field or
        // an ignored setting shows.
        editing.tools.padRadius = 9;
        editing.tools.viaRadius = 12;
        editing.tools.viaHoleRadius = 4;
        editing.tools.trackWidth = 3;
        ComponentState components;
        components.current.name = "LED";
        components.current.orientation = {1, -1, true};
        // With three entries counted as taken, the new record must go to entry 4, whose flag is
        // raised first as if left over from a deleted object.
        board->count(c.kind) = 3;
        board->isSelected(c.kind, 4) = true;

        const std::optional<EntryChange> placed = c.place(*board, editing, components);
        ASSERT_TRUE(placed.has_value());
        // The reported change must name the kind and the new entry's number, which is what the
        // work space needs to draw it.
        EXPECT_EQ(testing::stepText(*placed), testing::kindText(c.kind) + " 4");
        EXPECT_EQ(board->count(c.kind), 4);
        EXPECT_FALSE(board->isSelected(c.kind, 4));
        switch (c.kind) {
            case ObjectKind::Text:
                EXPECT_EQ((std::array{board->texts[4].x, board->texts[4].y}), (std::array<int16_t, 2>{-7, 1234}));
                EXPECT_EQ(board->texts[4].text.view(), "Text");
                break;
            case ObjectKind::Component:
                EXPECT_EQ((std::array{board->comps[4].x, board->comps[4].y}), (std::array<int16_t, 2>{-7, 1234}));
                EXPECT_EQ(board->comps[4].name.view(), "LED");
                EXPECT_EQ(board->comps[4].orientation(), (ShapeOrientation{1, -1, true}));
                break;
            case ObjectKind::Track:
                EXPECT_EQ((std::array{board->tracks[4].x1, board->tracks[4].y1, board->tracks[4].x2,
                                      board->tracks[4].y2}),
                          (std::array<int16_t, 4>{5, 6, -7, 1234}));
                EXPECT_EQ(board->tracks[4].width, 3);
                break;
            case ObjectKind::Pad:
                EXPECT_EQ((std::array{board->pads[4].x, board->pads[4].y}), (std::array<int16_t, 2>{-7, 1234}));
                EXPECT_EQ(board->pads[4].radius, 9);
                break;
            case ObjectKind::Via:
                EXPECT_EQ((std::array{board->vias[4].x, board->vias[4].y}), (std::array<int16_t, 2>{-7, 1234}));
                EXPECT_EQ((std::array{board->vias[4].radius, board->vias[4].holeRadius}), (std::array<uint8_t, 2>{12, 4}));
                break;
            case ObjectKind::Fill:
                EXPECT_EQ((std::array{board->fills[4].x, board->fills[4].y}), (std::array<int16_t, 2>{-7, 1234}));
                break;
        }

        // The same board is then filled up by its count, and a second call must return nothing and
        // leave the count at the capacity.
        board->count(c.kind) = static_cast<int16_t>(CapacityOf(c.kind));
        EXPECT_FALSE(c.place(*board, editing, components).has_value());
        EXPECT_EQ(board->count(c.kind), CapacityOf(c.kind));
    }
}

TEST(TextFontChoice, ChosenFontsBecomeTheFontOfNewTexts) {
    struct Case {
        QFont chosen;
        int size;
        uint8_t style;
    };
    QFont boldItalic(QStringLiteral("Courier"), 12);
    boldItalic.setBold(true);
    boldItalic.setItalic(true);
    QFont lines(QStringLiteral("Courier"), 12);
    lines.setUnderline(true);
    lines.setStrikeOut(true);
    QFont huge(QStringLiteral("Courier"));
    // 300 points does not fit in one byte, so the expected size is the limit of 255, not the
    // wrapped value 44.
    huge.setPointSize(300);
    QFont pixels(QStringLiteral("Courier"));
    // A QFont sized in pixels has no point size (Qt returns -1), so the size has to be worked out:
    // 13 * 72 / 96 = 9.75, rounded to 10.
    pixels.setPixelSize(13);
    const Case cases[] = {
        {boldItalic, 12, kFontBold | kFontItalic},
        {lines, 12, kFontUnderline | kFontStrikeOut},
        {huge, 255, 0},   // kept within the record's size byte
        {pixels, 10, 0},  // 13 pixels at 96 pixels per inch
    };
    for (const Case& c : cases) {
        const TextFont font = TextFontFromChoice(c.chosen);
        EXPECT_EQ(font.name, c.chosen.family());
        EXPECT_EQ(font.pointSize, c.size);
        EXPECT_EQ(font.style, c.style);
    }
    // The dialog starts from the 13-pixel "System" font.
    const QFont initial = DialogFontOf(TextFont{});
    EXPECT_EQ(initial.family(), "System");
    // The default font is 10 points: 10 * 96 / 72 = 13.3, which gives 13 pixels.
    EXPECT_EQ(initial.pixelSize(), 13);
    EXPECT_FALSE(initial.bold());
    // Converting back gives 10 again, so accepting the dialog without a change keeps the size.
    EXPECT_EQ(TextFontFromChoice(initial).pointSize, 10);
}

}  // namespace
}  // namespace veltrona
