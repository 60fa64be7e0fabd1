#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace veltrona {

struct ToolParameters;

/// The "Text:" dialog: the text of new texts. OK stores the first 15 characters of the field;
/// Cancel stores nothing.
class TTextsWin final : public QDialog {
    Q_OBJECT

public:
    TTextsWin(ToolParameters& tools, QWidget* parent);

    void WinCreate();
    void BitBtn1Click();
    void BitBtn2Click();

    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    ToolParameters& tools_;
};

}  // namespace veltrona
