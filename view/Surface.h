#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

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

/// The main window's retained picture and the canvases drawn through onto it.
struct Surface {
    QImage image;           ///< Format_RGB32, the size of the main window's client area.
    SurfaceLayout layout;
    Canvas window;          ///< The whole surface (the cross-hair draws here, unclipped).
    Canvas workSpace;       ///< The work space, offset and clipped to it.
    Canvas horzPos;
    Canvas vertPos;

    Surface();
    /// Resizes the image to the client size, keeping what was drawn, and moves the canvases.
    void setClientSize(QSize size);
    void setLayout(const SurfaceLayout& newLayout);
};

}  // namespace veltrona
