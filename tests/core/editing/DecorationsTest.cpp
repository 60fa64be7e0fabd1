// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer decorations as the screen shows them: the picture with the overlay composed on
// it (Surface::composed), each marked pixel inverted. The picture itself never changes.
#include <gtest/gtest.h>

#include <QPainter>

#include "components/ShapeDrawing.h"
#include "core/components/ShapeDrawingTestSupport.h"
#include "core/components/ShippedLibrarySupport.h"
#include "editing/PointerTool.h"

namespace veltrona {
namespace {

constexpr Color kSurfaceBlack = 0x00000000;

/// A surface all black, so that an inverted pixel reads white. The work space lies at
/// (67, 59), 550 x 361, as the main window lays it out at its designed size.
std::unique_ptr<EditorState> blackSurface() {
    auto state = testing::makeDrawingState();
    state->surface.image.fill(qRgb(0, 0, 0));
    return state;
}

/// The colour the screen shows at surface pixel (x, y), and at work-space pixel (x, y).
Color shownAt(const EditorState& state, int x, int y) {
    return ColorFromRgb(state.surface.shownPixel(x, y));
}
Color shownInWorkSpace(const EditorState& state, int x, int y) {
    const QPoint ws = state.surface.layout.workSpace.topLeft();
    return shownAt(state, ws.x() + x, ws.y() + y);
}

/// The pointer over the work space at (x, y) in `tool`, decorations composed.
void showPointer(EditorState& state, Tool tool, int16_t x, int16_t y) {
    PointerState& e = state.editing.pointer;
    e.tool = tool;
    e.decorationsHidden = false;
    e.pointerPixel = {x, y};
    UpdateDecorationOverlay(state.decorationContext());
}

/// Taking the decorations away (the pointer leaves) shows the picture exactly again, and the
/// picture was never touched.
void expectHidingRestores(EditorState& state, const QImage& picture) {
    EXPECT_TRUE(state.surface.image == picture) << "a decoration was drawn into the picture";
    HidePointerDecorations(state.editing.pointer);
    UpdateDecorationOverlay(state.decorationContext());
    EXPECT_TRUE(state.surface.composed() == picture);
}

/// The screen shows the union of the pixels that the cross-hair at the pointer and `draw`
/// each invert in the "not" mode, inverted once: each drawn on a black image of its own, the
/// white pixels of either inverted on the picture. (The crossing of the cross-hair's own two
/// lines is one of its pixels, though the two "not" lines invert it twice.)
template <typename Draw>
void expectSameAsNotMode(const EditorState& state, Draw draw) {
    const QRect& ws = state.surface.layout.workSpace;
    const Point16 p = state.editing.pointer.pointerPixel;
    QImage crosshair(state.surface.image.size(), QImage::Format_RGB32);
    crosshair.fill(qRgb(0, 0, 0));
    Canvas window(crosshair, {0, 0}, crosshair.size());
    window.setPenMode(PenMode::Not);
    DrawCrosshair(window, ws, p.x, p.y);
    crosshair.setPixel(ws.topLeft() + QPoint(p.x, p.y), qRgb(255, 255, 255));
    QImage other(state.surface.image.size(), QImage::Format_RGB32);
    other.fill(qRgb(0, 0, 0));
    Canvas workSpace(other, ws.topLeft(), ws.size());
    draw(workSpace);
    QImage expected = state.surface.image.copy();
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb mark = (crosshair.pixel(x, y) | other.pixel(x, y)) & 0x00FFFFFFu;
            expected.setPixel(x, y, expected.pixel(x, y) ^ mark);
        }
    }
    EXPECT_TRUE(state.surface.composed() == expected);
}

