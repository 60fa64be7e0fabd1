// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace veltrona {

struct SelectionFilter;

/// The "Select options" dialog: one box per object kind, ticked when a rectangle selection
/// takes that kind. The boxes show the filter in force when the dialog is created; OK writes
/// the six ticks back into the filter, Cancel (or the close box) leaves it as it was.
class SelectionFilterDialog final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 216;
    static constexpr int kClientHeight = 153;

    SelectionFilterDialog(SelectionFilter& filter, QWidget* parent);

    void accept() override;

    QCheckBox* textsCheck = nullptr;
    QCheckBox* componentsCheck = nullptr;
    QCheckBox* tracksCheck = nullptr;
    QCheckBox* padsCheck = nullptr;
    QCheckBox* viasCheck = nullptr;
    QCheckBox* fillsCheck = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    SelectionFilter& filter_;
};

}  // namespace veltrona
