// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/PrinterService.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ui/PrinterSetupDialog.h"

namespace veltrona {

namespace {

constexpr int kFirstPageSide = 1024;

/// A rectangle of dots of one colour, open while the rows below may still extend it.
struct Block {
    int x = 0;
    int width = 0;
    int top = 0;
    QRgb color = 0;
};

/// Paints the page's set pixels (those not fully transparent) as filled rectangles of whole
/// dots: the runs of one colour along each row, each joined with the same run of the rows
/// below. Rectangles on the dot grid reach the printer exactly, where an embedded picture
/// would be compressed lossily by the PDF writer.
void paintDots(QPainter& painter, const QImage& page, QPoint origin) {
    painter.setPen(Qt::NoPen);
    const auto flush = [&](const Block& b, int bottom) {
        painter.fillRect(QRect(origin.x() + b.x, origin.y() + b.top, b.width, bottom - b.top),
                         QColor::fromRgba(b.color));
    };
    std::vector<Block> open;
    std::vector<Block> next;
    for (int y = 0; y <= page.height(); ++y) {
        next.clear();
        std::size_t k = 0;  // open blocks are ordered by x and do not overlap
        if (y < page.height()) {
            const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            for (int x = 0; x < page.width();) {
                const QRgb c = row[x];
                int end = x + 1;
                while (end < page.width() && row[end] == c) ++end;
                if (qAlpha(c) != 0) {
                    while (k < open.size() && open[k].x < x) flush(open[k++], y);
                    if (k < open.size() && open[k].x == x && open[k].width == end - x &&
                        open[k].color == c) {
                        next.push_back(open[k++]);
                    } else {
                        next.push_back({x, end - x, y, c});
                    }
                }
                x = end;
            }
        }
        while (k < open.size()) flush(open[k++], y);
        open.swap(next);
    }
}

}  // namespace

SystemPrinter::SystemPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

SystemPrinter::~SystemPrinter() {
    if (painter_ && painter_->isActive()) {
        printer_->abort();
        painter_->end();
    }
}

QStringList SystemPrinter::printers() const {
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinter::currentName() const {
    return EffectivePrinterName(chosen_, QPrinterInfo::defaultPrinterName(), printers());
}

int SystemPrinter::printerIndex() const {
    const QString name = currentName();
    if (name.isEmpty()) return -1;
    return static_cast<int>(printers().indexOf(name));
}

void SystemPrinter::setPrinterIndex(int index) {
    if (index == -1) {
        chosen_.clear();
        return;
    }
    const QStringList list = printers();
    if (index < 0 || index >= list.size())
        throw PrinterError(QStringLiteral("Printer index out of range"));
    chosen_ = list[index];
}

QString SystemPrinter::validPrinterName() const {
    const QStringList list = printers();
    if (list.isEmpty()) throw PrinterError(QStringLiteral("No printer is installed"));
    const QString name = currentName();
    if (name.isEmpty()) {
        throw PrinterError(QStringLiteral("There is no default printer currently selected"));
    }
    if (!list.contains(name)) throw PrinterError(QStringLiteral("Printer selected is not valid"));
    return name;
}

void SystemPrinter::runSetupDialog(QWidget* parent) {
    // Page options are set on a copy, so Cancel leaves the printer's setup as it was.
    QPrinter candidate(QPrinter::HighResolution);
    candidate.setPageLayout(printer_->pageLayout());
    bool pageChosen = false;
    PrinterSetupDialog dialog(printers(), printerIndex(), [&](const QString& name) {
        candidate.setPrinterName(name);
        QPageSetupDialog pageDialog(&candidate, parent);
        if (pageDialog.exec() == QDialog::Accepted) pageChosen = true;
    }, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    const QString name = dialog.chosenPrinter();
    if (!name.isEmpty()) chosen_ = name;
    if (pageChosen) printer_->setPageLayout(candidate.pageLayout());
}

void SystemPrinter::setTitle(const QString& title) {
    title_ = title;
}

void SystemPrinter::setOrientation(PageOrientation orientation) {
    validPrinterName();
    orientation_ = orientation;
}

void SystemPrinter::setResolution(int dotsPerInch) {
    resolution_ = dotsPerInch;
}

void SystemPrinter::beginDocument() {
    const QString name = validPrinterName();
    page_ = QImage();
    // A file chosen in the setup dialog is not where the board goes: back to the printer.
    printer_->setOutputFileName(QString());
    printer_->setPrinterName(name);
    if (printer_->printerName() != name || !printer_->isValid()) {
        throw PrinterError(QStringLiteral("Printer selected is not valid"));
    }
    if (resolution_ > 0) printer_->setResolution(resolution_);
    printer_->setDocName(title_);
    printer_->setPageOrientation(
        orientation_ == PageOrientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    // The painter works on the whole sheet; the picture is placed at the corner of the area
    // the printer can print, in whole dots, so no dot is ever split between two.
    printer_->setFullPage(true);
    const int dpi = printer_->resolution();
    const QPageLayout layout = printer_->pageLayout();
    QPageLayout printable = layout;
    printable.setMode(QPageLayout::StandardMode);
    printable.setMargins(layout.minimumMargins());
    const QRect full = layout.fullRectPixels(dpi);
    const QRect area = printable.paintRectPixels(dpi);
    origin_ = area.topLeft() - full.topLeft();
    pageDots_ = area.size();

    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        throw PrinterError(
            QStringLiteral("The printer '%1' could not begin the document").arg(name));
    }
}

void SystemPrinter::growPage(int x, int y) {
    if (x < page_.width() && y < page_.height()) return;
    const auto grown = [](int have, int need, int limit, int first) {
        if (need < have) return have;
        return std::min(limit, std::max({need + 1, 2 * have, first}));
    };
    const int w = grown(page_.width(), x, pageDots_.width(), kFirstPageSide);
    const int h = grown(page_.height(), y, pageDots_.height(), kFirstPageSide);
    QImage larger(w, h, QImage::Format_ARGB32);
    if (larger.isNull()) {
        pageFailed_ = true;
        return;
    }
    larger.fill(Qt::transparent);
    for (int row = 0; row < page_.height(); ++row) {
        std::memcpy(larger.scanLine(row), page_.constScanLine(row),
                    static_cast<std::size_t>(page_.width()) * sizeof(QRgb));
    }
    page_ = std::move(larger);
}

void SystemPrinter::setPixel(int x, int y, QRgb color) {
    if (!painter_ || pageFailed_) return;
    if (x < 0 || y < 0 || x >= pageDots_.width() || y >= pageDots_.height()) return;
    growPage(x, y);
    if (pageFailed_) return;
    reinterpret_cast<QRgb*>(page_.scanLine(y))[x] = 0xFF000000u | color;
}

void SystemPrinter::endDocument() {
    if (!painter_) return;
    if (pageFailed_) {
        printer_->abort();
        painter_->end();
        painter_.reset();
        page_ = QImage();
        pageFailed_ = false;
        throw PrinterError(QStringLiteral("Not enough memory for the printed page"));
    }
    if (!page_.isNull()) paintDots(*painter_, page_, origin_);
    const bool done = painter_->end();
    painter_.reset();
    page_ = QImage();
    if (!done) throw PrinterError(QStringLiteral("The document could not be printed"));
}

}  // namespace veltrona
