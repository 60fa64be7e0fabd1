// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <QSize>
#include <memory>

#include "platform/Canvas.h"

namespace veltrona {

/// Where the main window's drawn areas lie in its client area (pixels). The work space, the
/// two position strips and the cross-hair's reach above and left of the work space are all
/// pixels of one retained surface image.
struct SurfaceLayout {
    QRect workSpace{67, 59, 550, 361};
    QRect horzPos{67, 46, 550, 9};
    QRect vertPos{54, 59, 9, 358};
};

struct ReservedPicture;

/// The main window's retained picture and the canvases drawn through onto it, and the
/// overlay of the pointer's decorations shown over it.
///
/// The picture holds only what the renderer and the placing routines draw. The overlay is a
/// mask of the same size: each white pixel of it is shown on the screen as the inverse of the
/// picture's pixel, each black pixel as the picture's own. It is drawn through two marking
/// canvases placed like `window` and `workSpace`, so a decoration marks exactly the pixels
/// the "not" mode would invert, and overlapping decorations mark their union once.
struct Surface {
    QImage image;           ///< Format_RGB32, the size of the main window's client area.
    SurfaceLayout layout;
    Canvas window;          ///< The whole surface, unclipped by the work space.
    Canvas workSpace;       ///< The work space, offset and clipped to it.
    Canvas horzPos;
    Canvas vertPos;

    QImage overlay;            ///< Format_RGB32, the image's size: white = shown inverted.
    Canvas overlayWindow;      ///< Marking, over the whole overlay (the cross-hair).
    Canvas overlayWorkSpace;   ///< Marking, over the work space's part of the overlay.
    QRegion overlayMarked;     ///< Boxes that hold every white pixel of the overlay.
    /// Counts the overlay's resets (a new size clears it), so that whoever draws it knows
    /// when what it drew last is gone.
    uint64_t overlayResets = 0;
    /// Memory being mapped for the next large picture, if reservePicture asked for it.
    std::shared_ptr<ReservedPicture> reserved;

    /// Shows the pixel at image point p as the screen does: inverted where the overlay is set.
    QRgb shownPixel(int x, int y) const;
    /// The picture with the overlay composed on it, as the screen shows it.
    QImage composed() const;
    /// Clears the overlay's marked boxes to black and returns them.
    QRegion clearOverlay();

    Surface();
    /// Starts mapping memory for a picture of up to `size` on a thread of its own, for the
    /// next picture at least half that large to take (a smaller one maps its own): the system
    /// then maps a window-sized picture's thousands of pages while the window is still being
    /// built, instead of when it is first shown. The memory comes zeroed, as a picture's own.
    void reservePicture(QSize size);
    /// Resizes the image to the client size, keeping what was drawn, and moves the canvases.
    /// The pixels that are new take the button face colour; those of them in `boardArea`
    /// take `boardColour`.
    void setClientSize(QSize size, const QRegion& boardArea = QRegion(), QRgb boardColour = 0);
    /// Sets the image's pixels in `area` to `colour`.
    void fill(const QRegion& area, QRgb colour);
    void setLayout(const SurfaceLayout& newLayout);
};

}  // namespace veltrona
