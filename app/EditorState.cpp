// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditorState.h"

namespace veltrona {

// Resets board, view, tools, selection and settings in place, leaving the drawing surface and the
// loaded component library untouched.
void EditorState::setDefaults() {
    // Same width as the menu's Double entry.
    settings.display.componentWidth = 2;
    view = ViewState{};
    components.current = CurrentComponent{};
    editing.pointer = PointerState{};
    settings.colors = ColorSet{};
    editing.tools = ToolParameters{};
    ClearBoard(document.board);
    document.board.boardRect = BoardRect{};
    // While the name equals this constant, saveBoard() asks for a file name instead of writing.
    document.fileName = kUnnamedBoardFile;
    selection.filter = SelectionFilter{};
    settings.print = PrintSettings{};
    settings.display.showComponents = true;
    selection.rect = SelectionRectangle{};
}

}  // namespace veltrona
