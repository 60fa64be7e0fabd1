// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace veltrona {

/// The files a running program uses, as the About box names them; empty: none.
struct FilesInUse {
    QString library;
    QString configuration;
};

/// The About box: the program's icon, name, version and maker, the component library and
/// configuration in use, and an OK button.
class AboutDialog final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 298;
    static constexpr int kClientHeight = 209;

    explicit AboutDialog(QWidget* parent, const FilesInUse& files = {});

    /// The version shown: the project's version as the build gives it.
    static QString programVersion();

    QLabel* productNameLabel = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* copyrightLabel = nullptr;
    /// "Library: PATH" and "Configuration: PATH" ("none" without one); a long path is
    /// shortened in its middle to fit, and shown whole in the tool tip.
    QLabel* libraryLabel = nullptr;
    QLabel* configurationLabel = nullptr;
    QPushButton* okButton = nullptr;
};

}  // namespace veltrona
