#include "editing/PointerTool.h"

#include <QStringList>
#include <algorithm>

#include "components/ShapeDrawing.h"
#include "editing/Placing.h"
#include "selection/BlockOperations.h"
#include "selection/Selection.h"
#include "view/Grid.h"
#include "view/EditorState.h"
#include "view/Renderer.h"

namespace veltrona {

namespace {


/// How far the cross-hair reaches past the work space's top and left edges, across the rulers.
constexpr int kCrosshairReach = 15;
/// The pointer scrolls the view while it is closer than this to the bottom or right edge.
constexpr int kScrollMargin = 10;
/// Where HidePointerDecorations parks the pointer: every decoration there is off the surface.
constexpr Point16 kParkedPointer{-10000, -10000};

// The decorations at the state's anchor and surface, as the handlers below draw them.
void DrawCrosshair(EditorState& state, int32_t x, int32_t y) { DrawCrosshair(state.surface, x, y); }
void DrawRubberLine(EditorState& state, int32_t x, int32_t y) {
    DrawRubberLine(state.surface.workSpace, state.editing.pointer.AnchorPixel, x, y);
}
void DrawRubberRect(EditorState& state, int32_t x, int32_t y) {
    DrawRubberRect(state.surface.workSpace, state.editing.pointer.AnchorPixel, x, y);
}

bool isBlockMode(const PointerState& e) noexcept {
    return e.tool == Tool::Move || e.tool == Tool::Copy;
}

/// The cross-hair inverted once on the main window's surface, which is left copying.
void invertCrosshair(EditorState& state) {
    Canvas& window = state.surface.window;
    window.setPenMode(PenMode::Not);
    DrawCrosshair(state, state.editing.pointer.PointerPixel.x, state.editing.pointer.PointerPixel.y);
    window.setPenMode(PenMode::Copy);
}

/// The ghost of the current mode at the pointer: the block ghost in "Move" and "Copy", the
/// component ghost in "Comp"; nothing in the other modes.
void invertModeGhost(EditorState& state) {
    const PointerState& e = state.editing.pointer;
    if (isBlockMode(e)) DrawBlockGhost(state.surface.workSpace, state.view, state.selection.rect, e.PointerPixel.x,
                       e.PointerPixel.y);
    if (e.tool == Tool::Component) DrawComponentGhost(state, e.PointerPixel.x, e.PointerPixel.y);
}

/// Every decoration the state says is shown at PointerPixel, in the fixed order; drawing them
/// a second time erases them.
void invertDecorations(EditorState& state) {
    PointerState& e = state.editing.pointer;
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
void restoreWorkSpaceDecorations(EditorState& state) {
    PointerState& e = state.editing.pointer;
    if (e.DecorationsHidden) return;
    if (e.TrackInProgress) DrawRubberLine(state, e.PointerPixel.x, e.PointerPixel.y);
    if (e.RectangleDrag) DrawRubberRect(state, e.PointerPixel.x, e.PointerPixel.y);
    invertModeGhost(state);
}

/// A press with the Select or Board Size tool: a rectangle drag starts at the pointer. The anchor slot is
/// shared with a track chain's rubber line, which is moved with it so that it stays erasable.
void startRectangleDrag(EditorState& state) {
    PointerState& e = state.editing.pointer;
    const bool lineShown = e.TrackInProgress && !e.DecorationsHidden;
    if (lineShown) DrawRubberLine(state, e.PointerPixel.x, e.PointerPixel.y);
    e.RectangleDrag = true;
    e.AnchorPixel = e.PointerPixel;
    e.AnchorBoard = e.PointerBoard;
    if (lineShown) DrawRubberLine(state, e.PointerPixel.x, e.PointerPixel.y);
}

void changeToolFromButton(PointerState& e, bool down, Tool tool) {
    if (down) {
        e.savedTool = e.tool;
        e.tool = tool;
    } else {
        e.tool = e.savedTool;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tool buttons

void ChooseTool(PointerState& edit, Tool tool) {
    edit.tool = tool;
    edit.TrackInProgress = false;
}

void SizeButtonChanged(PointerState& edit, bool down) {
    changeToolFromButton(edit, down, Tool::BoardSize);
    edit.RectangleDrag = false;
}

void MoveButtonChanged(PointerState& edit, bool down) {
    changeToolFromButton(edit, down, Tool::Move);
}

void CopyButtonChanged(PointerState& edit, bool down) {
    changeToolFromButton(edit, down, Tool::Copy);
}

// ---------------------------------------------------------------------------------------------
// Decorations

void DrawCrosshair(Surface& surface, int32_t x, int32_t y) {
    Canvas& window = surface.window;
    const QRect& ws = surface.layout.workSpace;
    const int32_t l = ws.left();
    const int32_t t = ws.top();
    window.setPenColor(kWhite);
    window.setPenWidth(1);
    window.setPenStyle(PenStyle::Solid);
    window.line(x + l, t - kCrosshairReach, x + l, t + ws.height());
    window.line(l - kCrosshairReach, y + t, l + ws.width(), y + t);
}

void DrawRubberLine(Canvas& canvas, Point16 a, int32_t x, int32_t y) {
    canvas.setPenMode(PenMode::Not);
    // The same one-pixel solid stroke every time, whatever an earlier drawing left, so that
    // the second drawing covers exactly the pixels of the first.
    canvas.setPenWidth(1);
    canvas.setPenStyle(PenStyle::Solid);
    canvas.line(a.x, a.y, x, y);
    canvas.setPenMode(PenMode::Copy);
}

void DrawRubberRect(Canvas& canvas, Point16 a, int32_t x, int32_t y) {
    canvas.setPenMode(PenMode::Not);
    canvas.setPenWidth(1);
    canvas.setPenStyle(PenStyle::Dash);
    canvas.setPenColor(kWhite);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.rectangle(a.x, a.y, x, y);
    canvas.setPenStyle(PenStyle::Solid);
    canvas.setPenMode(PenMode::Copy);
}

void DrawComponentGhost(const WorkSpaceDrawing& drawing, int32_t x, int32_t y) {
    Canvas& canvas = drawing.canvas;
    const int32_t scale = drawing.view.halfSize() ? 2 : 1;
    canvas.setPenMode(PenMode::Not);
    DrawComponentShape(drawing, scale * x, scale * y);
    canvas.setPenMode(PenMode::Copy);
}

// ---------------------------------------------------------------------------------------------
// Pointer handlers

void UpdatePointerCursor(const EditorState& state, PointerHost& host) {
    host.setWorkSpaceCursor(state.editing.pointer.tool != Tool::Select);
}

void PointerMove(EditorState& state, PointerHost& host, int x, int y) {
    PointerState& e = state.editing.pointer;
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

void PointerDown(EditorState& state, PointerHost& host, PointerButton button) {
    PointerState& e = state.editing.pointer;
    invertCrosshair(state);
    e.ButtonHeld = true;

    QStringList messages;
    bool modalShown = false;
    auto placed = [&messages](bool done, ObjectKind kind) {
        if (!done) messages.append(TableFullMessage(kind));
        return done;
    };
    const bool left = button == PointerButton::Left;
    const bool right = button == PointerButton::Right;

    // The tests in their fixed order, each reading tool as it is at that moment.
    if (e.tool == Tool::Component) {
        if (placed(PlaceComponent(state.document.board, state.editing, state), ObjectKind::Component)) {
            DrawComponentGhost(state, e.PointerPixel.x, e.PointerPixel.y);
        }
    }
    if (e.tool == Tool::Move) {
        e.tool = e.savedTool;
        host.releaseMoveButton();
        MoveSelection(state.document.board, state.selection.rect, e.PointerPixel.x, e.PointerPixel.y,
                      state);
        restoreWorkSpaceDecorations(state);
    }
    if (e.tool == Tool::Copy) {
        e.tool = e.savedTool;
        host.releaseCopyButton();
        const CopyShortfall shortfall = CopySelection(
            state.document.board, state.selection.rect, e.PointerPixel.x, e.PointerPixel.y, state);
        restoreWorkSpaceDecorations(state);
        if (shortfall.any()) messages.append(CopyShortfallMessage(shortfall));
    }
    if (e.tool == Tool::Text && left) placed(PlaceText(state.document.board, state.editing, state), ObjectKind::Text);
    if (e.tool == Tool::Text && right) {
        host.openTextDialog();
        modalShown = true;
    }
    if (e.tool == Tool::Pad) placed(PlacePad(state.document.board, state.editing, state), ObjectKind::Pad);
    if (e.tool == Tool::Via) placed(PlaceVia(state.document.board, state.editing, state), ObjectKind::Via);
    if (e.tool == Tool::Fill) placed(PlaceFill(state.document.board, state.editing, state), ObjectKind::Fill);
    if (e.tool == Tool::Track && left) {
        if (e.TrackInProgress) {
            // A full table adds nothing and the chain stays at its last point.
            const bool added = AddTrackSegment(state.document.board, state.editing, state);
            placed(added, ObjectKind::Track);
            if (added) e.AnchorPixel = e.PointerPixel;
        } else {
            e.AnchorPixel = e.PointerPixel;
            e.TrackInProgress = true;
        }
    }
    if (e.tool == Tool::Track && right && e.TrackInProgress) {
        DrawRubberLine(state, e.PointerPixel.x, e.PointerPixel.y);
        e.TrackInProgress = false;
    }
    if (e.tool == Tool::BoardSize) startRectangleDrag(state);
    if (e.tool == Tool::Select) startRectangleDrag(state);

    invertCrosshair(state);

    if (!messages.isEmpty()) {
        host.showMessage(messages.join(QLatin1Char('\n')));
        modalShown = true;
    }
    // The release of this press may go to the modal window instead of the work space.
    if (modalShown) e.ButtonHeld = false;
}

void PointerUp(EditorState& state, PointerHost& host) {
    PointerState& e = state.editing.pointer;
    e.ButtonHeld = false;
    if (e.tool == Tool::Select && e.RectangleDrag) {
        DrawRubberRect(state, e.PointerPixel.x, e.PointerPixel.y);
        e.RectangleDrag = false;
        invertCrosshair(state);
        SelectInRectangle(state.document.board, state.selection, state, e.AnchorBoard.x, e.AnchorBoard.y, e.PointerPixel.x,
                          e.PointerPixel.y);
        invertCrosshair(state);
    }
    if (e.tool == Tool::BoardSize) EndBoardSizeDrag(state, host);
}

void HidePointerDecorations(EditorState& state) {
    PointerState& e = state.editing.pointer;
    if (e.DecorationsHidden) return;
    if (isBlockMode(e)) DrawBlockGhost(state.surface.workSpace, state.view, state.selection.rect, e.PointerPixel.x,
                       e.PointerPixel.y);
    if (e.tool == Tool::Component) DrawComponentGhost(state, e.PointerPixel.x, e.PointerPixel.y);
    if (e.TrackInProgress) DrawRubberLine(state, e.PointerPixel.x, e.PointerPixel.y);
    e.DecorationsHidden = true;
    invertCrosshair(state);
    e.PointerPixel = kParkedPointer;
}

// ---------------------------------------------------------------------------------------------
// Board size tool

void EndBoardSizeDrag(EditorState& state, PointerHost& host) {
    PointerState& e = state.editing.pointer;
    const Point16 p = e.PointerPixel;
    DrawRubberRect(state, p.x, p.y);
    e.tool = e.savedTool;
    e.RectangleDrag = false;
    // The corner marks and the grid are drawn in the copying mode: the cross-hair and a track
    // chain's rubber line come off the picture around them and go back on afterwards.
    const bool lineShown = e.TrackInProgress && !e.DecorationsHidden;
    invertCrosshair(state);
    if (lineShown) DrawRubberLine(state, p.x, p.y);

    EraseBoardCorners(state);
    BoardRect& r = state.document.board.boardRect;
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
