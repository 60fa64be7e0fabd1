// The main window's selection commands; filled in with the selection tools.
#include "view/TForm1.h"

namespace veltrona {

void TForm1::connectSelection() {}
void TForm1::SelectButtonDblClick() {}
void TForm1::CutButtonClick() {}

}  // namespace veltrona