TEST(Decorations, CrosshairCrossesTheRulersAndInvertsOnePixelWideLines) {
    auto state = blackSurface();
    const QImage picture = state->surface.image.copy();
    showPointer(*state, Tool::Select, 100, 50);
    // Vertical at x 100 + 67 from 59 - 15 to 59 + 361 (the end pixel left out).
    EXPECT_EQ(shownAt(*state, 167, 44), kWhite);
    EXPECT_EQ(shownAt(*state, 167, 43), kSurfaceBlack);
    EXPECT_EQ(shownAt(*state, 167, 419), kWhite);
    EXPECT_EQ(shownAt(*state, 167, 420), kSurfaceBlack);
    EXPECT_EQ(shownAt(*state, 166, 200), kSurfaceBlack);
    EXPECT_EQ(shownAt(*state, 168, 200), kSurfaceBlack);
    // Horizontal at y 50 + 59 from 67 - 15 to 67 + 550.
    EXPECT_EQ(shownAt(*state, 52, 109), kWhite);
    EXPECT_EQ(shownAt(*state, 51, 109), kSurfaceBlack);
    EXPECT_EQ(shownAt(*state, 616, 109), kWhite);
    EXPECT_EQ(shownAt(*state, 617, 109), kSurfaceBlack);
    EXPECT_EQ(shownAt(*state, 300, 108), kSurfaceBlack);
    // Where the lines cross, the pixel belongs to the cross-hair once: inverted (the "not"
    // mode inverted it once per line, back to black).
    EXPECT_EQ(shownAt(*state, 167, 109), kWhite);
    // Only those two lines.
    EXPECT_EQ(testing::pixelsOf(state->surface.composed(), kWhite).size(),
              std::size_t(15 + 361 + 15 + 550 - 1));
    expectHidingRestores(*state, picture);
}

TEST(Decorations, RubberRectangleIsDashedUnfilledAndGoesWithoutTrace) {
    auto state = blackSurface();
    state->surface.workSpace.setPenWidth(3);  // whatever an earlier drawing left
    const QImage picture = state->surface.image.copy();
    PointerState& e = state->editing.pointer;
    e.anchorBoard = {10, 20};  // zoom 1, origin 0: board units are work-space pixels
    e.rectangleDrag = true;
    // Off the pointer's lines: the cross-hair at (300, 300) does not touch the rectangle.
    showPointer(*state, Tool::Select, 300, 300);
    expectSameAsNotMode(*state, [](Canvas& ws) { DrawRubberRect(ws, {10, 20}, 300, 300); });
    EXPECT_EQ(shownInWorkSpace(*state, 10, 20), kWhite);         // a dash starts at the corner
    EXPECT_EQ(shownInWorkSpace(*state, 60, 50), kSurfaceBlack);  // not filled
    int top = 0;
    for (int x = 10; x < 290; ++x) top += shownInWorkSpace(*state, x, 20) == kWhite ? 1 : 0;
    EXPECT_GT(top, 140);  // dashes ...
    EXPECT_LT(top, 280);  // ... with gaps, one pixel wide
    EXPECT_EQ(shownInWorkSpace(*state, 50, 21), kSurfaceBlack);
    expectHidingRestores(*state, picture);
}

TEST(Decorations, RubberLineIsOnePixelWideWhateverPenWasLeft) {
    auto state = blackSurface();
    Canvas& ws = state->surface.workSpace;
    ws.setPenWidth(5);
    ws.setPenStyle(PenStyle::Dash);
    const QImage picture = state->surface.image.copy();
    PointerState& e = state->editing.pointer;
    e.anchorBoard = {10, 20};
    e.trackInProgress = true;
    showPointer(*state, Tool::Track, 100, 60);
    expectSameAsNotMode(*state, [](Canvas& canvas) { DrawRubberLine(canvas, {10, 20}, 100, 60); });
    // One pixel in each column, solid, above the cross-hair's row.
    for (int x = 10; x < 96; ++x) {
        int white = 0;
        for (int y = 0; y < 60; ++y) white += shownInWorkSpace(*state, x, y) == kWhite ? 1 : 0;
        ASSERT_EQ(white, 1) << x;
    }
    expectHidingRestores(*state, picture);
}

