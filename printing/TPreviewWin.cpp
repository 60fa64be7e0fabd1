/*
 * Shows the board as a picture in a scrolling window and also puts that picture on the clipboard.
 * All the work happens once, in the constructor, so later changes to the board do not reach an
 * open preview. When the picture is too large or cannot be created, the window stays without one
 * and the clipboard is left alone.
 */
#include "printing/TPreviewWin.h"

#include <QResizeEvent>
#include <QScrollArea>

#include "platform/ui/Clipboard.h"
#include "platform/ui/DialogService.h"
#include "printing/BoardPicture.h"
#include "printing/TPictureControl.h"
#include "view/ProgramState.h"

namespace veltrona {

namespace {

constexpr double kPreviewScale = 1.0;

}  // namespace

TPreviewWin::TPreviewWin(ProgramState& state, DialogService& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      state_(state),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("PreviewWin"));
    setWindowTitle(QStringLiteral("Print preview"));
    setSizeGripEnabled(false);
    resize(kPictureWindowOuterSize - kPictureWindowFrame);
    move(kPictureWindowPosition);
    // The size and position set above are what the window returns to when it is no longer
    // maximized.
    setWindowState(windowState() | Qt::WindowMaximized);

    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("ScrollBox"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(false);
    scrollArea->setGeometry(rect());
    WorkSpace = new PictureControl(scrollArea);
    scrollArea->setWidget(WorkSpace);

    WinCreate();
}

TPreviewWin::~TPreviewWin() = default;

void TPreviewWin::WinCreate() {
    // This runs inside the constructor, before the window is shown, so messages go to the parent
    // if there is one.
    QWidget* messageParent = parentWidget() != nullptr ? parentWidget() : this;
    const PictureSize size = BoardPictureSize(state_.board.boardRect, kPreviewScale);
    // The limit is tested before the picture is created, so an oversized board never reaches the
    // allocation.
    if (size.pixels() > kMaxBoardPicturePixels) {
        dialogs_.showMessage(messageParent, PictureTooLargeMessage(size, false));
        return;
    }
    std::optional<QImage> picture = CreateBoardPicture(size);
    if (!picture) {
        // An area of no pixels also gives no picture, but that is not a memory failure and passes
        // silently.
        if (size.pixels() > 0) {
            dialogs_.showMessage(messageParent, PictureMemoryMessage(size));
        }
        return;
    }
    BuildBoardPicture(state_, *picture, kPreviewScale, state_.print.whatToPrint);
    WorkSpace->setPicture(*picture);
    PutBitmapOnClipboard(*picture);
}

const QImage* TPreviewWin::previewPicture() const {
    return WorkSpace->picture();
}

void TPreviewWin::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // No layout manages the scroll area, so it has to follow the window's size here.
    scrollArea->setGeometry(rect());
}

}  // namespace veltrona
