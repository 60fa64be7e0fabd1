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

/// The program's own settings file (INI) in the user's configuration folder:
/// <config>/Veltrona/Veltrona.ini. The artwork options live in its [artwork] group.
QString ProgramSettingsPath();

/// The options read from a settings file, and what was wrong with it, if anything.
struct ArtworkSettingsRead {
    ArtworkOptions options;
    QString problem;  ///< Empty when the file was missing or good; else the message to show.
};

/// Reads the artwork options. A missing file gives the defaults silently; a file that cannot
/// be read, is not a valid settings file, or holds a value that is not a number in range gives
/// the defaults for what is wrong (every good value is kept) and a message naming the file.
ArtworkSettingsRead ReadArtworkSettings(const QString& path);

/// Writes the artwork options, keeping every other key of the file. Returns the message to show
/// when the file cannot be written (folder not writable, disk full), empty on success.
QString WriteArtworkSettings(const QString& path, const ArtworkOptions& options);

}  // namespace veltrona
