// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ColorsDialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/DialogParts.h"

namespace veltrona {

namespace {

constexpr QRect kChangeColorLabel{8, 16, 105, 16};
constexpr int kRadioLeft = 8;
constexpr int kRadioTop = 40;
// Nine buttons from y = 40 put the last one at 40 + 8 x 16 = 168, ending at 185, just above the
// button row at 200.
constexpr int kRadioStep = 16;
constexpr QSize kRadioSize{113, 17};
// Four columns and four rows in 152 x 136 give cells of exactly 38 x 34 pixels.
constexpr QRect kColorGrid1{144, 40, 152, 136};
constexpr QRect kOkButtonPlace{96, 200, 89, 33};
constexpr QRect kCancelButtonPlace{200, 200, 89, 33};

/// The mark's text colour: black on light cells, white on dark ones.
QColor markColor(Color cell) {
    // The colour is resolved first, so that a system colour is judged by its actual shade. Cell
    // colour 0x00C0C0C0 has lightness 192 and gets a black mark; 0x00808000 has about 64 and gets
    // a white one.
    const QColor c = QColor::fromRgb(ResolveColor(cell));
    return c.lightness() > 127 ? Qt::black : Qt::white;
}

}  // namespace

// Compares the stored value without resolving it. Since 0 is also the black cell, a caller cannot
// tell black from a colour outside the palette; the slot itself keeps its value until a cell is
// picked.
int CellOfColor(Color color) noexcept {
    for (std::size_t i = 0; i < GridPalette.size(); ++i) {
        if (GridPalette[i] == color) return static_cast<int>(i);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The colour grid

ColorGrid::ColorGrid(QWidget* parent) : QWidget(parent) {
    // Qt then does not clear the background before painting, so paintEvent has to cover the whole
    // widget; the cells from cellRect leave no gaps.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColorGrid::setMarkedCell(int cell) {
    // Refusing a cell out of range keeps markedCell_ a valid palette index. No signal is sent from
    // here, so marking a cell from the dialog never changes a colour.
    if (cell < 0 || cell >= kColumns * kRows || cell == markedCell_) return;
    markedCell_ = cell;
    update();
}

// Each right or bottom edge comes from the same formula as the next cell's left or top edge, so
// neighbours meet without gap or overlap. At 152 x 136, cell 6 is column 2, row 1 and covers x 76
// to 113 and y 34 to 67.
QRect ColorGrid::cellRect(int cell) const noexcept {
    const int column = cell % kColumns;
    const int row = cell / kColumns;
    // Cells share the widget's width and height; the last column and row take the remainder.
    const int x0 = column * width() / kColumns;
    const int x1 = (column + 1) * width() / kColumns;
    const int y0 = row * height() / kRows;
    const int y1 = (row + 1) * height() / kRows;
    return {x0, y0, x1 - x0, y1 - y0};
}

int ColorGrid::cellAt(QPoint position) const noexcept {
    // Also guards the divisions below: a widget with no width or height contains no point. At 152
    // x 136, position (80, 40) gives column 320 / 152 = 2 and row 160 / 136 = 1, so cell 6.
    if (!rect().contains(position)) return -1;
    const int column = position.x() * kColumns / width();
    const int row = position.y() * kRows / height();
    return kColumns * row + column;
}

void ColorGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    for (int cell = 0; cell < kColumns * kRows; ++cell) {
        const QRect r = cellRect(cell);
        const Color color = GridPalette[static_cast<std::size_t>(cell)];
        painter.fillRect(r, QColor::fromRgb(ResolveColor(color)));
        if (cell == markedCell_) {
            painter.setPen(markColor(color));
            painter.drawText(r, Qt::AlignCenter, QStringLiteral("FG"));
        }
    }
}

// The mark moves before the signal goes out, so a receiver already finds markedCell() up to date.
void ColorGrid::pickAt(QPoint position) {
    const int cell = cellAt(position);
    if (cell < 0) return;
    setMarkedCell(cell);
    emit picked(cell);
}

void ColorGrid::mousePressEvent(QMouseEvent* event) {
    // A press on the marked cell still sends picked. This matters when the mark stands on cell 0
    // only because the slot's colour is not in the palette: pressing it then really sets black.
    if (event->button() == Qt::LeftButton) pickAt(event->position().toPoint());
    event->accept();
}

void ColorGrid::mouseMoveEvent(QMouseEvent* event) {
    // While the left button is held the press has grabbed the pointer: a drag over the
    // cells picks each cell it reaches.
    if ((event->buttons() & Qt::LeftButton) == 0) return;
    // During the grab the pointer may leave the widget, where cellAt gives -1 and nothing is
    // picked. The test against the marked cell keeps small moves within one cell from sending the
    // signal again.
    const int cell = cellAt(event->position().toPoint());
    if (cell >= 0 && cell != markedCell_) pickAt(event->position().toPoint());
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// The dialog

ColorsDialog::ColorsDialog(ColorSet& colors, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()), colors_(colors) {
    SetUpFixedDialog(*this, QStringLiteral("ColorWindow"), QStringLiteral("Colors"),
                     {kClientWidth, kClientHeight});
    setFont(SystemFont());

    changeColorLabel = MakeControl<QLabel>(this, QStringLiteral("changeColorLabel"),
                                           QStringLiteral("Change color to:"), kChangeColorLabel);

    // The slot is a reference to the dialog's own pointer member, so the loop below fills the
    // members through this table. Table order is the order on screen, top to bottom.
    struct Radio {
        QRadioButton*& slot;
        const char* name;
        const char* caption;
        void (ColorsDialog::*handler)();
    };
    const Radio radios[] = {
        {selectionRadio, "SelectRadio", "Selection", &ColorsDialog::chooseSelectSlot},
        {textRadio, "TextRadio", "Text", &ColorsDialog::chooseTextSlot},
        {componentRadio, "ComponentRadio", "Component", &ColorsDialog::chooseComponentSlot},
        {trackRadio, "TrackRadio", "Track", &ColorsDialog::chooseTrackSlot},
        {padRadio, "PadRadio", "Pad", &ColorsDialog::choosePadSlot},
        {viaRadio, "ViaRadio", "Via", &ColorsDialog::chooseViaSlot},
        {fillRadio, "FillRadio", "Fill", &ColorsDialog::chooseFillSlot},
        {gridRadio, "GridRadio", "Grid", &ColorsDialog::chooseGridSlot},
        {boardRadio, "BoardRadio", "Board", &ColorsDialog::chooseBoardSlot},
    };
    int top = kRadioTop;
    for (const Radio& r : radios) {
        r.slot = MakeControl<QRadioButton>(this, QString::fromLatin1(r.name),
                                           QString::fromLatin1(r.caption),
                                           QRect(QPoint(kRadioLeft, top), kRadioSize));
        top += kRadioStep;
        // Checked by the pointer or the arrow keys alike; the button losing the check does
        // nothing.
        const auto handler = r.handler;
        // The handler is captured by value because the table is local to the constructor and is
        // gone when the signal arrives.
        connect(r.slot, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked) (this->*handler)();
        });
    }

    colorGrid = new ColorGrid(this);
    colorGrid->setObjectName(QStringLiteral("colorGrid"));
    colorGrid->setGeometry(kColorGrid1);
    connect(colorGrid, &ColorGrid::picked, this, [this](int cell) { cellPicked(cell); });

    okButton = MakeOkButton(this, kOkButtonPlace);
    cancelButton = MakeCancelButton(this, kCancelButtonPlace);
    connect(okButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });

