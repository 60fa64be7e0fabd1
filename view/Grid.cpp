#include "view/Grid.h"

#include "view/ProgramState.h"

namespace veltrona {

void ClearWorkSpace(ProgramState& state) {
    Canvas& canvas = state.surface.workSpace;
    canvas.setPenColor(state.colors.BoardColor);
    canvas.setBrushColor(state.colors.BoardColor);
    canvas.setBrushStyle(BrushStyle::Solid);
    canvas.rectangle(0, 0, canvas.width(), canvas.height());
}

void DrawGrid(ProgramState& state) {
    if (state.view.zoom < 1) return;
    state.surface.workSpace.setPixelLattice(10 * state.view.zoom, state.colors.GridColor);
}

}  // namespace veltrona
