// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace veltrona {

/// Millimetres of the calibration page's parts.
inline constexpr double kCalibrationFrameMm = 100.0;   ///< Side of the square frame.
inline constexpr double kCalibrationTickMm = 10.0;     ///< Distance between ticks.
inline constexpr double kCalibrationMarginMm = 5.0;    ///< Frame's outer edge from the corner.
inline constexpr double kCalibrationPadPitchMm = 2.54; ///< Pitch of the pad row.
inline constexpr int kCalibrationPadCount = 20;

/// The dot of a length in millimetres at `dpi` dots per inch, rounded to the nearest dot.
int CalibrationDots(double mm, int dpi) noexcept;

/// The calibration page at `dpi` dots per inch, printed at one picture pixel per dot without
/// the calibration scales: a 100 mm x 100 mm square frame (its lines centred on the square)
/// whose top-left corner lies 5 mm from the picture's corner, ticks every 10 mm along all
/// four sides pointing inwards, a row of 20 pads 2.54 mm apart (as a DIP's pins) along the
/// middle, and two lines of text below the frame saying what to measure and how the two
/// percentages follow from it. Black on white; RGB32. A dpi below 10
/// or above 2400 gives a null picture.
QImage BuildCalibrationPicture(int dpi);

}  // namespace veltrona
