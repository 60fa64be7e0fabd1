// The main window's selection commands: the Select options dialog and Cut.
#include "platform/ui/SpeedButton.h"
#include "selection/BlockOperations.h"
#include "selection/TSelectWin.h"
#include "view/TForm1.h"

namespace veltrona {

void TForm1::connectSelection() {
    connect(CutButton, &QToolButton::clicked, this, [this] { CutButtonClick(); });
    connect(SelectButton, &SpeedButton::doubleClicked, this, [this] { SelectButtonDblClick(); });
}

void TForm1::SelectButtonDblClick() {
    TSelectWin window(state().SelectFilter, this);
    window.exec();
}

void TForm1::CutButtonClick() {
    CutSelection(state());
    refreshSurface();
}

}  // namespace veltrona
