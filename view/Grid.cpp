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
    Canvas& canvas = state.surface.workSpace;
    const int step = 10 * state.view.zoom;
    for (int y = 0; y < canvas.height(); y += step) {
        for (int x = 0; x < canvas.width(); x += step) canvas.setPixel(x, y, state.colors.GridColor);
    }
}

}  // namespace veltrona
