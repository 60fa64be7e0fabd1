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
class TTrackWin final : public QDialog {
    Q_OBJECT

public:
    TTrackWin(ToolParameters& tools, QWidget* parent);

    void TrackWinCreate();
    /// The bar's top at 55 - v div 2 and its height v; its left and width stay.
    void SpinEdit1Change();
    void BitBtn1Click();
    void BitBtn2Click();

    QFrame* Bevel1 = nullptr;
    ShapeControl* Shape1 = nullptr;
    SpinEdit* SpinEdit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    ToolParameters& tools_;
};

}  // namespace veltrona
