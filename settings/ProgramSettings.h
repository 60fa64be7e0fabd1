// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "settings/ArtworkSettings.h"

namespace veltrona {

/// The program's own settings that board.cfg cannot hold, kept in an INI file in the user's
/// configuration folder (veltrona/veltrona.ini there, beside a board.cfg saved there).
///
/// The file is only handed to the INI reader when it is a regular file of at most
/// kMaxFileBytes, looked at first without following a link and without waiting (a FIFO never
/// makes the program wait). Anything else at that name gives the defaults:
/// - a FIFO, a device, a folder, a socket or a larger file is set aside as veltrona.ini.bad by
///   artworkOptions() and by the writers, so the next write makes a fresh file;
/// - a symbolic link is left alone, link and target: it is neither read nor written through,
///   and nothing is saved while it is there.
/// The readers of one setting (padDrillMm, recentFiles) never move a file: the start-up read
/// of the etching options does, and reports it.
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
    /// program's own settings file unless another is named. This is the read made at start-up,
    /// and the one that reports what is wrong with the file. A missing file gives the defaults
    /// silently; otherwise the defaults come with a message naming the file when it
    /// - is not a regular file or is larger than kMaxFileBytes: it is set aside as FILE.bad
    ///   (the message says so, or that it could not be moved and nothing is saved);
    /// - is a symbolic link: it is left as it is, and nothing is read or saved through it;
    /// - cannot be read, or is not a settings file (it holds control characters, or the INI
    ///   reader refuses it).
    /// A value that is not a switch or a percentage in range falls back to its default, every
    /// good value is kept, and the message says so.
    static ArtworkSettingsRead artworkOptions(const QString& file = filePath());
    /// Writes the etching options, keeping every other key of the file. Returns the message to
    /// show when the file cannot be written (folder missing and not creatable, not writable,
    /// disk full, a symbolic link at its name) or when a file in the way was set aside before
    /// the write (as artworkOptions() says it); empty when the options were simply written.
    static QString setArtworkOptions(const ArtworkOptions& options,
                                     const QString& file = filePath());

    /// The settings file's path, where QSettings keeps the INI file of organisation and
    /// application "veltrona" for the user: $XDG_CONFIG_HOME (when it is an absolute path) or
    /// ~/.config, then veltrona/veltrona.ini. Only computed: the file is not touched.
    static QString filePath();

    /// The largest settings file that is read; the file holds a few short lines.
    static constexpr int64_t kMaxFileBytes = 1024 * 1024;
};

}  // namespace veltrona
