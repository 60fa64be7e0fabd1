// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class QDialog;
class QFrame;
class QPushButton;
class QWidget;

namespace veltrona {

// The pieces the program's fixed-size dialogs are built from.

/// Window flags of a fixed dialog border: caption and close box, no sizing.
Qt::WindowFlags FixedDialogFlags() noexcept;

/// The 13-pixel "System" font of the dialogs that use it.
QFont SystemFont();

/// Names a fixed dialog, gives it its caption and a client area fixed at `clientSize` (no size
/// grip), and moves it so that the client area is centred on the screen of its parent, or on
/// the primary screen when it has none. The dialog keeps its own font.
void SetUpFixedDialog(QDialog& dialog, const QString& objectName, const QString& caption,
                      QSize clientSize);

/// Grows a label, check box, radio button or push button that is too small for its caption so
/// that the caption shows whole: to the width of its size hint (the text with the control's
/// indicator and margins) and to the height of its text and indicator (a label or push button:
/// of its size hint; a word-wrapping label: of its lines at its width). It never shrinks. The
/// width grows away from the side the caption is aligned to (a check box or radio button to
/// the right, a push button on both sides), the height on both sides, so the caption stays
/// where it was designed. Any other widget, or one without a caption, is left as it is.
void FitToCaption(QWidget& control);

/// A control shown with a caption (a check box, radio button, label or push button), named and
/// placed at `place`, or larger where its caption needs more room (FitToCaption).
template <typename Control>
Control* MakeControl(QWidget* parent, const QString& name, const QString& caption,
                     const QRect& place) {
    auto* control = new Control(caption, parent);
    control->setObjectName(name);
    control->setGeometry(place);
    FitToCaption(*control);
    return control;
}

/// A sunken bevel frame at `place`.
QFrame* MakeBevel(QWidget* parent, const QString& name, const QRect& place);

/// A plain push button at `place`.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& place);

/// The bitmap OK button at `place`: the OK glyph and caption, the dialog's default button.
QPushButton* MakeOkButton(QWidget* parent, const QRect& place,
                          const QString& name = QStringLiteral("okButton"));

/// The bitmap Cancel button at `place`, named cancelButton.
QPushButton* MakeCancelButton(QWidget* parent, const QRect& place);

}  // namespace veltrona
