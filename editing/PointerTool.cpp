// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/PointerTool.h"

#include <QStringList>
#include <algorithm>

#include "components/ComponentState.h"
#include "components/ShapeDrawing.h"
#include "editing/Placing.h"
#include "model/Int16.h"
#include "selection/BlockOperations.h"
#include "selection/Selection.h"
#include "selection/SelectionState.h"
#include "workspace/BoardChange.h"
#include "workspace/Renderer.h"
#include "workspace/Surface.h"
#include "workspace/ViewTransform.h"

namespace veltrona {

namespace {

/// A component ghost drawn in more changed boxes than this is handled as its bounding box.
constexpr int kGhostBoxes = 4;
/// How far the cross-hair reaches past the work space's top and left edges, across the rulers.
constexpr int kCrosshairReach = 15;
/// The pointer scrolls the view while it is closer than this to the bottom or right edge.
constexpr int kScrollMargin = 10;

bool isBlockMode(const PointerState& e) noexcept {
    return e.tool == Tool::Move || e.tool == Tool::Copy;
}

/// The pointer at work-space pixel (x, y) as a move sees it: snapped to the step, converted to
/// board units, over the work space.
void takePointerPosition(PointerState& e, const ViewState& view, int x, int y) {
    e.decorationsHidden = false;
    const int16_t snappedX = SnapToStep(view, x);
    const int16_t snappedY = SnapToStep(view, y);
    e.pointerBoard = {PixelToBoardX(view, snappedX), PixelToBoardY(view, snappedY)};
    e.pointerPixel = {snappedX, snappedY};
}

void changeToolFromButton(PointerState& e, bool down, bool otherWasDown, Tool tool) {
    if (down) {
        // Going down over the other block tool keeps the mode saved before that one.
        if (!otherWasDown) e.savedTool = e.tool;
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
    edit.trackInProgress = false;
}

void SizeButtonChanged(PointerState& edit, bool down) {
    changeToolFromButton(edit, down, false, Tool::BoardSize);
    edit.rectangleDrag = false;
}

void MoveButtonChanged(PointerState& edit, bool down, bool otherWasDown) {
    changeToolFromButton(edit, down, otherWasDown, Tool::Move);
}

void CopyButtonChanged(PointerState& edit, bool down, bool otherWasDown) {
    changeToolFromButton(edit, down, otherWasDown, Tool::Copy);
}

// ---------------------------------------------------------------------------------------------
// Decorations

void DrawCrosshair(Canvas& window, const QRect& ws, int32_t x, int32_t y) {
    const int32_t l = ws.left();
    const int32_t t = ws.top();
    window.setPenColor(kWhite);
    window.setPenWidth(1);
    window.setPenStyle(PenStyle::Solid);
    window.line(x + l, t - kCrosshairReach, x + l, t + ws.height());
    window.line(l - kCrosshairReach, y + t, l + ws.width(), y + t);
}

void DrawRubberLine(Canvas& canvas, QPoint a, int32_t x, int32_t y) {
    canvas.setPenMode(PenMode::Not);
    // The same one-pixel solid stroke every time, whatever an earlier drawing left.
    canvas.setPenWidth(1);
    canvas.setPenStyle(PenStyle::Solid);
    canvas.line(a.x(), a.y(), x, y);
    canvas.setPenMode(PenMode::Copy);
}

void DrawRubberRect(Canvas& canvas, QPoint a, int32_t x, int32_t y) {
    canvas.setPenMode(PenMode::Not);
    canvas.setPenWidth(1);
    canvas.setPenStyle(PenStyle::Dash);
    canvas.setPenColor(kWhite);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.rectangle(a.x(), a.y(), x, y);
    canvas.setPenStyle(PenStyle::Solid);
    canvas.setPenMode(PenMode::Copy);
}

void DrawComponentGhost(const WorkSpaceDrawing& drawing, const CompShape& shape,
                        const ShapeOrientation& orientation, int32_t x, int32_t y) {
    Canvas& canvas = drawing.canvas;
    const int32_t scale = drawing.view.halfSize() ? 2 : 1;
    canvas.setPenMode(PenMode::Not);
    DrawComponentShape(drawing, shape, orientation, scale * x, scale * y);
    canvas.setPenMode(PenMode::Copy);
}

void DrawComponentGhost(const WorkSpaceDrawing& drawing, int32_t x, int32_t y) {
    const CurrentComponent& current = drawing.components.current;
    DrawComponentGhost(drawing, drawing.components.library.shape(current.name.view()),
                       current.orientation, x, y);
}

bool PointerDecorations::operator==(const PointerDecorations& o) const {
    if (shown != o.shown) return false;
    if (!shown) return true;
    if (workSpace != o.workSpace || pointer != o.pointer || rubberLine != o.rubberLine ||
        rubberRect != o.rubberRect || ghost != o.ghost) {
        return false;
    }
    if ((rubberLine || rubberRect) && anchor != o.anchor) return false;
    switch (ghost) {
        case Ghost::None:
            return true;
        case Ghost::Block:
            return blockSize == o.blockSize && blockPenWidth == o.blockPenWidth &&
                   blockPenStyle == o.blockPenStyle;
        case Ghost::Component:
            return zoom == o.zoom && componentWidth == o.componentWidth &&
                   orientation == o.orientation && shape == o.shape;
    }
    return false;
}

PointerDecorations PointerDecorationsOf(const DecorationContext& context) {
    const PointerState& e = context.editing.pointer;
    const ViewState& view = context.drawing.view;
    const Surface& surface = context.surface;
    PointerDecorations d;
    d.shown = !e.decorationsHidden;
    if (!d.shown) return d;
    d.workSpace = surface.layout.workSpace;
    d.pointer = QPoint(e.pointerPixel.x, e.pointerPixel.y);
    d.rubberLine = e.trackInProgress;
    d.rubberRect = e.rectangleDrag;
    d.anchor = QPoint(BoardToPixelX(view, e.anchorBoard.x), BoardToPixelY(view, e.anchorBoard.y));
    if (isBlockMode(e)) {
        d.ghost = PointerDecorations::Ghost::Block;
        const SelectionRectangle& r = context.selectionRect;
        d.blockSize = QSize(BoardLengthToPixels(view, Wrap16(r.x2 - r.x1)),
                            BoardLengthToPixels(view, Wrap16(r.y2 - r.y1)));
        d.blockPenWidth = surface.workSpace.penWidth();
        d.blockPenStyle = surface.workSpace.penStyle();
    } else if (e.tool == Tool::Component) {
        d.ghost = PointerDecorations::Ghost::Component;
        d.zoom = view.zoom;
        d.componentWidth = context.drawing.display.componentWidth;
        const ComponentState& components = context.drawing.components;
        d.orientation = components.current.orientation;
        d.shape = components.library.shape(components.current.name.view());
    }
    return d;
}

namespace {

/// The work-space drawing of the decorations with another canvas to draw on.
WorkSpaceDrawing drawingOn(const WorkSpaceDrawing& drawing, Canvas& canvas) {
    return {drawing.board,   drawing.view,       drawing.colors,
            drawing.display, drawing.components, canvas};
}

/// The component ghost of the decorations as a stamp for the work space's overlay canvas, or
/// null where it is drawn each time: in the half-size view (halving rounds a shape's points
/// differently at different places) and for a ghost too large to record. Recorded anew when
/// the shape, its orientation, the zoom, the outline width or the canvas's pen changes.
const MarkStamp* componentGhostStamp(const DecorationContext& context, const PointerDecorations& d,
                                     const Canvas& ws) {
    if (context.drawing.view.halfSize()) return nullptr;
    GhostStamp& kept = context.editing.overlay.ghost;
    if (!kept.recorded || kept.zoom != d.zoom || kept.componentWidth != d.componentWidth ||
        !(kept.orientation == d.orientation) || !(kept.shape == d.shape) ||
        kept.penWidth != ws.penWidth() || kept.penStyle != ws.penStyle()) {
        kept = GhostStamp{true,           d.zoom,         d.componentWidth, d.orientation,
                          d.shape,        ws.penWidth(),  ws.penStyle(),    std::nullopt};
        const ShapeTransform transform = ShapeTransform::forZoom(d.orientation, d.zoom, 0, 0);
        const int outline = d.zoom >= 1 ? d.componentWidth * d.zoom : ws.penWidth();
        kept.stamp = MarkStamp::record(
            ShapeOutlineReach(d.shape, transform, outline), [&](Canvas& canvas, QPoint point) {
                canvas.setPenWidth(kept.penWidth);
                canvas.setPenStyle(kept.penStyle);
                DrawComponentGhost(drawingOn(context.drawing, canvas), kept.shape, kept.orientation,
                                   point.x(), point.y());
            });
    }
    return kept.stamp ? &*kept.stamp : nullptr;
}

/// Clears the overlay's old marks and marks the described decorations; returns the boxes of
/// both.
QRegion drawPointerDecorations(const DecorationContext& context, const PointerDecorations& d) {
    Surface& surface = context.surface;
    QRegion repaint = surface.clearOverlay();
    Canvas& window = surface.overlayWindow;
    Canvas& ws = surface.overlayWorkSpace;
    window.takeChangedRegion();
    ws.takeChangedRegion();
    const int x = d.pointer.x();
    const int y = d.pointer.y();
    if (d.shown) {
        // Every decoration marks its pixels on the overlay and the screen inverts the union
        // once: the order does not matter and overlapping decorations all stay visible.
        window.setPenMode(PenMode::Not);
        DrawCrosshair(window, d.workSpace, x, y);
        window.setPenMode(PenMode::Copy);
        if (d.rubberLine) DrawRubberLine(ws, d.anchor, x, y);
        if (d.rubberRect) DrawRubberRect(ws, d.anchor, x, y);
        if (d.ghost == PointerDecorations::Ghost::Block) {
            // The pen the work space's canvas has, as the block ghost has always been drawn.
            ws.setPenWidth(d.blockPenWidth);
            ws.setPenStyle(d.blockPenStyle);
            DrawBlockGhost(ws, context.drawing.view, context.selectionRect, x, y);
        }
    }
    QRegion marked = window.takeChangedRegion();
    marked += ws.takeChangedRegion();
    if (d.shown && d.ghost == PointerDecorations::Ghost::Component) {
        if (const MarkStamp* stamp = componentGhostStamp(context, d, ws)) {
            ws.markStamp(*stamp, x, y);
        } else {
            DrawComponentGhost(drawingOn(context.drawing, ws), d.shape, d.orientation, x, y);
        }
        // A component is a cluster of small shapes: its box as one, so that the boxes to clear
        // and repaint stay few (many close boxes cost more to handle than the pixels between).
        if (ws.changedBoxCount() > kGhostBoxes) {
            marked += ws.takeChangedBounds();
        } else {
            marked += ws.takeChangedRegion();
        }
    }
    surface.overlayMarked = marked;
    return repaint + marked;
}

}  // namespace

QRegion UpdateDecorationOverlay(const DecorationContext& context) {
    PointerDecorations now = PointerDecorationsOf(context);
    DecorationOverlayRecord& drawn = context.editing.overlay;
    if (drawn.overlayResets == context.surface.overlayResets && drawn.decorations == now) return {};
    const QRegion repaint = drawPointerDecorations(context, now);
    drawn.decorations = std::move(now);
    drawn.overlayResets = context.surface.overlayResets;
    return repaint;
}

// ---------------------------------------------------------------------------------------------
// Pointer handlers

void UpdatePointerCursor(const PointerState& edit, PointerHost& host) {
    host.setWorkSpaceCursor(edit.tool != Tool::Select);
}

void PointerMove(const PointerContext& context, PointerHost& host, int x, int y) {
    PointerState& e = context.editing.pointer;
    takePointerPosition(e, context.view, x, y);
    UpdatePointerCursor(e, host);
    // Automatic scrolling, down and to the right only, while a button is held.
    if (e.buttonHeld) {
        const QRect& ws = context.workSpace;
        if (e.pointerPixel.y > ws.height() - kScrollMargin) host.scrollDownOneStep();
        if (e.pointerPixel.x > ws.width() - kScrollMargin) host.scrollRightOneStep();
    }
    host.showPosition(e.pointerBoard.x, e.pointerBoard.y);
}

void PointerDown(const PointerContext& context, PointerHost& host, PointerButton button, int x,
                 int y) {
    BoardModel& board = context.board;
    const EditingState& editing = context.editing;
    const SelectionRectangle& block = context.selection.rect;
    PointerState& e = context.editing.pointer;
    // The press acts where it happens, whatever came before it (a keyboard command, the
    // pointer leaving and coming back without a move, a zoom or a scroll).
    takePointerPosition(e, context.view, x, y);
    host.showPosition(e.pointerBoard.x, e.pointerBoard.y);
    e.buttonHeld = true;

    QStringList messages;
    bool modalShown = false;
    // An object placed is drawn at once; a full table places nothing and is reported at the
    // end of the press.
    auto placed = [&messages, &host](const std::optional<EntryChange>& entry, ObjectKind kind) {
        if (!entry) {
            messages.append(TableFullMessage(kind));
            return false;
        }
        host.drawBoardChange(BoardChange::of(*entry));
        return true;
    };
    const bool left = button == PointerButton::Left;
    const bool right = button == PointerButton::Right;
    bool blockPress = false;

    // The tests in their fixed order, each reading tool as it is at that moment.
    if (e.tool == Tool::Component) {
        placed(PlaceComponent(board, editing, context.components), ObjectKind::Component);
    }
    if (e.tool == Tool::Move) {
        e.tool = e.savedTool;
        host.releaseMoveButton();
        host.drawBoardChange(
            MoveSelection(board, context.view, block, e.pointerPixel.x, e.pointerPixel.y));
        blockPress = true;
    }
    if (e.tool == Tool::Copy) {
        e.tool = e.savedTool;
        host.releaseCopyButton();
        const BlockCopy copy =
            CopySelection(board, context.view, block, e.pointerPixel.x, e.pointerPixel.y);
        host.drawBoardChange(copy.change);
        if (copy.shortfall.any()) messages.append(CopyShortfallMessage(copy.shortfall));
        blockPress = true;
    }
    if (e.tool == Tool::Text && left) placed(PlaceText(board, editing), ObjectKind::Text);
    if (e.tool == Tool::Text && right) {
        host.openTextDialog();
        modalShown = true;
    }
    if (e.tool == Tool::Pad) placed(PlacePad(board, editing), ObjectKind::Pad);
    if (e.tool == Tool::Via) placed(PlaceVia(board, editing), ObjectKind::Via);
    if (e.tool == Tool::Fill) placed(PlaceFill(board, editing), ObjectKind::Fill);
    if (e.tool == Tool::Track && left) {
        if (e.trackInProgress) {
            // A full table adds nothing and the chain stays at its last point.
            const bool added = placed(AddTrackSegment(board, editing), ObjectKind::Track);
            if (added) e.anchorBoard = e.pointerBoard;
        } else {
            e.anchorBoard = e.pointerBoard;
            e.trackInProgress = true;
        }
    }
    if (e.tool == Tool::Track && right && e.trackInProgress) e.trackInProgress = false;
    // A rectangle drag starts at the pointer, unless the press completed a move or copy: in
    // Select its release would select anew and drop the selection just moved or copied, and
    // back in Board Size the block button took the one slot that saves the tool, so a board
    // drag could not return to the tool in use before. The anchor slot is the one a track
    // chain goes on from.
    if ((e.tool == Tool::BoardSize || e.tool == Tool::Select) && !blockPress) {
        e.rectangleDrag = true;
        e.anchorBoard = e.pointerBoard;
    }

    if (!messages.isEmpty()) {
        host.showMessage(messages.join(QLatin1Char('\n')));
        modalShown = true;
    }
    // The release of this press may go to the modal window instead of the work space.
    if (modalShown) e.buttonHeld = false;
}

void PointerUp(const PointerContext& context, PointerHost& host, int x, int y) {
    PointerState& e = context.editing.pointer;
    e.buttonHeld = false;
    takePointerPosition(e, context.view, x, y);
    host.showPosition(e.pointerBoard.x, e.pointerBoard.y);
    if (e.tool == Tool::Select && e.rectangleDrag) {
        e.rectangleDrag = false;
        host.drawBoardChange(SelectInRectangle(context.board, context.selection, context.view,
                                               e.anchorBoard.x, e.anchorBoard.y, e.pointerPixel.x,
                                               e.pointerPixel.y));
    }
    // Only a drag still in progress sets the board rectangle: a block press back in Board Size
    // started none, and an undo or redo in the middle of one has ended it; the anchor is not
    // that press's.
    if (e.tool == Tool::BoardSize && e.rectangleDrag) EndBoardSizeDrag(context, host);
}

void CancelToSelect(PointerState& edit) {
    edit.trackInProgress = false;
    edit.rectangleDrag = false;
    edit.tool = Tool::Select;
    edit.savedTool = Tool::Select;
}

void HidePointerDecorations(PointerState& edit) {
    edit.decorationsHidden = true;
}

// ---------------------------------------------------------------------------------------------
// Board size tool

void EndBoardSizeDrag(const PointerContext& context, PointerHost& host) {
    PointerState& e = context.editing.pointer;
    e.tool = e.savedTool;
    e.rectangleDrag = false;
    BoardRect& r = context.board.boardRect;
    const BoardRect previous = r;
    r.x1 = std::min(e.anchorBoard.x, e.pointerBoard.x);
    r.x2 = std::max(e.anchorBoard.x, e.pointerBoard.x);
    r.y1 = std::min(e.anchorBoard.y, e.pointerBoard.y);
    r.y2 = std::max(e.anchorBoard.y, e.pointerBoard.y);
    host.drawBoardChange(BoardChange::of(MovedBoardRect{previous}));
    host.releaseSizeButton();
}

}  // namespace veltrona
