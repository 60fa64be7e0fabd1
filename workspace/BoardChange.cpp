// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/BoardChange.h"

#include "workspace/Grid.h"
#include "workspace/Renderer.h"
#include "workspace/WorkSpaceDrawing.h"

namespace veltrona {

void DrawBoardChange(const WorkSpaceDrawing& drawing, const BoardChange& change) {
    // The pen mode outlasts a drawing, so it is set here once for all the steps.
    drawing.canvas.setPenMode(PenMode::Copy);
    for (const BoardChange::Step& step : change.steps) {
        if (const auto* entry = std::get_if<EntryChange>(&step)) {
            DrawEntry(drawing, entry->kind, entry->index, entry->selected);
        } else if (std::holds_alternative<WholeBoard>(step)) {
            RedrawWorkSpace(drawing);
        } else if (const auto* moved = std::get_if<MovedBoardRect>(&step)) {
            // The board already holds the new rectangle, so the old one comes from the step.
            // Erasing goes first, as it would cut into new marks that overlap the old.
            EraseBoardCorners(drawing, moved->previous);
            DrawBoardCorners(drawing);
            DrawGrid(drawing);
        }
    }
}

}  // namespace veltrona
