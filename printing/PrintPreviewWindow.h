// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QImage>

class QScrollArea;

namespace veltrona {

class DialogService;
class PictureControl;
struct BoardModel;
struct ComponentState;
struct Settings;

/// The "Print preview" window: the board picture at one pixel per board unit, built once
/// when the window is created and put on the clipboard, shown maximised in a scrolling
/// picture control. It has no buttons; closing it is all it does.
class PrintPreviewWindow final : public QDialog {
    Q_OBJECT

public:
    PrintPreviewWindow(const BoardModel& board, ComponentState& components, const Settings& settings,
         DialogService& dialogs, QWidget* parent);
    ~PrintPreviewWindow() override;

    void showCurrentValues();

    /// The picture built at creation; none after its size was refused.
    const QImage* previewPicture() const;

    QScrollArea* scrollArea = nullptr;
    PictureControl* workSpaceArea = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const BoardModel& board_;
    ComponentState& components_;
    const Settings& settings_;
    DialogService& dialogs_;
};

}  // namespace veltrona
