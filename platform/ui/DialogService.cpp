// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/DialogService.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/FileName.h"

namespace veltrona {

// Runs the desktop's modal dialogs and turns each outcome into a plain value for the caller.
// Opening and saving share runFileDialog and differ only in the accept mode they pass. The calls
// block until the user answers, while events go on being handled, so other parts of the program
// can run before they return. Backing out yields an empty optional or SaveChoice::Cancel, which
// callers must tell apart from a real answer.
void SystemDialogs::showMessage(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QStringLiteral("Veltrona"), text);
}

namespace {
std::optional<QString> runFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                     const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // Opening demands a file that exists, while saving must also accept a name not yet on disk.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    // Added to a typed name that has no suffix: "board" with the suffix "txt" comes back as
    // "board.txt".
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The dialog decodes names lossily; the name on disk is what gets opened and saved.
    return FileSystemName(dialog.selectedFiles().constFirst());
}
}  // namespace

std::optional<QString> SystemDialogs::openFileName(QWidget* parent, const QString& filter,
                                                   const QString& defaultSuffix) {
    return runFileDialog(parent, QFileDialog::AcceptOpen, filter, defaultSuffix);
}

std::optional<QString> SystemDialogs::saveFileName(QWidget* parent, const QString& filter,
                                                   const QString& defaultSuffix) {
    return runFileDialog(parent, QFileDialog::AcceptSave, filter, defaultSuffix);
}

std::optional<QFont> SystemDialogs::chooseFont(QWidget* parent, const QFont& initial) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    // On Cancel getFont still returns a usable font, so only the flag tells a choice from a
    // cancellation.
    if (!ok) return std::nullopt;
    return font;
}

SaveChoice SystemDialogs::askToSave(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Veltrona"), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save: return SaveChoice::Save;
        case QMessageBox::Discard: return SaveChoice::Discard;
        // Escape and closing the box arrive here too, so neither is taken as leave to discard
        // changes.
        default: return SaveChoice::Cancel;
    }
}

std::optional<bool> SystemDialogs::askToRestore(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Veltrona"), question,
                    QMessageBox::NoButton, parent);
    QPushButton* restore = box.addButton(QStringLiteral("Restore"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    // Return restores and Escape keeps the copy: only the Discard button itself loses work.
    box.setDefaultButton(restore);
    box.setEscapeButton(later);
    box.exec();
    // The box has custom buttons, so the answer is read by comparing the clicked button, not from
    // the result of exec. An empty result differs from false: false means discard, empty means
    // undecided.
    if (box.clickedButton() == restore) return true;
    if (box.clickedButton() == discard) return false;
    return std::nullopt;
}

}  // namespace veltrona
