// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QWidget>
#include <functional>
#include <vector>

namespace veltrona {

/// Shows a retained image as the widget's whole picture, with an overlay composed on it at
/// paint time: where the overlay (an image of the same size) is white, the image's pixel is
/// shown inverted; where it is black, as it is. `overlayMarked` holds every white pixel of the
/// overlay, so the parts outside it are copied as they are. An expose only composes the two
/// images; nothing is redrawn from the board for it. Pointer moves over the widget's own
/// background (outside its child controls) go to onMouseMove; size changes to onResize.
class SurfaceWidget final : public QWidget {
    Q_OBJECT

public:
    SurfaceWidget(const QImage& image, const QImage& overlay, const QRegion& overlayMarked,
                  QWidget* parent);

    /// Schedules the copy of the changed part of the image (image pixels are widget pixels)
    /// to the screen; all of it when the image has another size than at the last call.
    void showChanges(const QRegion& changed);
    const QImage& image() const noexcept { return image_; }
    const QImage& overlay() const noexcept { return overlay_; }
    const QRegion& overlayMarked() const noexcept { return overlayMarked_; }

    std::function<void()> onMouseMove;
    std::function<void()> onResize;

    /// Called by a frame on the surface when its lines move, change or are shown or hidden.
    void frameLinesChanged() noexcept { frameLinesKnown_ = false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const QImage& image_;
    const QImage& overlay_;
    const QRegion& overlayMarked_;
    QSize shownSize_;  ///< The image's size at the last showChanges.
    /// The lines of the frames shown on the surface, in its coordinates, while known.
    std::vector<QRect> frameLines_;
    bool frameLinesKnown_ = false;
    const std::vector<QRect>& frameLines();
    /// Paints the region straight into the backing store and sends it to the screen, where it
    /// can; false (nothing done) otherwise.
    bool presentNow(const QRegion& region);
};

}  // namespace veltrona
