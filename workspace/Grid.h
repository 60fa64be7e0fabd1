// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace veltrona {

struct WorkSpaceDrawing;

/// Fills the whole work space with the Board colour (pen and brush, solid).
void ClearWorkSpace(const WorkSpaceDrawing& drawing);

/// Sets the grid dots: every 10 * zoom pixels from the work space's top-left pixel, in the
/// Grid colour, not shifted by the origin. Half size has no grid.
void DrawGrid(const WorkSpaceDrawing& drawing);

}  // namespace veltrona
