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
class TViaWin final : public QDialog {
    Q_OBJECT

public:
    TViaWin(ToolParameters& tools, QWidget* parent);

    void WinCreate();
    void SpinEdit1Change();
    void SpinEdit2Change();
    void BitBtn1Click();
    void BitBtn2Click();

    QFrame* Bevel1 = nullptr;
    ShapeControl* Shape1 = nullptr;
    ShapeControl* Shape2 = nullptr;
    SpinEdit* SpinEdit1 = nullptr;
    SpinEdit* SpinEdit2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    ToolParameters& tools_;
};

}  // namespace veltrona
