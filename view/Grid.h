#pragma once

namespace veltrona {

struct EditorState;

/// Fills the whole work space with the Board colour (pen and brush, solid).
void ClearWorkSpace(EditorState& state);

/// Sets the grid dots: every 10 * zoom pixels from the work space's top-left pixel, in the
/// Grid colour, not shifted by the origin. Half size has no grid.
void DrawGrid(EditorState& state);

}  // namespace veltrona
