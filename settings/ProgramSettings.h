#pragma once

#include <QString>
#include <QStringList>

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

    /// The settings file's path, for messages and tests.
    static QString filePath();
};

}  // namespace veltrona
