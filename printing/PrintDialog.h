// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QImage>

#include "platform/ui/PrinterService.h"

class QPushButton;
class QScrollArea;

namespace veltrona {

class DialogService;
class PictureControl;
struct BoardModel;
struct ComponentState;
struct Settings;

/// The print job: the document titled "Veltrona", the page orientation, the picture's
/// non-white pixels row by row as printer dots (none without a picture), the end of the
/// document. Throws PrinterError from the service; nothing more is sent after one.
void PrintBoardPicture(PrinterService& printer, const QImage* picture, bool portrait,
                       int dotsPerInch);

/// The "Send to printer..." window: the board picture at printer scale, built once when the
/// window is created, shown in a scrolling picture control; OK prints it, Cancel closes.
class PrintDialog final : public QDialog {
    Q_OBJECT

public:
    PrintDialog(const BoardModel& board, ComponentState& components, const Settings& settings,
         PrinterService& printer, DialogService& dialogs,
                   QWidget* parent);
    ~PrintDialog() override;

    // What the controls do.
    void showCurrentValues();
    void accept() override;

    /// The picture built at creation; none after the scale or the size was refused.
    const QImage* boardPicture() const;

    QScrollArea* scrollArea = nullptr;
    PictureControl* workSpaceArea = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const BoardModel& board_;
    ComponentState& components_;
    const Settings& settings_;
    PrinterService& printer_;
    DialogService& dialogs_;
};

}  // namespace veltrona
