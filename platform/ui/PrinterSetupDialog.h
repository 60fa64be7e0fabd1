// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace veltrona {

/// The "Printer setup" window: chooses the printer from the installed ones and, through
/// "Page setup...", its paper and margins; it prints nothing and says so. OK makes the
/// highlighted printer the chosen one; Cancel changes nothing.
class PrinterSetupDialog final : public QDialog {
    Q_OBJECT

public:
    /// `current` is the index of the current printer in `printers`, -1 for none.
    /// `pageSetup` runs the page-setup dialog for the printer of that name.
    PrinterSetupDialog(const QStringList& printers, int current,
                       std::function<void(const QString&)> pageSetup, QWidget* parent);
    ~PrinterSetupDialog() override;

    /// The highlighted printer's name; empty when none is highlighted.
    QString chosenPrinter() const;

    QLabel* hintLabel = nullptr;
    QListWidget* printerList = nullptr;
    QPushButton* pageSetupButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    std::function<void(const QString&)> pageSetup_;
};

/// The printer a print goes to: the one chosen, else the system's default, else, when exactly
/// one printer is installed, that one; empty when there is none of these.
QString EffectivePrinterName(const QString& chosen, const QString& systemDefault,
                             const QStringList& printers);

}  // namespace veltrona
