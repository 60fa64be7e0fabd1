// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QFrame;
class QPushButton;

namespace veltrona {

struct ToolParameters;
class ShapeControl;
class SpinEdit;

/// The "Pad size" dialog: a spin edit of 1 .. 80 and a red circle whose radius is the size.
/// "Ok" stores the value as the size of new pads; "Close" stores nothing.
class PadSizeDialog final : public QDialog {
    Q_OBJECT

public:
    PadSizeDialog(ToolParameters& tools, QWidget* parent);

    void showCurrentValues();
    /// The circle centred on (70, 55) with the size OK would store for the text typed so far
    /// (brought into the range) as its radius.
    void sizeChanged();
    void accept() override;

    QFrame* frameBevel = nullptr;
    ShapeControl* sizePreview = nullptr;
    SpinEdit* sizeSpin = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    ToolParameters& tools_;
};

/// The circle preview of the size dialogs: left 70 - v, top 55 - v, width and height 2 v.
QRect CirclePreviewPlace(int value);

}  // namespace veltrona
