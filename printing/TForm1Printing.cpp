// The main window's printing commands; filled in with the printing windows.
#include "view/TForm1.h"

namespace veltrona {

void TForm1::connectPrinting() {}
void TForm1::Print2Click() {}
void TForm1::Printsetup1Click() {}
void TForm1::Printersetup1Click() {}
void TForm1::Whattoprint1Click() {}
void TForm1::Printpreview1Click() {}

}  // namespace veltrona
