// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "components/ComponentLibrary.h"
#include "model/BoardModel.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veltrona {

/// "Gerber and drill files": the folder, the pad drill (remembered between runs) and the
/// copper side; Export writes the four files and shows what it wrote, or the error.
class GerberExportDialog final : public QDialog {
    Q_OBJECT

public:
    /// The board, library and outline width are read when Export is pressed; they must
    /// outlive the dialog. The folder starts as the board file's folder.
    GerberExportDialog(const BoardModel& board, const ComponentLibrary& library,
                       uint8_t componentWidth, const QString& boardPath, QWidget* parent = nullptr);

    /// Builds and writes the files; on success remembers the pad drill. Returns whether the
    /// files were written; the result line says what happened either way.
    bool exportFiles();

    QLineEdit* folderEdit = nullptr;
    QPushButton* browseButton = nullptr;
    QDoubleSpinBox* padDrillSpin = nullptr;
    QComboBox* copperSideBox = nullptr;
    QLabel* resultLabel = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* closeButton = nullptr;

private:
    void chooseFolder();
    /// Puts `text` in the result line, the window growing to show all of it.
    void showResult(const QString& text);

    const BoardModel& board_;
    const ComponentLibrary& library_;
    uint8_t componentWidth_;
    QString boardPath_;
};

}  // namespace veltrona
