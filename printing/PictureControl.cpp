// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PictureControl.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>

#include "platform/ui/DialogService.h"
#include "platform/ui/ScrollBar.h"
#include "printing/BoardPicture.h"

namespace veltrona {

PictureControl::PictureControl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("workSpaceArea"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    resize(0, 0);
}

void PictureControl::setPicture(const QImage& picture) {
    picture_ = picture;
    resize(picture.size());
    // Needed when the new picture has the old one's size, since the resize then changes nothing
    // and triggers no repaint.
    update();
}

void PictureControl::paintEvent(QPaintEvent* event) {
    // The size test also protects the divisions by width and height below; repeated halving can
    // bring either to 0.
    if (!picture_ || picture_->isNull() || width() <= 0 || height() <= 0) return;
    QPainter painter(this);
    const QRect exposed = event->rect() & rect();
    if (!stretched_) {
        painter.drawImage(exposed.topLeft(), *picture_, exposed);
        return;
    }
    // Only the exposed part is scaled, from the matching part of the picture, so a large
    // picture shown large costs no more than what is on the screen.
    const double sx = static_cast<double>(picture_->width()) / width();
    // A picture 1000 x 800 shown at 500 x 400 gives a factor of 2 both ways, so an exposed 200 x
    // 100 part at (100, 50) is drawn from 400 x 200 at (200, 100).
    const double sy = static_cast<double>(picture_->height()) / height();
    const QRectF source(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx,
                        exposed.height() * sy);
    painter.drawImage(QRectF(exposed), *picture_, source);
}

void PictureControl::mousePressEvent(QMouseEvent* event) {
    // From here on size and picture may differ, even after equal halvings and doublings: a width
    // of 435 halves to 217 and doubles back to 434.
    stretched_ = true;
    if (event->button() == Qt::LeftButton) {
        resize(width() / 2, height() / 2);
    } else if (event->button() == Qt::RightButton) {
        const auto doubled = [](int v) {
            // Doubling in 64 bits cannot overflow, and the cap then brings the result back into
            // int range. Width and height are capped separately.
            return static_cast<int>(std::min<int64_t>(int64_t{v} * 2, QWIDGETSIZE_MAX));
        };
        resize(doubled(width()), doubled(height()));
    }
    // A middle press does not resize, so this is what repaints it.
    update();
}

QScrollArea* SetUpPictureWindow(QDialog& window, const QString& objectName, const QString& caption,
                                PictureControl*& workSpace) {
    window.setObjectName(objectName);
    window.setWindowTitle(caption);
    window.setSizeGripEnabled(false);
    // The client area comes to 427 x 273. It must be set before the scroll area copies the
    // window's rectangle below.
    window.resize(kPictureWindowOuterSize - kPictureWindowFrame);
    window.move(kPictureWindowPosition);

    auto* scrollArea = new QScrollArea(&window);
    scrollArea->setObjectName(QStringLiteral("ScrollBox"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    // The scroll area must not fit the control to its viewport, as that would override the size
    // that holds the zoom.
    scrollArea->setWidgetResizable(false);
    scrollArea->setGeometry(window.rect());
    // Scroll bars of the main window's kind: the toolkit's style would wake a pool of threads
    // for each long bar's repaint, at every scroll step.
    scrollArea->setHorizontalScrollBar(
        new ScrollBar(QStringLiteral("HorzScrollBar"), Qt::Horizontal, scrollArea));
    scrollArea->setVerticalScrollBar(
        new ScrollBar(QStringLiteral("VertScrollBar"), Qt::Vertical, scrollArea));
    workSpace = new PictureControl(scrollArea);
    // The scroll area now owns the control and the window owns the scroll area, so the pointer
    // handed out is valid only as long as they live.
    scrollArea->setWidget(workSpace);
    return scrollArea;
}

std::optional<QImage> CreateBoardPictureOrSay(DialogService& dialogs, QWidget* messageParent,
                                              const PictureSize& size, bool printing) {
    // A board whose outline's corners are stored the wrong way round has no picture size.
    if (size.width < 0 || size.height < 0) {
        dialogs.showMessage(messageParent, InvertedOutlineMessage());
        return std::nullopt;
    }
    if (size.pixels() > kMaxBoardPicturePixels) {
        dialogs.showMessage(messageParent, PictureTooLargeMessage(size, printing));
        return std::nullopt;
    }
    std::optional<QImage> picture = CreateBoardPicture(size);
    if (!picture && size.pixels() > 0) {
        dialogs.showMessage(messageParent, PictureMemoryMessage(size));
    }
    return picture;
}

}  // namespace veltrona
