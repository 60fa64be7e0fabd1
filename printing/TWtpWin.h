#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace veltrona {

struct PrintSettings;

/// The "What to print?" window: three radio buttons for whatToPrint; OK stores the checked
/// one, Cancel (or the close box) changes nothing.
class TWtpWin final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 254;
    static constexpr int kClientHeight = 111;

    TWtpWin(PrintSettings& settings, QWidget* parent);

    void WinCreate();
    void BitBtn1Click();
    void BitBtn2Click();

    QRadioButton* CompRadio = nullptr;
    QRadioButton* BoardRadio = nullptr;
    QRadioButton* BothRadio = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    PrintSettings& settings_;
};

}  // namespace veltrona
