/*
 * Prepares the work space for drawing, with its colours taken from the editor's settings.
 */
#include "view/Grid.h"

#include "view/EditorState.h"

namespace veltrona {

void ClearWorkSpace(EditorState& state) {
    Canvas& canvas = state.surface.workSpace;
    canvas.setPenColor(state.settings.colors.BoardColor);
    canvas.setBrushColor(state.settings.colors.BoardColor);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.rectangle(0, 0, canvas.width(), canvas.height());
}

void DrawGrid(EditorState& state) {
    // Leaves before a spacing of 10 * 0 could be set; zoom 2 gives 20 pixels.
    if (state.view.zoom < 1) return;
    state.surface.workSpace.setPixelLattice(10 * state.view.zoom, state.settings.colors.GridColor);
}

}  // namespace veltrona
