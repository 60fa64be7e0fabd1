// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PrintDialog.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

#include "platform/ui/DialogParts.h"
#include "platform/ui/DialogService.h"
#include "printing/BoardPicture.h"
#include "printing/PictureControl.h"
#include "components/ComponentState.h"
#include "settings/Settings.h"

namespace veltrona {

namespace {

// Builds the board picture at the print scale, shows it in a scrolling window and sends it to the
// printer as single dots. The constructor sets up the controls and then calls showCurrentValues,
// which returns early if the scale or the size is refused. On OK, accept passes whatever
// boardPicture returns to PrintBoardPicture, which handles a null picture by printing a document
// without dots.
constexpr QRect kOkButtonPlace{56, 232, 89, 33};
constexpr QRect kCancelButtonPlace{160, 232, 89, 33};

// The alpha byte is masked out, so 0xFFFFFFFF and 0x00FFFFFF both count as white.
bool isWhite(QRgb pixel) noexcept {
    return (pixel & 0x00FFFFFFu) == 0x00FFFFFFu;
}

}  // namespace

void PrintBoardPicture(PrinterService& printer, const QImage* picture, bool portrait,
                       int dotsPerInch) {
    printer.setTitle(QStringLiteral("Veltrona"));
    printer.setOrientation(portrait ? PageOrientation::Portrait : PageOrientation::Landscape);
    // A value of 0 or less sends no resolution, which leaves the choice to the printer service.
    if (dotsPerInch > 0) printer.setResolution(dotsPerInch);
    printer.beginDocument();
    if (picture != nullptr) {
        for (int y = 0; y < picture->height(); ++y) {
            // Reading the scan line as QRgb needs a picture in a 32-bit format; other pixel sizes
            // would be misread.
            const auto* row = reinterpret_cast<const QRgb*>(picture->constScanLine(y));
            for (int x = 0; x < picture->width(); ++x) {
                if (!isWhite(row[x])) printer.setPixel(x, y, row[x] & 0x00FFFFFFu);
            }
        }
    }
    printer.endDocument();
}

PrintDialog::PrintDialog(const BoardModel& board, ComponentState& components,
                  const Settings& settings, PrinterService& printer, DialogService& dialogs,
                               QWidget* parent)
    : QDialog(parent), board_(board), components_(components), settings_(settings), printer_(printer), dialogs_(dialogs) {
    scrollArea = SetUpPictureWindow(*this, QStringLiteral("PrintBoardWin"),
                                    QStringLiteral("Send to printer..."), workSpaceArea);
    okButton = MakeOkButton(this, kOkButtonPlace);
    cancelButton = MakeCancelButton(this, kCancelButtonPlace);
    // The scroll area is stretched over the whole window in resizeEvent, so the buttons must lie
    // above it to stay visible and clickable.
    okButton->raise();
    cancelButton->raise();
    connect(okButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });

    // Comes last because it puts the picture into workSpaceArea, which SetUpPictureWindow has to
    // provide first.
    showCurrentValues();
}

PrintDialog::~PrintDialog() = default;

void PrintDialog::showCurrentValues() {
    // The constructor calls this before the window can be on screen, so messages belong to the
    // parent window where there is one.
    QWidget* messageParent = parentWidget() != nullptr ? parentWidget() : this;
    const PrintScale scale = PrintScaleFor(settings_.print);
    if (!scale.error.isEmpty()) {
        dialogs_.showMessage(messageParent, scale.error);
        return;
    }
    const PictureSize size = BoardPictureSize(board_.boardRect, scale.s);
    std::optional<QImage> picture = CreateBoardPictureOrSay(dialogs_, messageParent, size, true);
    if (!picture) return;
    // The calibration may make the finished picture larger than the one drawn.
    const QSize finished = ScaledPictureSize(picture->size(), settings_.artwork);
    // Checked before the board is drawn, so a picture that would be refused costs no drawing time.
    if (PictureSize{finished.width(), finished.height()}.pixels() > kMaxBoardPicturePixels) {
        dialogs_.showMessage(messageParent, PictureTooLargeMessage(size, true));
        return;
    }
    BuildBoardPicture(board_, components_, settings_.display.componentWidth, *picture, scale.s, settings_.print.whatToPrint);
    workSpaceArea->setPicture(
        ApplyArtworkOptions(std::move(*picture), board_.boardRect, scale.s, settings_.artwork));
}

const QImage* PrintDialog::boardPicture() const {
    return workSpaceArea->picture();
}

void PrintDialog::accept() {
    try {
        PrintBoardPicture(printer_, boardPicture(), settings_.print.portrait, settings_.print.printerDpi);
    } catch (const PrinterError& error) {
        // A printer error is reported and the window then closes as accepted, just as after a
        // successful job.
        dialogs_.showMessage(this, error.message());
    }
    QDialog::accept();
}

void PrintDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    scrollArea->setGeometry(rect());
}

}  // namespace veltrona
