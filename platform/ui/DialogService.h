// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace veltrona {

/// The answer to "Save changes to NAME?".
enum class SaveChoice { Save, Discard, Cancel };

/// The system dialogs the program opens: message boxes, the open and save dialogs and the
/// font dialog. Everything reaches them through this interface, so a test can answer them
/// without a person.
class DialogService {
public:
    virtual ~DialogService() = default;

    /// A modal message box with one OK button.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    /// The file name chosen to open, or nothing when the user cancels.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& filter,
                                                const QString& defaultSuffix) = 0;
    /// The file name chosen to save to, or nothing when the user cancels.
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& filter,
                                                const QString& defaultSuffix) = 0;
    /// The font chosen in the font dialog, or nothing when the user cancels.
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;
    /// Asks whether to save unsaved changes, with Save, Discard and Cancel buttons.
    virtual SaveChoice askToSave(QWidget* parent, const QString& question) = 0;
    /// Asks whether to restore a recovery copy, with Restore (the default), Discard and Later
    /// buttons: true for Restore, false for Discard, nothing for Later or when the box is
    /// closed without an answer (the copy is then kept for another time).
    virtual std::optional<bool> askToRestore(QWidget* parent, const QString& question) = 0;
};

/// The real dialogs of the desktop.
class SystemDialogs final : public DialogService {
public:
    void showMessage(QWidget* parent, const QString& text) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& filter,
                                        const QString& defaultSuffix) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& filter,
                                        const QString& defaultSuffix) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;
    SaveChoice askToSave(QWidget* parent, const QString& question) override;
    std::optional<bool> askToRestore(QWidget* parent, const QString& question) override;
};

}  // namespace veltrona
