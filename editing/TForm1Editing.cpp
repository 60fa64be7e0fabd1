// The main window's tool buttons and pointer events. The pointer state machine itself comes
// with the editing tools; until then the tool buttons and pointer events are connected but
// act on nothing.
#include "view/TForm1.h"

namespace veltrona {

void TForm1::connectEditing() {}

void TForm1::SelectButtonClick() {}
void TForm1::FontButtonClick() {}
void TForm1::CompButtonClick() {}
void TForm1::TrackButtonClick() {}
void TForm1::PadButtonClick() {}
void TForm1::ViaButtonClick() {}
void TForm1::FillButtonClick() {}
void TForm1::SizeButtonClick() {}
void TForm1::MoveButtonClick() {}
void TForm1::CopyButtonClick() {}
void TForm1::FontButtonDblCLick() {}
void TForm1::CompDblClick() {}
void TForm1::TrackButtonDblClick() {}
void TForm1::PadButtonDblClick() {}
void TForm1::ViaButtonDblClick() {}
void TForm1::WorkSpaceMouseMove(int, int) {}
void TForm1::WorkSpaceMouseDown(Qt::MouseButton) {}
void TForm1::WorkSpaceMouseUp(Qt::MouseButton) {}
void TForm1::HorzPosMouseMove() {}
void TForm1::VertPosMouseMove() {}
void TForm1::Form1MouseMove() {}
void TForm1::HidePointerDecorations() {}
void TForm1::ShowPosition(int16_t, int16_t) {}

}  // namespace veltrona
