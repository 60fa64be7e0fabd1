// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <cstdint>
#include <string_view>

#include "editing/EditingState.h"
#include "editing/PointerDecorations.h"
#include "platform/Canvas.h"
#include "workspace/WorkSpaceDrawing.h"

namespace veltrona {

struct BoardChange;
struct BoardModel;
struct ComponentState;
struct SelectionRectangle;
struct SelectionState;
struct Surface;
struct ViewState;

// The editor's pointer state machine: the current tool, the three work-space pointer handlers
// and the pointer decorations (cross-hair, rubber line, rubber rectangle, component and block
// ghosts). The handlers change the board, the selection and the pointer state; what they
// change on the board goes to the host to be drawn, and everything else of the window
// (scrolling, buttons, dialogs) goes through the host too. The decorations are never drawn
// into the picture: the state describes them (PointerDecorationsOf) and
// UpdateDecorationOverlay marks them on the surface's overlay, which the screen composes over
// the picture, each marked pixel inverted. Overlapping decorations mark the union of their
// pixels, inverted once, so one never cancels another; taking one away is repainting the boxes
// it covered.

/// The pointer button of a press.
enum class PointerButton { Left, Right, Middle };

/// What the pointer handlers work on: the board they place on and select in, the pointer
/// state and the tools' parameters, the selection, the view the pointer is seen through, the
/// current component placed, and the work space's place in the window (the pointer scrolls
/// near its bottom and right edges). The application builds it from its state.
struct PointerContext {
    BoardModel& board;
    EditingState& editing;
    SelectionState& selection;
    const ViewState& view;
    const ComponentState& components;
    const QRect& workSpace;
};

/// What the decorations are described from and marked with: the work-space drawing (the view,
/// the colours, the outline width and the current component the ghost is drawn from), the
/// pointer state and the record of the overlay last marked, the selection rectangle (the block
/// ghost's size) and the surface whose overlay is marked (and whose work-space canvas's pen
/// the block ghost takes).
struct DecorationContext {
    WorkSpaceDrawing drawing;
    EditingState& editing;
    const SelectionRectangle& selectionRect;
    Surface& surface;
};

/// What the state machine needs of the window around it: the picture it has the board's
/// changes drawn on, the work space's cursor, the scroll bars, the tool buttons it releases,
/// the Text dialog, message boxes and the position read-out. The main window implements it; a
/// test can record the calls.
class PointerHost {
public:
    virtual ~PointerHost() = default;

    /// Draws what an edit of the press changed on the board into the work space's picture
    /// (DrawBoardChange). Called right after each edit, before the press goes on to anything
    /// that shows the picture (a message box, the Text dialog).
    virtual void drawBoardChange(const BoardChange& change) = 0;

