// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <optional>

class QDialog;
class QScrollArea;

namespace veltrona {

class DialogService;
struct PictureSize;

/// The frame of the sizeable picture windows: their outer size less this is the client area
/// (4-pixel sizing borders and a 19-pixel caption).
inline constexpr QSize kPictureWindowFrame{8, 27};
/// The designed outer size and screen position of the print and preview windows.
inline constexpr QSize kPictureWindowOuterSize{435, 300};
inline constexpr QPoint kPictureWindowPosition{200, 97};

/// The picture control of the print and preview windows. It shows its picture at the
/// picture's own size until the first mouse press; from then on stretched to the control's
/// size. A left press halves the control's width and height (integer division), a right
/// press doubles them (up to the toolkit's largest widget size); a middle press only turns
/// stretching on. The picture itself never changes.
class PictureControl final : public QWidget {
    Q_OBJECT

public:
    explicit PictureControl(QWidget* parent);

    /// Shows the picture and gives the control the picture's size.
    void setPicture(const QImage& picture);
    const QImage* picture() const noexcept { return picture_ ? &*picture_ : nullptr; }
    bool stretched() const noexcept { return stretched_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::optional<QImage> picture_;
    bool stretched_ = false;
};

/// Lays out a picture window: its name and caption, the designed client size and screen
/// position, and a frameless scroll box named "ScrollBox" over the client area holding a new
/// picture control, which `workSpace` receives. Returns the scroll box.
QScrollArea* SetUpPictureWindow(QDialog& window, const QString& objectName, const QString& caption,
                                PictureControl*& workSpace);

/// A white board picture of `size`, or nothing after telling the user why not: the size is too
/// large (worded for the printer when `printing`, else for the preview) or its memory cannot
/// be had. An empty size gives nothing and says nothing.
std::optional<QImage> CreateBoardPictureOrSay(DialogService& dialogs, QWidget* messageParent,
                                              const PictureSize& size, bool printing);

}  // namespace veltrona
