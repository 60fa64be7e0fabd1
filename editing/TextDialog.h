#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace veltrona {

struct ToolParameters;

/// The "Text:" dialog: the text of new texts. OK stores the first 15 characters of the field;
/// Cancel stores nothing.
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