    /// Sets the work space's cursor: the cross when `cross`, the standard arrow otherwise.
    virtual void setWorkSpaceCursor(bool cross) = 0;
    /// Moves the vertical scroll bar one position down unless it is at its maximum; its change
    /// handling then moves the view and redraws the work space.
    virtual void scrollDownOneStep() = 0;
    /// The same for the horizontal scroll bar, one position to the right.
    virtual void scrollRightOneStep() = 0;
    /// Shows the button up without running its click handler.
    virtual void releaseMoveButton() = 0;
    virtual void releaseCopyButton() = 0;
    virtual void releaseSizeButton() = 0;
    /// Runs the Text dialog modally; it may change currentText.
    virtual void openTextDialog() = 0;
    /// A modal message box with one OK button.
    virtual void showMessage(const QString& text) = 0;
    /// Writes the position read-out for a board position.
    virtual void showPosition(int16_t x, int16_t y) = 0;
};

// Tool buttons. Each receives the button's new up/down state where it has one.

/// A group-1 tool button (Select, Font, Comp, Track, Pad, Via, Fill): tool := its text,
/// and any track chain ends. Choosing the tool that is already in use does the same.
void ChooseTool(PointerState& edit, Tool tool);
/// boardSizeButton: down saves the mode and enters "Board Size"; up puts the saved mode back.
/// Either way no rectangle drag is in progress afterwards.
void SizeButtonChanged(PointerState& edit, bool down);
/// moveButton / copyButton: down saves the mode and enters "Move" / "Copy"; up puts it back.
/// savedTool is one slot shared with the boardSizeButton. `otherWasDown`: the other block
/// button was down and this one going down releases it; the mode saved when that one went
/// down stays saved, so going up later returns to the tool in use before either.
void MoveButtonChanged(PointerState& edit, bool down, bool otherWasDown = false);
void CopyButtonChanged(PointerState& edit, bool down, bool otherWasDown = false);

// The pointer handlers.

/// The standard arrow in "Select", the cross in every other mode.
void UpdatePointerCursor(const PointerState& edit, PointerHost& host);
/// A pointer move to work-space pixel (x, y) (outside the work space too while a press holds
/// the pointer): snaps it, moves the decorations, scrolls near the bottom and right edges
/// while a button is held, and updates the read-out.
void PointerMove(const PointerContext& context, PointerHost& host, int x, int y);
/// A press in the work space at work-space pixel (x, y), the press's own position, snapped
/// and converted as a move does. It runs the mode tests in their fixed order: a Move or Copy
/// press restores the saved mode first, so the later tests see the restored tool and act on
/// the same press (a block press never also starts a selection rectangle).
void PointerDown(const PointerContext& context, PointerHost& host, PointerButton button, int x,
                 int y);
/// The release of a press at work-space pixel (x, y): completes a Select or Board Size
/// rectangle drag still in progress at that (snapped) point.
void PointerUp(const PointerContext& context, PointerHost& host, int x, int y);

/// Escape: a track chain or a rectangle drag in progress ends (a Board Size drag leaves the
/// board rectangle as it was) and the Select tool comes back from any tool or mode, nothing
/// saved to return to. The caller puts the buttons up and Select down.
void CancelToSelect(PointerState& edit);

/// The pointer is no longer over the work space: no decoration is shown until the next move
/// over it. The pointer's last position is kept.
void HidePointerDecorations(PointerState& edit);

/// Completes a Board Size drag: the rectangle spanned by the press point and the pointer,
/// corners ordered, becomes the board rectangle; the host draws the corner marks moved (and
/// the grid mended), the previous tool comes back and the boardSizeButton is released.
void EndBoardSizeDrag(const PointerContext& context, PointerHost& host);

// The decorations. Each draws its pixels on the canvas given in the "not" mode; on a marking
// canvas (the overlay's) the same pixels are marked instead.

/// On a canvas over the whole surface, unclipped by the work space: white, one pixel, a
/// vertical line at x + L from T - 15 to T + H and a horizontal one at y + T from L - 15 to
/// L + W, (L, T, W, H) being the work space's place. Drawn in the canvas's pen mode.
void DrawCrosshair(Canvas& window, const QRect& workSpace, int32_t x, int32_t y);
/// The rubber line from the anchor (work-space pixels) to (x, y), inverting, one pixel wide.
void DrawRubberLine(Canvas& canvas, QPoint anchor, int32_t x, int32_t y);
/// The rubber rectangle from the anchor to (x, y): inverting, dashed, white, unfilled.
void DrawRubberRect(Canvas& canvas, QPoint anchor, int32_t x, int32_t y);
/// A component ghost: the shape in the orientation, in the inverting mode with its reference
/// point on (x, y) at every zoom (the anchor is doubled at half size).
void DrawComponentGhost(const WorkSpaceDrawing& drawing, const CompShape& shape,
                        const ShapeOrientation& orientation, int32_t x, int32_t y);
/// The ghost of the shape and orientation the placing tool draws.
void DrawComponentGhost(const WorkSpaceDrawing& drawing, int32_t x, int32_t y);

/// The decorations the pointer state calls for: the cross-hair at the pointer, the rubber line
/// of a track chain, the rubber rectangle of a drag, the ghost of "Comp", "Move" or "Copy";
/// none while the pointer is away from the work space.
PointerDecorations PointerDecorationsOf(const DecorationContext& context);

/// Brings the surface's overlay in line with the pointer state; when the decorations are the
/// ones drawn last on this overlay, nothing is drawn. Returns the boxes of the screen to
/// repaint (where old and new decorations lie), empty when nothing changed.
QRegion UpdateDecorationOverlay(const DecorationContext& context);

}  // namespace veltrona
