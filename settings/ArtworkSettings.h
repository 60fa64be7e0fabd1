// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrona {

/// How the artwork is turned for home etching, applied to the finished picture or drawing:
/// scaled by the two calibration factors, inverted inside the board outline and its margin,
/// mirrored left to right. All off (mirror and negative false, both scales 100) leaves the
/// artwork exactly as drawn.
struct ArtworkOptions {
    bool mirror = false;    ///< Left-right mirror image (toner transfer onto the copper side).
    bool negative = false;  ///< Copper white on black inside the outline and its margin.
    double scaleX = 100.0;  ///< Calibration across, in per cent; kept within 90 .. 110.
    double scaleY = 100.0;  ///< Calibration down, in per cent; kept within 90 .. 110.

    bool scaled() const noexcept { return scaleX != 100.0 || scaleY != 100.0; }
    bool any() const noexcept { return mirror || negative || scaled(); }
    bool operator==(const ArtworkOptions&) const = default;
};

inline constexpr double kMinCalibrationPercent = 90.0;
inline constexpr double kMaxCalibrationPercent = 110.0;

/// The options read from the program's settings file, and what was wrong with it, if anything.
struct ArtworkSettingsRead {
    ArtworkOptions options;
    QString problem;  ///< Empty when the file was missing or good; else the message to show.
};

}  // namespace veltrona