    // Must come after the radio buttons and the grid exist: checking the first button fires its
    // handler, which marks a cell in the grid.
    showCurrentValues();
}

// The working copy is refreshed before the button is checked, because the handler reads it. The
// last line marks the cell even when the Selection button was already checked and so sends no
// toggled signal.
void ColorsDialog::showCurrentValues() {
    colorsAccepted_ = false;
    workingColors_ = colors_;
    selectionRadio->setChecked(true);
    colorGrid->setMarkedCell(CellOfColor(workingColors_.selectionColor));
}

// Like the other choose methods, only moves the mark to show the slot's present colour; no colour
// changes. The default 0x0000FFFF, for example, marks cell 11.
void ColorsDialog::chooseSelectSlot() {
    colorGrid->setMarkedCell(CellOfColor(workingColors_.selectionColor));
}
void ColorsDialog::chooseTextSlot() {
    colorGrid->setMarkedCell(CellOfColor(workingColors_.textColor));
}
void ColorsDialog::chooseComponentSlot() {
    colorGrid->setMarkedCell(CellOfColor(workingColors_.componentColor));
}
void ColorsDialog::chooseTrackSlot() {
    colorGrid->setMarkedCell(CellOfColor(workingColors_.trackColor));
}
void ColorsDialog::choosePadSlot() {
    colorGrid->setMarkedCell(CellOfColor(workingColors_.padColor));
}
void ColorsDialog::chooseViaSlot() {
    colorGrid->setMarkedCell(CellOfColor(workingColors_.viaColor));
}
void ColorsDialog::chooseFillSlot() {
    colorGrid->setMarkedCell(CellOfColor(workingColors_.fillColor));
}
void ColorsDialog::chooseGridSlot() {
    colorGrid->setMarkedCell(CellOfColor(workingColors_.gridColor));
}
void ColorsDialog::chooseBoardSlot() {
    colorGrid->setMarkedCell(CellOfColor(workingColors_.boardColor));
}

// Returns a reference into the working copy, so assigning to it edits the slot directly. Selection
// is the fallback, used when none of the other eight buttons is checked.
Color& ColorsDialog::checkedSlot() noexcept {
    ColorSet& w = workingColors_;
    if (textRadio->isChecked()) return w.textColor;
    if (componentRadio->isChecked()) return w.componentColor;
    if (trackRadio->isChecked()) return w.trackColor;
    if (padRadio->isChecked()) return w.padColor;
    if (viaRadio->isChecked()) return w.viaColor;
    if (fillRadio->isChecked()) return w.fillColor;
    if (gridRadio->isChecked()) return w.gridColor;
    if (boardRadio->isChecked()) return w.boardColor;
    return w.selectionColor;
}

void ColorsDialog::cellPicked(int cell) {
    // Being public, this can be called with any number; the check protects the palette lookup.
    if (cell < 0 || cell >= static_cast<int>(GridPalette.size())) return;
    checkedSlot() = GridPalette[static_cast<std::size_t>(cell)];
    colorGrid->setMarkedCell(cell);
}

// The program's colours are replaced as a whole, and before the base call ends the dialog.
void ColorsDialog::accept() {
    colors_ = workingColors_;
    colorsAccepted_ = true;
    QDialog::accept();
}

}  // namespace veltrona
