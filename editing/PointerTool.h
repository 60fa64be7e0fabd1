#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

#include "editing/EditingState.h"

namespace veltrona {

class Canvas;
struct EditorState;
struct Surface;
struct WorkSpaceDrawing;

// The editor's pointer state machine drives the whole editor (it places on the board, selects,
// scrolls the view and draws on the surface), so its handlers take the editor's state.
// The editor's pointer state machine: the current tool, the three
// work-space pointer handlers and the inverting pointer decorations (cross-hair, rubber line,
// rubber rectangle, component and block ghosts). Every decoration is drawn in the "not" pen
// mode and erased by drawing it again at the same place, so the handlers keep the picture and
// the pointer state in step: whatever the state says is shown is shown exactly once.

/// The pointer button of a press.
enum class PointerButton { Left, Right, Middle };

/// What the state machine needs of the window around it: the work space's cursor, the scroll
/// bars, the tool buttons it releases, the Text dialog, message boxes and the position
/// read-out. The main window implements it; a test can record the calls.
class PointerHost {
public:
    virtual ~PointerHost() = default;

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
    /// Runs the Text dialog modally; it may change CurrentText.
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
/// savedTool is one slot shared with the boardSizeButton.
void MoveButtonChanged(PointerState& edit, bool down);
void CopyButtonChanged(PointerState& edit, bool down);

// The pointer handlers.

/// The standard arrow in "Select", the cross in every other mode.
void UpdatePointerCursor(const EditorState& state, PointerHost& host);
/// A pointer move to work-space pixel (x, y) (outside the work space too while a press holds
/// the pointer): snaps it, moves the decorations, scrolls near the bottom and right edges
/// while a button is held, and updates the read-out.
void PointerMove(EditorState& state, PointerHost& host, int x, int y);
/// A press in the work space. It acts at the position of the last move, whatever the press's
/// own position, running the mode tests in their fixed order: a Move or Copy press restores
/// the saved mode first, so the later tests see the restored tool and act on the same press.
void PointerDown(EditorState& state, PointerHost& host, PointerButton button);
/// The release of a press: completes a Select or Board Size rectangle drag.
void PointerUp(EditorState& state, PointerHost& host);

/// Erases every decoration but the rubber rectangle (which lives only while a button is held)
/// and moves the pointer far outside the work space; nothing when they are already hidden.
/// They come back at the next pointer move in the work space.
void HidePointerDecorations(EditorState& state);

/// Completes a Board Size drag: the rectangle spanned by the press point and the pointer,
/// corners ordered, becomes the board rectangle; the corner marks move, the grid is mended,
/// the previous tool comes back and the boardSizeButton is released.
void EndBoardSizeDrag(EditorState& state, PointerHost& host);

// The decorations; each is its own inverse.

/// On the main window's surface, unclipped by the work space: white, one pixel, a vertical
/// line at x + L from T - 15 to T + H and a horizontal one at y + T from L - 15 to L + W,
/// (L, T, W, H) being the work space's place. Drawn in the surface's pen mode (set by caller).
void DrawCrosshair(Surface& surface, int32_t x, int32_t y);
/// The rubber line from the anchor to (x, y), inverting, one pixel wide.
void DrawRubberLine(Canvas& canvas, Point16 anchor, int32_t x, int32_t y);
/// The rubber rectangle from the anchor to (x, y): inverting, dashed, white, unfilled.
void DrawRubberRect(Canvas& canvas, Point16 anchor, int32_t x, int32_t y);
/// The component ghost: the current shape in the inverting mode with its reference point on
/// (x, y) at every zoom (the anchor is doubled at half size).
void DrawComponentGhost(const WorkSpaceDrawing& drawing, int32_t x, int32_t y);

}  // namespace veltrona
