// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QFrame;
class QPushButton;

namespace veltrona {

struct ToolParameters;
class ShapeControl;
class SpinEdit;

/// The "Via size" dialog: the outer size (1 .. 80) and the hole size (1 .. 50), each with a
/// circle preview, the hole drawn over the outer circle in the button-face colour. "Ok" stores
/// both; Cancel stores nothing. The two values are not related to each other.
class ViaSizeDialog final : public QDialog {
    Q_OBJECT

public:
    ViaSizeDialog(ToolParameters& tools, QWidget* parent);

    void showCurrentValues();
    /// Each circle shows the size OK would store for its field's text typed so far.
    void outerSizeChanged();
    void holeSizeChanged();
    void accept() override;

    QFrame* frameBevel = nullptr;
    ShapeControl* outerPreview = nullptr;
    ShapeControl* holePreview = nullptr;
    SpinEdit* outerSizeSpin = nullptr;
    SpinEdit* holeSizeSpin = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    ToolParameters& tools_;
};

}  // namespace veltrona