// Two decorations on one line: each pixel of either is shown inverted, once.
TEST(Decorations, OverlappingDecorationsStayVisible) {
    auto state = blackSurface();
    const QImage picture = state->surface.image.copy();
    PointerState& e = state->editing.pointer;
    e.anchorBoard = {40, 100};
    e.trackInProgress = true;
    showPointer(*state, Tool::Track, 200, 100);  // the rubber line lies on the cross-hair's row
    for (int x = 40; x < 200; ++x) ASSERT_EQ(shownInWorkSpace(*state, x, 100), kWhite) << x;
    // The block ghost's top and left edges on the cross-hair's lines.
    e.trackInProgress = false;
    state->selection.rect = {0, 0, 60, 40};
    showPointer(*state, Tool::Move, 200, 100);
    for (int x = 200; x < 260; ++x) ASSERT_EQ(shownInWorkSpace(*state, x, 100), kWhite) << x;
    for (int y = 100; y < 140; ++y) ASSERT_EQ(shownInWorkSpace(*state, 200, y), kWhite) << y;
    EXPECT_EQ(shownInWorkSpace(*state, 259, 139), kWhite);  // the far corner
    EXPECT_EQ(shownInWorkSpace(*state, 230, 120), kSurfaceBlack);
    expectHidingRestores(*state, picture);
}

TEST(Decorations, ComponentGhostIsAnOutlineWithItsReferencePointOnThePointerAtEveryZoom) {
    for (int16_t zoom : {int16_t{-1}, int16_t{1}, int16_t{2}}) {
        SCOPED_TRACE(zoom);
        auto state = blackSurface();
        state->view.zoom = zoom;
        testing::readLibrary(state->components.library,
                             testing::libraryFile({{"GHOST", testing::ShapeRecords().pad(0, 0, 4).line(0, 0, 20, 0)}}));
        state->components.current.name = "GHOST";
        ASSERT_EQ(state->components.library.shape("GHOST").lines.count, 1);
        const QImage picture = state->surface.image.copy();
        showPointer(*state, Tool::Component, 100, 100);
        const int r = zoom < 0 ? 2 : 4 * zoom;
        // The pad's outline is inverted, its inside is not (ghosts are outlines).
        EXPECT_EQ(shownInWorkSpace(*state, 100 - r, 90), kSurfaceBlack);
        EXPECT_EQ(shownInWorkSpace(*state, 100 - r, 99), kWhite);
        EXPECT_EQ(shownInWorkSpace(*state, 99, 100 - r), kWhite);
        EXPECT_EQ(shownInWorkSpace(*state, 100 - r - 1, 99), kSurfaceBlack);
        if (zoom > 0) {
            EXPECT_EQ(shownInWorkSpace(*state, 98, 100 + r / 2), kSurfaceBlack);
        }
        expectHidingRestores(*state, picture);
        // Apart from the cross-hair, the pixels the "not" mode inverts. One-pixel outlines, so
        // that the pad and the line meet only on the cross-hair's row: where a ghost's parts
        // overlap, the overlay shows their union inverted once, as it does for decorations.
        state->settings.display.componentWidth = 1;
        showPointer(*state, Tool::Component, 100, 100);
        QImage inverted = picture.copy();
        Canvas ghostOnly(inverted, state->surface.layout.workSpace.topLeft(), state->surface.layout.workSpace.size());
        DrawComponentGhost(WorkSpaceDrawing{state->document.board, state->view, state->settings.colors,
                                            state->settings.display, state->components, ghostOnly},
                           100, 100);
        const QImage shown = state->surface.composed();
        const QPoint o = state->surface.layout.workSpace.topLeft();
        for (int y = 60; y < 140; ++y) {
            for (int x = 60; x < 160; ++x) {
                // The cross-hair's lines, and the rows where the line meets the pad.
                if (x == 100 || (y >= 98 && y <= 101)) continue;
                ASSERT_EQ(shown.pixel(o.x() + x, o.y() + y), inverted.pixel(o.x() + x, o.y() + y)) << x << "," << y;
            }
        }
    }
}

