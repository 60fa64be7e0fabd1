// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/PrinterSetupDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/ui/DialogParts.h"

namespace veltrona {

namespace {

// Builds a fixed-size window that lists printer names and reports which one is highlighted. The
// constructor lays out the controls, highlights the current printer and wires the buttons; page
// setup goes to the callback handed in, while OK and Cancel only end the dialog. The caller reads
// chosenPrinter() to learn the result. A separate free function picks a printer name by fallback.
constexpr QSize kClientSize{360, 250};
constexpr QRect kHintPlace{8, 8, 344, 34};
constexpr QRect kListPlace{8, 46, 344, 120};
constexpr QRect kPageSetupPlace{8, 172, 120, 25};
constexpr QRect kOkPlace{16, 208, 89, 33};
constexpr QRect kCancelPlace{255, 208, 89, 33};

}  // namespace

PrinterSetupDialog::PrinterSetupDialog(const QStringList& printers, int current,
                                       std::function<void(const QString&)> pageSetup,
                                       QWidget* parent)
    : QDialog(parent, FixedDialogFlags()), pageSetup_(std::move(pageSetup)) {
    SetUpFixedDialog(*this, QStringLiteral("PrinterSetupWin"), QStringLiteral("Printer setup"),
                     kClientSize);
    hintLabel = MakeControl<QLabel>(
        this, QStringLiteral("hintLabel"),
        QStringLiteral("Choose the printer and its page; nothing is printed here."), kHintPlace);
    hintLabel->setWordWrap(true);
    printerList = new QListWidget(this);
    printerList->setObjectName(QStringLiteral("printerList"));
    printerList->setGeometry(kListPlace);
    printerList->setSelectionMode(QAbstractItemView::SingleSelection);
    printerList->addItems(printers);
    // An index outside the list, such as -1 or 3 with three printers, leaves no row highlighted.
    if (current >= 0 && current < printers.size()) {
        printerList->setCurrentRow(current);
    } else {
        printerList->setCurrentRow(-1);
        printerList->clearSelection();
    }
    pageSetupButton = MakeButton(this, QStringLiteral("pageSetupButton"),
                                 QStringLiteral("Page setup..."), kPageSetupPlace);
    okButton = MakeOkButton(this, kOkPlace);
    cancelButton = MakeCancelButton(this, kCancelPlace);
    const auto updateButtons = [this] {
        const bool chosen = !chosenPrinter().isEmpty();
        pageSetupButton->setEnabled(chosen);
    };
    // The first selection was made before the signal is connected below, so the button's state is
    // set here by hand.
    updateButtons();
    connect(printerList, &QListWidget::itemSelectionChanged, this, updateButtons);
    connect(pageSetupButton, &QPushButton::clicked, this, [this] {
        const QString name = chosenPrinter();
        // Calling an empty std::function would throw, so a missing callback makes the click do
        // nothing.
        if (!name.isEmpty() && pageSetup_) pageSetup_(name);
    });
    connect(okButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
}

PrinterSetupDialog::~PrinterSetupDialog() = default;

QString PrinterSetupDialog::chosenPrinter() const {
    const QList<QListWidgetItem*> selected = printerList->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

// The chosen name wins without being looked up in `printers`, so it may name a printer no longer
// listed. With both names empty, {"A"} gives "A", but {"A", "B"} gives an empty string.
QString EffectivePrinterName(const QString& chosen, const QString& systemDefault,
                             const QStringList& printers) {
    if (!chosen.isEmpty()) return chosen;
    if (!systemDefault.isEmpty()) return systemDefault;
    if (printers.size() == 1) return printers.front();
    return {};
}

}  // namespace veltrona
