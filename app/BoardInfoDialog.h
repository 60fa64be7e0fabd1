// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QPushButton;

namespace veltrona {

struct BoardModel;
struct PrintSettings;

/// numerator / denominator rounded to the nearest integer, a value exactly halfway rounding
/// down (12.5 gives 12, 12.51 gives 13). Exact in integers; numerator >= 0, denominator > 0.
constexpr int32_t DivRoundHalfDown(int32_t numerator, int32_t denominator) noexcept {
    return (2 * numerator + denominator - 1) / (2 * denominator);
}

/// The board size caption: each side's difference taken as unsigned 16-bit, in centimetres
/// (a board unit is 0.0254 cm, so about 39.37 units make one), scaled by 100 / boardPpi and
/// rounded with DivRoundHalfDown: "12x8 cm" for the start-up board at 96 pixels/inch. A
/// resolution of 0 gives no size, and the caption says so.
QString BoardSizeCaption(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t boardPpi);

/// The "Info" window: the number of objects of each kind and the board's size, as they are
/// when the window is created.
class BoardInfoDialog final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 229;
    static constexpr int kClientHeight = 200;

    BoardInfoDialog(const BoardModel& board, const PrintSettings& print, QWidget* parent);

    /// Fills the value labels.
    void showCurrentValues();

    QLabel* textsLabel = nullptr;
    QLabel* componentsLabel = nullptr;
    QLabel* tracksLabel = nullptr;
    QLabel* padsLabel = nullptr;
    QLabel* viasLabel = nullptr;
    QLabel* fillsLabel = nullptr;
    QLabel* boardSizeLabel = nullptr;
    QLabel* textsValue = nullptr;
    QLabel* componentsValue = nullptr;
    QLabel* tracksValue = nullptr;
    QLabel* padsValue = nullptr;
    QLabel* viasValue = nullptr;
    QLabel* fillsValue = nullptr;
    QLabel* boardSizeValue = nullptr;
    QPushButton* okButton = nullptr;

private:
    const BoardModel& board_;
    const PrintSettings& print_;
};

}  // namespace veltrona