/// Whether the overlay marks the same pixels as the cross-hair and the component ghost drawn
/// at the pointer on blank marking canvases of their own, and its marked boxes hold them all.
::testing::AssertionResult overlayIsTheGhostDrawnThere(EditorState& state) {
    const Surface& surface = state.surface;
    const QRect& ws = surface.layout.workSpace;
    const Point16 p = state.editing.pointer.pointerPixel;
    QImage drawn(surface.overlay.size(), QImage::Format_RGB32);
    drawn.fill(0xFF000000u);
    Canvas window(drawn, {0, 0}, drawn.size());
    Canvas workSpace(drawn, ws.topLeft(), ws.size());
    window.setMarking(true);
    workSpace.setMarking(true);
    DrawCrosshair(window, ws, p.x, p.y);
    workSpace.setPenWidth(surface.overlayWorkSpace.penWidth());
    workSpace.setPenStyle(surface.overlayWorkSpace.penStyle());
    DrawComponentGhost(WorkSpaceDrawing{state.document.board, state.view, state.settings.colors,
                                        state.settings.display, state.components, workSpace},
                       p.x, p.y);
    // An RGB32 image compares its colours only, not the alpha byte the overlay's memory
    // starts with.
    if (!(drawn == surface.overlay)) {
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (((drawn.pixel(x, y) ^ surface.overlay.pixel(x, y)) & 0xFFFFFFu) != 0) {
                    return ::testing::AssertionFailure()
                           << "pixel " << x << "," << y << " differs from the drawing";
                }
            }
        }
    }
    // Nothing marked outside the marked boxes: blanked, the overlay is all black.
    QImage outside = surface.overlay.copy();
    QPainter painter(&outside);
    for (const QRect& box : surface.overlayMarked) painter.fillRect(box, Qt::black);
    painter.end();
    QImage blank(outside.size(), QImage::Format_RGB32);
    blank.fill(Qt::black);
    if (!(outside == blank)) {
        return ::testing::AssertionFailure() << "a pixel marked outside the marked boxes";
    }
    return ::testing::AssertionSuccess();
}

