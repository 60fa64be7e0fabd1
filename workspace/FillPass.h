// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace veltrona {

struct WorkSpaceDrawing;

/// The board's fills as the full redraw draws them: DrawFillEntry for each in turn, with the
/// same pixels as a result, but without flooding an area twice. When the Fill colour is not the
/// Track colour a flood passes through earlier fills' paint, so each fill in an area that an
/// earlier fill of the pass flooded would paint the whole area again; such a fill instead paints
/// over only what was drawn into the area since, the fill markers' outlines, which is all that
/// flooding it again would change. An area whose edge a marker has opened (drawn over Track-
/// coloured pixels) is flooded again by its next fill; after a marker in the Track colour, or
/// with a pen that does not copy, every fill floods as DrawFillEntry does.
void DrawBoardFills(const WorkSpaceDrawing& drawing);

}  // namespace veltrona
