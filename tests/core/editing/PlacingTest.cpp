#include <gtest/gtest.h>

#include <QFont>
#include <functional>

#include "components/ShapeDrawing.h"
#include "core/components/ShapeDrawingTestSupport.h"
#include "editing/Placing.h"
#include "editing/PointerTool.h"
#include "editing/TextFontChoice.h"
#include "workspace/Renderer.h"

namespace veltrona {
namespace {

using testing::drawnAs;
using testing::makeDrawingState;

/// The pointer at a work-space pixel, with its board position as a move computes it.
void pointAt(EditorState& state, int16_t px, int16_t py) {
    state.editing.pointer.PointerPixel = {px, py};
    state.editing.pointer.PointerBoard = {PixelToBoardX(state.view, px), PixelToBoardY(state.view, py)};
}

std::unique_ptr<EditorState> stateAtZoom(int16_t zoom) {
    auto state = makeDrawingState();
    state->view.zoom = zoom;
    state->view.originX = zoom < 0 ? -80 : -zoom * 160;  // one scroll position in
    state->view.originY = 0;
    testing::readLibrary(
        state->components.library, testing::libraryFile(
                            {{"DIP 8", testing::ShapeRecords().pad(0, 0, 5).pad(30, 0, 5).rectangle(
                                           -10, -10, 40, 10)}}));
    RestoreCurrentComponent(state->components);
    ClearWorkSpace(*state);
    return state;
}

// A placement draws the new object exactly as the full redraw draws the stored record, at
// every zoom: the halved sizes at half size, the scaled ones otherwise. The new record starts
// unselected.
struct KindCase {
    const char* name;
    ObjectKind kind;
    std::function<bool(EditorState&)> place;
    std::function<void(EditorState&)> drawStored;  // the last entry as the full pass draws it
};

class PlacementDrawsAsTheFullRedraw : public ::testing::TestWithParam<int16_t> {};

TEST_P(PlacementDrawsAsTheFullRedraw, ForEveryKind) {
    const int16_t zoom = GetParam();
    const KindCase cases[] = {
        {"pad", ObjectKind::Pad, [](EditorState& s) { return PlacePad(s.document.board, s.editing, s); }, [](EditorState& s) { DrawPadEntry(s, s.document.board.padCount, false); }},
        {"via", ObjectKind::Via, [](EditorState& s) { return PlaceVia(s.document.board, s.editing, s); }, [](EditorState& s) { DrawViaEntry(s, s.document.board.viaCount, false); }},
        {"fill", ObjectKind::Fill, [](EditorState& s) { return PlaceFill(s.document.board, s.editing, s); }, [](EditorState& s) { DrawFillEntry(s, s.document.board.fillCount, false); }},
        {"text", ObjectKind::Text, [](EditorState& s) { return PlaceText(s.document.board, s.editing, s); }, [](EditorState& s) { DrawTextEntry(s, s.document.board.textCount, false); }},
        {"track",
         ObjectKind::Track,
         [](EditorState& s) {
             // The chain's anchor is a board point; pixel (42, 30), snapped, as every anchor is.
             s.editing.pointer.AnchorBoard = {PixelToBoardX(s.view, 42), PixelToBoardY(s.view, 30)};
             return AddTrackSegment(s.document.board, s.editing, s);
         },
         [](EditorState& s) { DrawTrackEntry(s, s.document.board.trackCount, false); }},
        {"component",
         ObjectKind::Component,
         [](EditorState& s) {
             // Only the component: the press draws the ghost again itself.
             return PlaceComponent(s.document.board, s.editing, s);
         },
         [](EditorState& s) {
             DrawComponentEntry(s, s.document.board.compCount, false);
             RestoreCurrentComponent(s.components);
         }},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto placed = stateAtZoom(zoom);
        placed->editing.tools.PadSize = 7;
        placed->editing.tools.TrackWidth = 3;
        pointAt(*placed, 120, 90);
        // The entry the new record takes still carries the flag of one deleted while selected.
        const int slot = placed->document.board.count(c.kind) + 1;
        placed->document.board.isSelected(c.kind, slot) = true;
        ASSERT_TRUE(c.place(*placed));
        ASSERT_EQ(placed->document.board.count(c.kind), slot);

        auto redrawn = stateAtZoom(zoom);
        redrawn->document.board = placed->document.board;
        c.drawStored(*redrawn);
        EXPECT_TRUE(placed->surface.image == redrawn->surface.image);
        EXPECT_FALSE(placed->document.board.isSelected(c.kind, slot));
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, PlacementDrawsAsTheFullRedraw, ::testing::Values(-1, 1, 3));

TEST(Placing, HalfSizePadIsDrawnWithTheHalvedRadius) {
    auto state = stateAtZoom(-1);
    state->view.originX = 0;
    pointAt(*state, 50, 50);
    ASSERT_TRUE(PlacePad(state->document.board, state->editing, *state));
    EXPECT_EQ(state->document.board.pads[1].x, 100);
    EXPECT_EQ(state->document.board.pads[1].size, 5);  // stored whole
    const Color pad = drawnAs(state->settings.colors.PadColor);
    const Color board = drawnAs(state->settings.colors.BoardColor);
    // Radius 5 div 2 = 2: the box from 48 to 52 less its right and bottom edge.
    EXPECT_EQ(state->surface.workSpace.pixel(48, 50), pad);
    EXPECT_EQ(state->surface.workSpace.pixel(51, 50), pad);
    EXPECT_EQ(state->surface.workSpace.pixel(52, 50), board);
    EXPECT_EQ(state->surface.workSpace.pixel(47, 50), board);
    EXPECT_EQ(state->surface.workSpace.pixel(50, 53), board);
}

TEST(Placing, RecordsTakeTheToolParametersAndThePointersBoardPosition) {
    auto state = stateAtZoom(2);
    state->view.originX = 0;
    pointAt(*state, 200, 100);  // board (100, 50)
    ASSERT_TRUE(PlacePad(state->document.board, state->editing, *state));
    ASSERT_TRUE(PlaceVia(state->document.board, state->editing, *state));
    ASSERT_TRUE(PlaceText(state->document.board, state->editing, *state));
    state->editing.pointer.AnchorBoard = {20, 30};  // pixel (40, 60) at zoom 2
    ASSERT_TRUE(AddTrackSegment(state->document.board, state->editing, *state));
    state->components.drawOrientation = {-1, 1, true};
    ASSERT_TRUE(PlaceComponent(state->document.board, state->editing, *state));

    const BoardModel& b = state->document.board;
    EXPECT_EQ((std::array{b.pads[1].x, b.pads[1].y}), (std::array<int16_t, 2>{100, 50}));
    EXPECT_EQ(b.pads[1].size, 5);
    EXPECT_EQ(b.vias[1].size, 10);
    EXPECT_EQ(b.vias[1].hole, 5);
    EXPECT_EQ(b.texts[1].text.view(), "Text");
    EXPECT_EQ(b.texts[1].fontName.view(), "System");
    EXPECT_EQ(b.texts[1].fontSize, 10);
    EXPECT_EQ(b.texts[1].fontStyle, 0);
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
        state->document.board.count(kind) = static_cast<int16_t>(CapacityOf(kind));
        pointAt(*state, 120, 90);
        state->editing.pointer.AnchorBoard = {40, 30};
        const QImage before = state->surface.image.copy();
        bool placed = true;
        switch (kind) {
            case ObjectKind::Text:
                placed = PlaceText(state->document.board, state->editing, *state);
                break;
            case ObjectKind::Component:
                placed = PlaceComponent(state->document.board, state->editing, *state);
                break;
            case ObjectKind::Track:
                placed = AddTrackSegment(state->document.board, state->editing, *state);
                break;
            case ObjectKind::Pad:
                placed = PlacePad(state->document.board, state->editing, *state);
                break;
            case ObjectKind::Via:
                placed = PlaceVia(state->document.board, state->editing, *state);
                break;
            case ObjectKind::Fill:
                placed = PlaceFill(state->document.board, state->editing, *state);
                break;
        }
        EXPECT_FALSE(placed);
        EXPECT_EQ(state->document.board.count(kind), CapacityOf(kind));
        EXPECT_TRUE(state->surface.image == before);
    }
    EXPECT_EQ(TableFullMessage(ObjectKind::Pad),
              "The board already holds the most pads it can (150).");
    EXPECT_EQ(TableFullMessage(ObjectKind::Component),
              "The board already holds the most components it can (200).");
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
    huge.setPointSize(300);
    QFont pixels(QStringLiteral("Courier"));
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
    EXPECT_EQ(initial.pixelSize(), 13);
    EXPECT_FALSE(initial.bold());
    EXPECT_EQ(TextFontFromChoice(initial).pointSize, 10);
}

}  // namespace
}  // namespace veltrona
