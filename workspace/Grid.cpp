// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/Grid.h"

#include "workspace/WorkSpaceDrawing.h"

namespace veltrona {

// Paints the first and last layers of a full redraw: the board-coloured ground under everything,
// then the lattice of grid dots over the drawn objects.
void ClearWorkSpace(const WorkSpaceDrawing& drawing) {
    Canvas& canvas = drawing.canvas;
    canvas.setPenColor(drawing.colors.boardColor);
    canvas.setBrushColor(drawing.colors.boardColor);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.rectangle(0, 0, canvas.width(), canvas.height());
}

void DrawGrid(const WorkSpaceDrawing& drawing) {
    // At half size 10 * zoom would give no usable dot spacing.
    if (drawing.view.zoom < 1) return;
    drawing.canvas.setPixelLattice(10 * drawing.view.zoom, drawing.colors.gridColor);
}

}  // namespace veltrona