// A pointer move marks the ghost's pixels from a stamp recorded once for its shape, turn,
// zoom and pen: every shipped component in every turn, at zooms up to 20, with wide, thin
// and dashed outlines, in the middle and cut by every edge of the work space, marks exactly
// the pixels that drawing it there marks. So does a ghost too large to record, and the
// half-size view, which draws the ghost each time.
TEST(Decorations, TheComponentGhostMarksThePixelsItsDrawingMarksAtEveryPlace) {
    LibrarySource source;
    testing::parseShippedSource(source);
    ASSERT_FALSE(source.components.empty());
    auto state = blackSurface();
    testing::readShippedLibrary(state->components.library);
    PointerState& e = state->editing.pointer;
    e.tool = Tool::Component;
    e.decorationsHidden = false;
    const QSize ws = state->surface.layout.workSpace.size();
    const QPoint places[] = {{ws.width() / 2, ws.height() / 2}, {2, 3}, {ws.width() - 3, 5},
                             {7, ws.height() - 2}, {ws.width() - 1, ws.height() - 1}};
    struct Setting {
        int16_t zoom;
        uint8_t width;
        PenStyle style;
    };
    const Setting settings[] = {{1, 1, PenStyle::Solid},  {1, 1, PenStyle::Dash},
                                {2, 2, PenStyle::Solid},  {5, 1, PenStyle::Solid},
                                {20, 3, PenStyle::Solid}, {-1, 1, PenStyle::Solid}};
    int checked = 0;
    for (size_t c = 0; c < source.components.size(); ++c) {
        state->components.current.name = std::string_view(source.components[c].name);
        // Every component in the common setting, every seventh one in all of them.
        for (const Setting& setting : settings) {
            if (c % 7 != 0 && &setting != &settings[0]) continue;
            state->view.zoom = setting.zoom;
            state->settings.display.componentWidth = setting.width;
            state->surface.overlayWorkSpace.setPenStyle(setting.style);
            ShapeOrientation turn;
            for (int t = 0; t < 8; ++t) {
                state->components.current.orientation = turn;
                // The middle, and one of the edges in turn: each edge cuts every kind of
                // ghost in some turn.
                for (const QPoint place : {places[0], places[1 + (c + size_t(t)) % 4]}) {
                    e.pointerPixel = {int16_t(place.x()), int16_t(place.y())};
                    UpdateDecorationOverlay(state->decorationContext());
                    ASSERT_TRUE(overlayIsTheGhostDrawnThere(*state))
                        << source.components[c].name << " zoom " << setting.zoom << " width "
                        << int(setting.width) << " turn " << t << " at " << place.x() << ","
                        << place.y();
                    ++checked;
                }
                turn = t == 3 ? Mirrored(turn, true) : QuarterTurned(turn);
            }
        }
    }
    EXPECT_GT(checked, 0);
    // Each thing the ghost's pixels depend on changed alone between two moves: the stamp is
    // recorded anew for it.
    const testing::ShapeRecords boxed =
        testing::ShapeRecords().rectangle(-30, -20, 30, 20).line(-30, 25, 30, 25).pad(0, 0, 3);
    testing::readLibrary(state->components.library,
                         testing::libraryFile({{"BOXED", boxed},
                                               {"BOXED PAD", testing::ShapeRecords(boxed).pad(10, 10, 2)},
                                               {"FAR", testing::ShapeRecords()
                                                           .line(-3000, -3000, 3000, 3000)
                                                           .pad(0, 0, 5)}}));
    ASSERT_EQ(state->components.library.shape("BOXED PAD").pads.count, 2);
    ASSERT_EQ(state->components.library.shape("FAR").lines.at(2, 1), 3000);
    state->components.current.name = "BOXED";
    state->view.zoom = 1;
    state->settings.display.componentWidth = 1;
    state->components.current.orientation = ShapeOrientation{};
    state->surface.overlayWorkSpace.setPenStyle(PenStyle::Solid);
    const auto moveAndCheck = [&](const char* what) {
        e.pointerPixel = {int16_t(e.pointerPixel.x == 200 ? 206 : 200), 150};
        UpdateDecorationOverlay(state->decorationContext());
        EXPECT_TRUE(overlayIsTheGhostDrawnThere(*state)) << what;
    };
    moveAndCheck("first");
    state->surface.overlayWorkSpace.setPenStyle(PenStyle::Dash);
    moveAndCheck("dashed");
    state->settings.display.componentWidth = 2;
    moveAndCheck("wider");
    state->view.zoom = 2;
    moveAndCheck("zoomed");
    state->components.current.orientation = QuarterTurned(ShapeOrientation{});
    moveAndCheck("turned");
    state->components.current.name = "BOXED PAD";  // the same shape and one pad more
    moveAndCheck("another shape");
    // A ghost whose reach is too large to record is drawn at each place instead.
    state->components.current.name = "FAR";
    state->view.zoom = 20;
    for (const QPoint place : places) {
        e.pointerPixel = {int16_t(place.x()), int16_t(place.y())};
        UpdateDecorationOverlay(state->decorationContext());
        ASSERT_TRUE(overlayIsTheGhostDrawnThere(*state))
            << "too large, at " << place.x() << "," << place.y();
    }
    EXPECT_FALSE(state->editing.overlay.ghost.stamp.has_value());
}

// Moving the pointer repaints only where the old and the new decorations lie.
TEST(Decorations, AChangeReportsTheBoxesOfTheOldAndTheNewDecorationsOnly) {
    auto state = blackSurface();
    showPointer(*state, Tool::Select, 100, 50);
    const QRegion first = state->surface.overlayMarked;
    showPointer(*state, Tool::Select, 100, 50);
    EXPECT_TRUE(UpdateDecorationOverlay(state->decorationContext()).isEmpty()) << "nothing changed, nothing to repaint";
    state->editing.pointer.pointerPixel = {104, 52};
    const QRegion repaint = UpdateDecorationOverlay(state->decorationContext());
    const QRegion second = state->surface.overlayMarked;
    EXPECT_EQ(repaint, first + second);
    // Thin boxes: the two cross-hairs' lines, not the work space.
    qint64 area = 0;
    for (const QRect& r : repaint) area += qint64(r.width()) * r.height();
    EXPECT_LT(area, 4 * (376 + 565) + 16);
}

}  // namespace
}  // namespace veltrona
