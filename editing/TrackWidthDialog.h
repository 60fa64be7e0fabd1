// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QFrame;
class QPushButton;

namespace veltrona {

struct ToolParameters;
class ShapeControl;
class SpinEdit;

/// The "Track width" dialog: a spin edit of 1 .. 80 and a red bar as high as the width. OK
/// stores the value as the width of new tracks; Cancel stores nothing.
class TrackWidthDialog final : public QDialog {
    Q_OBJECT

public:
    TrackWidthDialog(ToolParameters& tools, QWidget* parent);

    void showCurrentValues();
    /// The bar's top at 55 - v div 2 and its height v, v being the width OK would store for
    /// the text typed so far (brought into the range); its left and width stay.
    void widthChanged();
    void accept() override;

    QFrame* frameBevel = nullptr;
    ShapeControl* widthPreview = nullptr;
    SpinEdit* widthSpin = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    ToolParameters& tools_;
};

}  // namespace veltrona
