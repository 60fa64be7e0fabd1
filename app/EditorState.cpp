#include "app/EditorState.h"

namespace veltrona {

void EditorState::setDefaults() {
    settings.display.ComponentWidth = 2;
    view = ViewState{};
    components.drawOrientation = ShapeOrientation{};
    components.current = CurrentComponentRec{};
    editing.pointer = PointerState{};
    settings.colors = ColorSet{};
    editing.tools = ToolParameters{};
    ClearBoard(document.board);
    document.board.boardRect = BoardRect{};
    document.fileName = kUnnamedBoardFile;
    selection.filter = SelectFilterRec{};
    settings.print = PrintSettings{};
    settings.display.ShowComponents = true;
    components.shapeSelected = false;
    selection.rect = SelectionRectRec{};
}

}  // namespace veltrona
