// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

class QPainter;
class QPrinter;
class QWidget;

namespace veltrona {

/// A failure of the printing service, carrying the message the user sees.
class PrinterError final : public std::runtime_error {
public:
    explicit PrinterError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

enum class PageOrientation { Portrait, Landscape };

/// The printing service the program prints through: the installed printers and the current
/// one, the printer-setup dialog, and one document at a time built from single pixels.
/// A document is: setTitle, setOrientation, setResolution (any order), beginDocument,
/// setPixel any number of times, endDocument.
class PrinterService {
public:
    virtual ~PrinterService() = default;

    /// The names of the installed printers, in the service's order.
    virtual QStringList printers() const = 0;
    /// The index of the current printer in printers(): the chosen one, or the system's
    /// default printer while none was chosen; -1 when there is no such printer.
    virtual int printerIndex() const = 0;
    /// Makes printer `index` of printers() current; -1 makes the system's default current.
    virtual void setPrinterIndex(int index) = 0;
    /// The printer-setup dialog for the current printer (printer and page, no printing);
    /// confirming it makes the printer and the options chosen there current.
    virtual void runSetupDialog(QWidget* parent) = 0;

    virtual void setTitle(const QString& title) = 0;
    /// Throws PrinterError when there is no valid current printer.
    virtual void setOrientation(PageOrientation orientation) = 0;
    /// Printer dots per inch of the document's canvas: pixel (x, y) is dot (x, y).
    virtual void setResolution(int dotsPerInch) = 0;
    /// Begins the document and its only page. Throws PrinterError when it cannot.
    virtual void beginDocument() = 0;
    /// Sets dot (x, y) from the top-left corner of the printable area; dots off the page
    /// are dropped.
    virtual void setPixel(int x, int y, QRgb color) = 0;
    /// Ends the page and the document and hands it to the printer. Throws PrinterError.
    virtual void endDocument() = 0;
};

/// The system's printing service through Qt's print support (CUPS on Linux). The current
/// printer is kept by name, so it stays the same printer when the list changes; while none
/// was chosen it follows the system's default, or, with no default and exactly one printer
/// installed, that printer. The pixels of a page are collected in an
/// image (grown as far as pixels are set, never past the page) and handed to the printer as
/// one picture, dot for dot, when the document ends.
class SystemPrinter final : public PrinterService {
public:
    SystemPrinter();
    ~SystemPrinter() override;

    QStringList printers() const override;
    int printerIndex() const override;
    void setPrinterIndex(int index) override;
    void runSetupDialog(QWidget* parent) override;

    void setTitle(const QString& title) override;
    void setOrientation(PageOrientation orientation) override;
    void setResolution(int dotsPerInch) override;
    void beginDocument() override;
    void setPixel(int x, int y, QRgb color) override;
    void endDocument() override;

private:
    /// The chosen printer, else the system's default, else the only printer installed.
    QString currentName() const;
    /// The current printer's name; throws PrinterError when there is none or it is gone.
    QString validPrinterName() const;
    void growPage(int x, int y);

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QString chosen_;  ///< Empty: the system's default printer.
    QString title_;
    PageOrientation orientation_ = PageOrientation::Portrait;
    int resolution_ = 0;       ///< 0: the printer's own.
    QImage page_;              ///< The pixels set so far, from the printable area's corner.
    QPoint origin_;            ///< The printable area's corner in dots from the paper's corner.
    QSize pageDots_;           ///< The printable area in dots.
    bool pageFailed_ = false;  ///< The page image could not be grown; the document fails.
};

}  // namespace veltrona
