#pragma once

#include <QString>
#include <QStringList>

#include "settings/ArtworkSettings.h"

namespace veltrona {

/// The program's own settings that board.cfg cannot hold, kept in an INI file in the user's
/// configuration folder (veltrona/veltrona.ini there, beside a board.cfg saved there).
class ProgramSettings final {
public:
    /// The pad drill diameter last used by the Gerber export, in millimetres; 0.8 before the
    /// first export, and also when the stored value is not a number between the limits.
    static double padDrillMm();
    static void setPadDrillMm(double mm);

    static constexpr double kDefaultPadDrillMm = 0.8;
    static constexpr double kMinPadDrillMm = 0.1;
    static constexpr double kMaxPadDrillMm = 6.35;

    /// The board files opened or saved last, the newest first, at most kRecentFileCount.
    static QStringList recentFiles();
    static void setRecentFiles(const QStringList& paths);
    /// `paths` with `path` put first, once, cut to kRecentFileCount.
    static QStringList withRecentFile(QStringList paths, const QString& path);
    static constexpr int kRecentFileCount = 8;

    /// The etching options of the artwork (mirror, negative, calibration), from `file`, the
    /// program's own settings file unless another is named. A missing file gives the defaults
    /// silently; a file that cannot be read or is not a settings file (it holds control
    /// characters, or the INI reader refuses it) gives the defaults and a message naming the
    /// file; a value that is not a switch or a percentage in range falls back to its default,
    /// every good value is kept, and the message says so.
    static ArtworkSettingsRead artworkOptions(const QString& file = filePath());
    /// Writes the etching options, keeping every other key of the file. Returns the message to
    /// show when the file cannot be written (folder missing and not creatable, not writable,
    /// disk full), empty on success.
    static QString setArtworkOptions(const ArtworkOptions& options,
                                     const QString& file = filePath());

    /// The settings file's path, for messages and tests.
    static QString filePath();
};

}  // namespace veltrona
