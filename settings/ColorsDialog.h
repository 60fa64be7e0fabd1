// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <array>

#include "settings/DisplaySettings.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace veltrona {

/// The 16 colours of the Colors dialog's grid, by cell index (4 x row + column).
inline constexpr std::array<Color, 16> GridPalette = {
    0x00000000, 0x00000080, 0x00008000, 0x00008080, 0x00800000, 0x00800080, 0x00808000, 0x00808080,
    0x00C0C0C0, 0x000000FF, 0x0000FF00, 0x0000FFFF, 0x00FF0000, 0x00FF00FF, 0x00FFFF00, 0x00FFFFFF};

/// The grid cell whose palette colour equals `color` (all 32 bits); 0 when none does, as for
/// a system colour.
int CellOfColor(Color color) noexcept;

/// A 4 x 4 grid of the palette's colours. One cell is marked ("FG" is written in it). A press
/// of the left button picks the cell under the pointer, and so does every cell the pointer
/// passes over while the left button is held; the other buttons do nothing.
class ColorGrid final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 4;

    explicit ColorGrid(QWidget* parent);

    int markedCell() const noexcept { return markedCell_; }
    void setMarkedCell(int cell);
    /// The cell at a widget position; -1 outside the grid.
    int cellAt(QPoint position) const noexcept;
    /// The rectangle a cell covers in the widget.
    QRect cellRect(int cell) const noexcept;

signals:
    /// The user picked `cell` with the left button.
    void picked(int cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void pickAt(QPoint position);

    int markedCell_ = 0;  ///< Guaranteed to be 0 .. 15.
};

/// The "Colors" dialog. It edits a working copy of the nine colours; picking a grid cell sets
/// the slot of the checked radio button to that cell's colour. OK copies the working colours
/// into the program's colours and sets colorsAccepted(); Cancel (or the close box) changes
/// nothing.
class ColorsDialog final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 302;
    static constexpr int kClientHeight = 240;

    ColorsDialog(ColorSet& colors, QWidget* parent);

    // What the controls do.
    void showCurrentValues();
    void chooseSelectSlot();
    void chooseTextSlot();
    void chooseComponentSlot();
    void chooseTrackSlot();
    void choosePadSlot();
    void chooseViaSlot();
    void chooseFillSlot();
    void chooseGridSlot();
    void chooseBoardSlot();
    void cellPicked(int cell);
    void accept() override;

    const ColorSet& workingColors() const noexcept { return workingColors_; }
    bool colorsAccepted() const noexcept { return colorsAccepted_; }

    QLabel* changeColorLabel = nullptr;
    QRadioButton* selectionRadio = nullptr;
    QRadioButton* textRadio = nullptr;
    QRadioButton* componentRadio = nullptr;
    QRadioButton* trackRadio = nullptr;
    QRadioButton* padRadio = nullptr;
    QRadioButton* viaRadio = nullptr;
    QRadioButton* fillRadio = nullptr;
    QRadioButton* gridRadio = nullptr;
    QRadioButton* boardRadio = nullptr;
    ColorGrid* colorGrid = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    /// The working slot that the checked radio button stands for.
    Color& checkedSlot() noexcept;

    ColorSet& colors_;
    ColorSet workingColors_;
    bool colorsAccepted_ = false;
};

}  // namespace veltrona
