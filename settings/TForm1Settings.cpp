// The main window's Colors, Info and About commands; filled in with their windows.
#include "view/TForm1.h"

namespace veltrona {

void TForm1::connectSettings() {}
void TForm1::Colors1Click() {}
void TForm1::Info1Click() {}
void TForm1::About1Click() {}

}  // namespace veltrona
