// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace veltrona {

struct PrintSettings;

/// The "What to print?" window: three radio buttons for whatToPrint; OK stores the checked
/// one, Cancel (or the close box) changes nothing.
class WhatToPrintDialog final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 254;
    static constexpr int kClientHeight = 111;

    WhatToPrintDialog(PrintSettings& settings, QWidget* parent);

    void showCurrentValues();
    void accept() override;

    QRadioButton* componentsRadio = nullptr;
    QRadioButton* boardRadio = nullptr;
    QRadioButton* bothRadio = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    PrintSettings& settings_;
};

}  // namespace veltrona
