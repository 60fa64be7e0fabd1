// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace veltrona {

/// The two orientation pictures of the Print setup window, 25 x 35 pixels in colours of the
/// 16-colour palette: a white page with a black outline and the board's artwork (a green
/// board with yellow tracks and black pads) in its top-left corner.
inline constexpr int kOrientationPictureWidth = 25;
inline constexpr int kOrientationPictureHeight = 35;

/// The board lies wide on the page, as on the screen (wideImage).
QImage WideBoardPicture();
/// The same board turned a quarter turn, standing tall on the page (standingImage).
QImage StandingBoardPicture();

}  // namespace veltrona
