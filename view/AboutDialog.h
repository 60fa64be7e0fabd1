#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace veltrona {

/// The About box: the program's name, its version and its maker, and an OK button.
class AboutDialog final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 298;
    static constexpr int kClientHeight = 165;

    explicit AboutDialog(QWidget* parent);

    /// The version shown: the project's version as the build gives it.
    static QString programVersion();

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QPushButton* okButton = nullptr;
};

}  // namespace veltrona
