#pragma once

#include <QRect>
#include <Qt>

class QDialog;
class QPushButton;
class QWidget;

namespace veltrona {

/// Window flags of a fixed dialog border: caption and close box, no sizing.
Qt::WindowFlags FixedDialogFlags() noexcept;
/// The bitmap OK and Cancel buttons at their designed places, named BitBtn1 and BitBtn2.
QPushButton* MakeOkButton(QWidget* parent, const QRect& place);
QPushButton* MakeCancelButton(QWidget* parent, const QRect& place);
/// Moves the window so that it is centred on its screen.
void CentreOnScreen(QDialog& dialog);

}  // namespace veltrona
