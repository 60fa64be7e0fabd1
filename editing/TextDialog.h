// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace veltrona {

struct ToolParameters;

/// The most characters of a text that a board file keeps.
inline constexpr int kTextDialogMaxLength = 14;

/// The "Text:" dialog: the text of new texts. The field takes at most 14 characters, what a
/// board file keeps, and its hint says so; OK stores them; Cancel stores nothing.
class TextDialog final : public QDialog {
    Q_OBJECT

public:
    TextDialog(ToolParameters& tools, QWidget* parent);

    void showCurrentValues();
    void accept() override;

    QLineEdit* textEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    ToolParameters& tools_;
};

}  // namespace veltrona
