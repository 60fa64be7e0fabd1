// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PrintPreviewWindow.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>

#include "platform/ui/Clipboard.h"
#include "platform/ui/DialogService.h"
#include "printing/BoardPicture.h"
#include "printing/PictureControl.h"
#include "components/ComponentState.h"
#include "settings/Settings.h"

namespace veltrona {

namespace {

// Draws the board picture at scale 1, shows it in a maximised window and copies it to the
// clipboard. The constructor prepares the window and its picture control, then calls
// showCurrentValues, which does all the drawing. The layers and artwork options come from the same
// settings the print window uses, so mirroring, negative and calibration show up here too.
constexpr double kPreviewScale = 1.0;

}  // namespace

PrintPreviewWindow::PrintPreviewWindow(const BoardModel& board, ComponentState& components,
                  const Settings& settings, DialogService& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      board_(board), components_(components), settings_(settings),
      dialogs_(dialogs) {
    scrollArea = SetUpPictureWindow(*this, QStringLiteral("PreviewWin"),
                                    QStringLiteral("Print preview"), workSpaceArea);
    // Without a window manager the maximise request is not acted on, so the window also
    // takes the available area of its screen itself; with one, the maximised state wins.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);

    // Needs workSpaceArea, so it has to follow SetUpPictureWindow.
    showCurrentValues();
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

void PrintPreviewWindow::showCurrentValues() {
    // The window is still under construction at the first call, so the parent, if there is one,
    // carries the message.
    QWidget* messageParent = parentWidget() != nullptr ? parentWidget() : this;
    const PictureSize size = BoardPictureSize(board_.boardRect, kPreviewScale);
    std::optional<QImage> picture = CreateBoardPictureOrSay(dialogs_, messageParent, size, false);
    // A refused size leaves both the picture control and the clipboard as they were.
    if (!picture) return;
    BuildBoardPicture(board_, components_, settings_.display.componentWidth, *picture, kPreviewScale, settings_.print.whatToPrint);
    const QImage finished =
        ApplyArtworkOptions(std::move(*picture), board_.boardRect, kPreviewScale, settings_.artwork);
    // The control and the clipboard get the same finished image, with the artwork options already
    // applied.
    workSpaceArea->setPicture(finished);
    PutBitmapOnClipboard(finished);
}

const QImage* PrintPreviewWindow::previewPicture() const {
    return workSpaceArea->picture();
}

void PrintPreviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    scrollArea->setGeometry(rect());
}

}  // namespace veltrona
