#include "editing/PointerTool.h"

#include <QStringList>
#include <algorithm>

#include "components/ShapeDrawing.h"
#include "editing/Placing.h"
#include "selection/BlockOperations.h"
#include "selection/Selection.h"
#include "view/Grid.h"
#include "view/ProgramState.h"
#include "view/Renderer.h"

namespace veltrona {

namespace {

constexpr std::string_view kSelect = "Select";
constexpr std::string_view kFont = "Font";
constexpr std::string_view kComp = "Comp";
constexpr std::string_view kTrack = "Track";
constexpr std::string_view kPad = "Pad";
constexpr std::string_view kVia = "Via";
constexpr std::string_view kFill = "Fill";
constexpr std::string_view kMove = "Move";
constexpr std::string_view kCopy = "Copy";
constexpr std::string_view kBoardSize = "Board Size";

/// How far the cross-hair reaches past the work space's top and left edges, across the rulers.
constexpr int kCrosshairReach = 15;
/// The pointer scrolls the view while it is closer than this to the bottom or right edge.
constexpr int kScrollMargin = 10;
/// Where HidePointerDecorations parks the pointer: every decoration there is off the surface.
constexpr Point16 kParkedPointer{-10000, -10000};

bool isBlockMode(const EditState& e) noexcept {
    return e.modeIs(kMove) || e.modeIs(kCopy);
}

/// The cross-hair inverted once on the main window's surface, which is left copying.
void invertCrosshair(ProgramState& state) {
    Canvas& window = state.surface.window;
    window.setPenMode(PenMode::Not);
    DrawCrosshair(state, state.edit.PointerPixel.x, state.edit.PointerPixel.y);
    window.setPenMode(PenMode::Copy);
}

/// The ghost of the current mode at the pointer: the block ghost in "Move" and "Copy", the
/// component ghost in "Comp"; nothing in the other modes.
void invertModeGhost(ProgramState& state) {
    const EditState& e = state.edit;
    if (isBlockMode(e)) DrawBlockGhost(state, e.PointerPixel.x, e.PointerPixel.y);
    if (e.modeIs(kComp)) DrawComponentGhost(state, e.PointerPixel.x, e.PointerPixel.y);
}

/// Every decoration the state says is shown at PointerPixel, in the fixed order; drawing them
/// a second time erases them.
void invertDecorations(ProgramState& state) {
    EditState& e = state.edit;
    state.surface.window.setPenMode(PenMode::Not);
    state.surface.workSpace.setPenMode(PenMode::Not);
    DrawCrosshair(state, e.PointerPixel.x, e.PointerPixel.y);
    if (e.TrackInProgress) DrawRubberLine(state, e.PointerPixel.x, e.PointerPixel.y);
    if (e.RectangleDrag) DrawRubberRect(state, e.PointerPixel.x, e.PointerPixel.y);
    invertModeGhost(state);
}

/// A block operation has just redrawn the whole work space, wiping every decoration on it
/// (the cross-hair was erased before). The decorations of the state now in force are drawn
/// again, so that the next move's erase finds what it expects.
void restoreWorkSpaceDecorations(ProgramState& state) {
    EditState& e = state.edit;
    if (e.DecorationsHidden) return;
    if (e.TrackInProgress) DrawRubberLine(state, e.PointerPixel.x, e.PointerPixel.y);
    if (e.RectangleDrag) DrawRubberRect(state, e.PointerPixel.x, e.PointerPixel.y);
    invertModeGhost(state);
}

/// Tests 11 and 12 of a press: a rectangle drag starts at the pointer. The anchor slot is
/// shared with a track chain's rubber line, which is moved with it so that it stays erasable.
void startRectangleDrag(ProgramState& state) {
    EditState& e = state.edit;
    const bool lineShown = e.TrackInProgress && !e.DecorationsHidden;
    if (lineShown) DrawRubberLine(state, e.PointerPixel.x, e.PointerPixel.y);
    e.RectangleDrag = true;
    e.AnchorPixel = e.PointerPixel;
    e.AnchorBoard = e.PointerBoard;
    if (lineShown) DrawRubberLine(state, e.PointerPixel.x, e.PointerPixel.y);
}

void changeModeFromButton(EditState& e, bool down, std::string_view mode) {
    if (down) {
        e.SavedEditMode = e.EditMode;
        e.EditMode = mode;
    } else {
        e.EditMode = e.SavedEditMode;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tool buttons

void ChooseTool(EditState& edit, std::string_view mode) {
    edit.EditMode = mode;
    edit.TrackInProgress = false;
}

void SizeButtonChanged(EditState& edit, bool down) {
    changeModeFromButton(edit, down, kBoardSize);
    edit.RectangleDrag = false;
}

void MoveButtonChanged(EditState& edit, bool down) {
    changeModeFromButton(edit, down, kMove);
}

void CopyButtonChanged(EditState& edit, bool down) {
    changeModeFromButton(edit, down, kCopy);
}

// ---------------------------------------------------------------------------------------------
// Decorations

void DrawCrosshair(ProgramState& state, int32_t x, int32_t y) {
    Canvas& window = state.surface.window;
    const QRect& ws = state.surface.layout.workSpace;
    const int32_t l = ws.left();
    const int32_t t = ws.top();
    window.setPenColor(kWhite);
    window.setPenWidth(1);
    window.setPenStyle(PenStyle::Solid);
    window.line(x + l, t - kCrosshairReach, x + l, t + ws.height());
    window.line(l - kCrosshairReach, y + t, l + ws.width(), y + t);
}

void DrawRubberLine(ProgramState& state, int32_t x, int32_t y) {
    Canvas& canvas = state.surface.workSpace;
    const Point16 a = state.edit.AnchorPixel;
    canvas.setPenMode(PenMode::Not);
    // The same one-pixel solid stroke every time, whatever an earlier drawing left, so that
    // the second drawing covers exactly the pixels of the first.
    canvas.setPenWidth(1);
    canvas.setPenStyle(PenStyle::Solid);
    canvas.line(a.x, a.y, x, y);
    canvas.setPenMode(PenMode::Copy);
}

void DrawRubberRect(ProgramState& state, int32_t x, int32_t y) {
    Canvas& canvas = state.surface.workSpace;
    const Point16 a = state.edit.AnchorPixel;
    canvas.setPenMode(PenMode::Not);
    canvas.setPenWidth(1);
    canvas.setPenStyle(PenStyle::Dash);
    canvas.setPenColor(kWhite);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.rectangle(a.x, a.y, x, y);
    canvas.setPenStyle(PenStyle::Solid);
    canvas.setPenMode(PenMode::Copy);
}

void DrawComponentGhost(ProgramState& state, int32_t x, int32_t y) {
    Canvas& canvas = state.surface.workSpace;
    const int32_t scale = state.view.halfSize() ? 2 : 1;
    canvas.setPenMode(PenMode::Not);
    DrawComponentShape(state, scale * x, scale * y);
    canvas.setPenMode(PenMode::Copy);
}

// ---------------------------------------------------------------------------------------------
// Pointer handlers

void UpdatePointerCursor(const ProgramState& state, PointerHost& host) {
    host.setWorkSpaceCursor(!state.edit.modeIs(kSelect));
}

void PointerMove(ProgramState& state, PointerHost& host, int x, int y) {
    EditState& e = state.edit;
    // 1. Whether the decorations are on the picture now.
    const bool wasHidden = e.DecorationsHidden;
    e.DecorationsHidden = false;
    // 2. The snapped position, in board units too.
    const int16_t snappedX = SnapToStep(state.view, x);
    const int16_t snappedY = SnapToStep(state.view, y);
    e.PointerBoard = {PixelToBoardX(state.view, snappedX), PixelToBoardY(state.view, snappedY)};
    // 3.
    UpdatePointerCursor(state, host);
    // 4. Erase at the old position.
    if (!wasHidden) invertDecorations(state);
    // 5.
    e.PointerPixel = {snappedX, snappedY};
    // 6. Automatic scrolling, down and to the right only, while a button is held.
    if (e.ButtonHeld) {
        const QRect& ws = state.surface.layout.workSpace;
        if (e.PointerPixel.y > ws.height() - kScrollMargin) host.scrollDownOneStep();
        if (e.PointerPixel.x > ws.width() - kScrollMargin) host.scrollRightOneStep();
    }
    // 7. Draw at the new position, 8. back to copying.
    invertDecorations(state);
    state.surface.window.setPenMode(PenMode::Copy);
    state.surface.workSpace.setPenMode(PenMode::Copy);
    // 9.
    host.showPosition(e.PointerBoard.x, e.PointerBoard.y);
}

void PointerDown(ProgramState& state, PointerHost& host, PointerButton button) {
    EditState& e = state.edit;
    invertCrosshair(state);
    e.ButtonHeld = true;

    QStringList messages;
    bool modalShown = false;
    auto placed = [&messages](bool done, ObjectKind kind) {
        if (!done) messages.append(TableFullMessage(kind));
    };
    const bool left = button == PointerButton::Left;
    const bool right = button == PointerButton::Right;

    // The tests in their fixed order, each reading EditMode as it is at that moment.
    if (e.modeIs(kComp)) placed(PlaceComponent(state), ObjectKind::Component);
    if (e.modeIs(kMove)) {
        e.EditMode = e.SavedEditMode;
        host.releaseMoveButton();
        MoveSelection(state);
        restoreWorkSpaceDecorations(state);
    }
    if (e.modeIs(kCopy)) {
        e.EditMode = e.SavedEditMode;
        host.releaseCopyButton();
        const CopyShortfall shortfall = CopySelection(state);
        restoreWorkSpaceDecorations(state);
        if (shortfall.any()) messages.append(CopyShortfallMessage(shortfall));
    }
    if (e.modeIs(kFont) && left) placed(PlaceText(state), ObjectKind::Text);
    if (e.modeIs(kFont) && right) {
        host.openTextDialog();
        modalShown = true;
    }
    if (e.modeIs(kPad)) placed(PlacePad(state), ObjectKind::Pad);
    if (e.modeIs(kVia)) placed(PlaceVia(state), ObjectKind::Via);
    if (e.modeIs(kFill)) placed(PlaceFill(state), ObjectKind::Fill);
    if (e.modeIs(kTrack) && left) {
        if (e.TrackInProgress) {
            // A full table adds nothing and the chain stays at its last point.
            const bool added = AddTrackSegment(state);
            placed(added, ObjectKind::Track);
            if (added) e.AnchorPixel = e.PointerPixel;
        } else {
            e.AnchorPixel = e.PointerPixel;
            e.TrackInProgress = true;
        }
    }
    if (e.modeIs(kTrack) && right && e.TrackInProgress) {
        DrawRubberLine(state, e.PointerPixel.x, e.PointerPixel.y);
        e.TrackInProgress = false;
    }
    if (e.modeIs(kBoardSize)) startRectangleDrag(state);
    if (e.modeIs(kSelect)) startRectangleDrag(state);

    invertCrosshair(state);

    if (!messages.isEmpty()) {
        host.showMessage(messages.join(QLatin1Char('\n')));
        modalShown = true;
    }
    // The release of this press may go to the modal window instead of the work space.
    if (modalShown) e.ButtonHeld = false;
}

void PointerUp(ProgramState& state, PointerHost& host) {
    EditState& e = state.edit;
    e.ButtonHeld = false;
    if (e.modeIs(kSelect) && e.RectangleDrag) {
        DrawRubberRect(state, e.PointerPixel.x, e.PointerPixel.y);
        e.RectangleDrag = false;
        invertCrosshair(state);
        SelectInRectangle(state, e.AnchorBoard.x, e.AnchorBoard.y, e.PointerPixel.x,
                          e.PointerPixel.y);
        invertCrosshair(state);
    }
    if (e.modeIs(kBoardSize)) EndBoardSizeDrag(state, host);
}

void HidePointerDecorations(ProgramState& state) {
    EditState& e = state.edit;
    if (e.DecorationsHidden) return;
    if (isBlockMode(e)) DrawBlockGhost(state, e.PointerPixel.x, e.PointerPixel.y);
    if (e.modeIs(kComp)) DrawComponentGhost(state, e.PointerPixel.x, e.PointerPixel.y);
    if (e.TrackInProgress) DrawRubberLine(state, e.PointerPixel.x, e.PointerPixel.y);
    e.DecorationsHidden = true;
    invertCrosshair(state);
    e.PointerPixel = kParkedPointer;
}

// ---------------------------------------------------------------------------------------------
// Board size tool

void EndBoardSizeDrag(ProgramState& state, PointerHost& host) {
    EditState& e = state.edit;
    const Point16 p = e.PointerPixel;
    DrawRubberRect(state, p.x, p.y);
    e.EditMode = e.SavedEditMode;
    e.RectangleDrag = false;
    // The corner marks and the grid are drawn in the copying mode: the cross-hair and a track
    // chain's rubber line come off the picture around them and go back on afterwards.
    const bool lineShown = e.TrackInProgress && !e.DecorationsHidden;
    invertCrosshair(state);
    if (lineShown) DrawRubberLine(state, p.x, p.y);

    EraseBoardCorners(state);
    BoardRect& r = state.board.boardRect;
    r.x1 = std::min(e.AnchorBoard.x, e.PointerBoard.x);
    r.x2 = std::max(e.AnchorBoard.x, e.PointerBoard.x);
    r.y1 = std::min(e.AnchorBoard.y, e.PointerBoard.y);
    r.y2 = std::max(e.AnchorBoard.y, e.PointerBoard.y);
    DrawBoardCorners(state);
    DrawGrid(state);

    if (lineShown) DrawRubberLine(state, p.x, p.y);
    invertCrosshair(state);
    // The tool that comes back shows its ghost at once, as the next move expects to find it.
    if (!e.DecorationsHidden) invertModeGhost(state);
    host.releaseSizeButton();
}

}  // namespace veltrona
