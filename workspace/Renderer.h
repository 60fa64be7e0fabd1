// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

// The one header for every work-space drawing routine: clearing and the grid, component
// shapes, and the renderer below.
#include "components/ShapeDrawing.h"
#include "workspace/Grid.h"
#include "workspace/WorkSpaceDrawing.h"

namespace veltrona {

struct WorkSpaceDrawing;

// The work-space renderer. The single-object routines take work-space pixel positions; at a
// positive zoom they multiply the sizes they are given by the zoom themselves, at half size
// the caller passes the sizes already halved. `selected` chooses the Selection colour. All of
// them draw in the pen mode the canvas is in (copy, except around the pointer's ghosts).

/// The text with its top-left corner at (x, y), clear background, fontSize * zoom points
/// (fontSize points at half size).
void DrawBoardText(const WorkSpaceDrawing& drawing, int32_t x, int32_t y, uint8_t fontStyle, int fontSize,
                   const QString& fontName, const QString& text, bool selected);
/// A line of width * zoom pixels (width at half size); the pen width is 1 afterwards.
void DrawTrack(const WorkSpaceDrawing& drawing, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int width,
               bool selected);
/// A filled circle of radius size * zoom (size at half size).
void DrawPad(const WorkSpaceDrawing& drawing, int32_t x, int32_t y, int size, bool selected);
/// A filled circle of radius size with a hole of radius hole in the Board colour.
void DrawVia(const WorkSpaceDrawing& drawing, int32_t x, int32_t y, int size, int hole, bool selected);
/// Unless selected, a flood fill in the Fill colour up to the Track colour; at a positive zoom
/// a 4 x 4 marker outlined in silver, or yellow when selected.
void DrawFill(const WorkSpaceDrawing& drawing, int32_t x, int32_t y, bool selected);
/// The eight 40-pixel black marks, three pixels wide, at the corners of the board rectangle.
void DrawBoardCorners(const WorkSpaceDrawing& drawing);
/// The same marks in the Board colour.
void EraseBoardCorners(const WorkSpaceDrawing& drawing);
/// The same marks in the Board colour at the corners of `rect` (a board rectangle no longer
/// the board's).
void EraseBoardCorners(const WorkSpaceDrawing& drawing, const BoardRect& rect);

// Board entry i (1 .. count) of one kind drawn as the full pass draws it at the current zoom:
// the position through the view transform and the size scaled or halved.
void DrawTextEntry(const WorkSpaceDrawing& drawing, int i, bool selected);
void DrawTrackEntry(const WorkSpaceDrawing& drawing, int i, bool selected);
void DrawPadEntry(const WorkSpaceDrawing& drawing, int i, bool selected);
void DrawViaEntry(const WorkSpaceDrawing& drawing, int i, bool selected);
void DrawFillEntry(const WorkSpaceDrawing& drawing, int i, bool selected);
/// Draws the component with the library's shape of its name in its orientation (in the
/// Selection colour when selected); the library and the current component are only read.
void DrawComponentEntry(const WorkSpaceDrawing& drawing, int i, bool selected);
/// Entry i of `kind` by the routine of its kind above (a component whatever "Show components"
/// says).
void DrawEntry(const WorkSpaceDrawing& drawing, ObjectKind kind, int i, bool selected);

/// The component's anchor for DrawComponentShape: zoom * x + origin, or x + 2 * origin at
/// half size (where the shape drawing halves anchor and offsets together).
int32_t ComponentAnchorX(const WorkSpaceDrawing& drawing, int16_t x) noexcept;
int32_t ComponentAnchorY(const WorkSpaceDrawing& drawing, int16_t y) noexcept;

/// DrawComponentShape on the work space: the view's zoom, the display's outline width.
void DrawComponentShape(const WorkSpaceDrawing& drawing, const CompShape& shape,
                        const ShapeOrientation& orientation, int32_t anchorX, int32_t anchorY,
                        bool selected = false);

/// Texts, tracks, pads, vias, fills (DrawBoardFills), components (while showComponents), the
/// corner marks.
void DrawBoard(const WorkSpaceDrawing& drawing);
/// ClearWorkSpace, DrawBoard, DrawGrid.
void RedrawWorkSpace(const WorkSpaceDrawing& drawing);

}  // namespace veltrona
