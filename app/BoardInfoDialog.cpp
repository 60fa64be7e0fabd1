// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BoardInfoDialog.h"

#include <QLabel>
#include <QPushButton>

#include "model/Int16.h"
#include "platform/ui/DialogParts.h"
#include "model/BoardModel.h"
#include "settings/PrintSettings.h"

namespace veltrona {

namespace {

/// Hundredths of a centimetre in one board unit (1/100 inch = 0.0254 cm), times 100.
constexpr int32_t kCentimetreTenThousandthsPerUnit = 254;
// The count labels share this left edge and size, and differ only in their top.
constexpr int kValueLeft = 104;
constexpr QSize kValueSize{121, 16};
constexpr QRect kBoardValue{104, 136, 121, 16};
/// The board size's note when it cannot be computed takes two lines, centred on the line of
/// boardSizeLabel.
constexpr QRect kBoardNote{104, 128, 121, 32};
constexpr QRect kOkButtonPlace{72, 160, 89, 33};

/// One side of the board in centimetres, scaled to the board resolution: the difference as
/// unsigned 16-bit, times 0.0254 cm, times 100 / boardPpi, rounded once at the end. In
/// integers: difference * 254 / (100 * boardPpi), at most 65535 * 254 * 2 < 2^31.
int32_t sideInCentimetres(int16_t from, int16_t to, uint16_t boardPpi) noexcept {
    // The difference is formed in int, wrapped to 16 bits and read as unsigned, so a side longer
    // than 32767 keeps its length: from -20000 to 20000 gives 40000. Corners in reverse order give
    // a large value, not a negative one: from 10 to 0 gives 65526.
    const int32_t units = AsUnsigned16(Wrap16(to - from));
    // 1200 units at 96 pixels/inch: 304800 / 9600 = 31.75, shown as 32. The divisor is zero at a
    // resolution of 0, so the caller must rule that out first.
    return DivRoundHalfDown(units * kCentimetreTenThousandthsPerUnit, 100 * int32_t{boardPpi});
}

}  // namespace

// Both sides are rounded separately, each from its own pair of coordinates.
QString BoardSizeCaption(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t boardPpi) {
    // Must stay ahead of the calls below, which divide by the resolution.
    if (boardPpi == 0) return QStringLiteral("not computable at 0 pixels/inch");
    return QStringLiteral("%1x%2 cm")
        .arg(sideInCentimetres(x1, x2, boardPpi))
        .arg(sideInCentimetres(y1, y2, boardPpi));
}

// The board and the print settings are kept as references, not copies, so both must outlive the
// dialog.
BoardInfoDialog::BoardInfoDialog(const BoardModel& board, const PrintSettings& print,
                                 QWidget* parent)
    : QDialog(parent, FixedDialogFlags()), board_(board), print_(print) {
    SetUpFixedDialog(*this, QStringLiteral("InfoWindow"), QStringLiteral("Info"),
                     {kClientWidth, kClientHeight});
    setFont(SystemFont());

    const auto makeLabel = [this](const char* name, const QString& caption, const QRect& place) {
        return MakeControl<QLabel>(this, QString::fromLatin1(name), caption, place);
    };
    textsLabel = makeLabel("textsLabel", QStringLiteral("Texts:"), {56, 16, 40, 16});
    componentsLabel = makeLabel("componentsLabel", QStringLiteral("Components:"), {12, 32, 85, 16});
    tracksLabel = makeLabel("tracksLabel", QStringLiteral("Tracks:"), {50, 48, 47, 16});
    padsLabel = makeLabel("padsLabel", QStringLiteral("Pads:"), {60, 64, 37, 16});
    viasLabel = makeLabel("viasLabel", QStringLiteral("Vias:"), {64, 80, 32, 16});
    fillsLabel = makeLabel("fillsLabel", QStringLiteral("Fills:"), {64, 96, 32, 16});
    boardSizeLabel = makeLabel("boardSizeLabel", QStringLiteral("Board size:"), {16, 136, 75, 16});
    // Value labels start empty; showCurrentValues gives them their text.
    const auto valueLabel = [&](const char* name, int top) {
        return makeLabel(name, QString(), QRect(QPoint(kValueLeft, top), kValueSize));
    };
    textsValue = valueLabel("textsValue", 16);
    componentsValue = valueLabel("componentsValue", 32);
    tracksValue = valueLabel("tracksValue", 48);
    padsValue = valueLabel("padsValue", 64);
    viasValue = valueLabel("viasValue", 80);
    fillsValue = valueLabel("fillsValue", 96);
    boardSizeValue = makeLabel("boardSizeValue", QString(), kBoardValue);

    okButton = MakeOkButton(this, kOkButtonPlace);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    // Comes last, because it writes to the value labels made above.
    showCurrentValues();
}

// Reads the board and settings afresh through the references, so another call brings the labels up
// to date. Wrapping and place of the size label are set on each call as well, for either outcome.
void BoardInfoDialog::showCurrentValues() {
    const BoardModel& board = board_;
    // Counts are stored as signed 16-bit but shown as unsigned: a stored -25536 appears as 40000.
    const auto count = [](int16_t n) { return QString::number(AsUnsigned16(n)); };
    textsValue->setText(count(board.textCount));
    componentsValue->setText(count(board.compCount));
    tracksValue->setText(count(board.trackCount));
    padsValue->setText(count(board.padCount));
    viasValue->setText(count(board.viaCount));
    fillsValue->setText(count(board.fillCount));
    const BoardRect& r = board.boardRect;
    boardSizeValue->setText(BoardSizeCaption(r.x1, r.y1, r.x2, r.y2, print_.boardPpi));
    // The note, and a size too wide for its line, take two lines.
    const bool twoLines = print_.boardPpi == 0 || boardSizeValue->sizeHint().width() > kBoardValue.width();
    boardSizeValue->setWordWrap(twoLines);
    boardSizeValue->setGeometry(twoLines ? kBoardNote : kBoardValue);
    // Runs after the texts and the size label's place are final, since the fitting works on the
    // labels as they now stand.
    for (QLabel* value : {textsValue, componentsValue, tracksValue, padsValue, viasValue, fillsValue, boardSizeValue}) {
        FitToCaption(*value);
    }
}

}  // namespace veltrona
