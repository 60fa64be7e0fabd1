// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace veltrona {

inline const QString kLibraryFileName = QStringLiteral("board.lib");
inline const QString kConfigFileName = QStringLiteral("board.cfg");

/// The folders searched for the component library and the configuration, in search order.
/// An empty entry is skipped.
///
/// - `board.lib`: the working folder, the user's data folder, then each installed folder.
/// - `board.cfg`: the working folder, the user's configuration folder, then each installed
///   folder (the built-in settings shipped with the program, read only).
struct SearchFolders {
    QString working;         ///< The working folder at the time of the search.
    QString userData;        ///< e.g. ~/.local/share/veltrona
    QString userConfig;      ///< e.g. ~/.config/veltrona
    QStringList installed;   ///< The program's shared data: <prefix>/share/veltrona.

    /// The folders of this program: the current working folder; the user's data and
    /// configuration folders, each the generic one ($XDG_DATA_HOME, $XDG_CONFIG_HOME, or their
    /// defaults) with "veltrona" appended, which do not depend on the executable's name; and the
    /// installed data folders of InstalledDataFolders() for the running executable.
    static SearchFolders forThisProgram();
};

/// The installed data folders of a program whose executable is in `executableFolder`:
/// <executableFolder>/../share/veltrona first (the package or install tree it came from,
/// wherever that was moved), then the folder compiled in from the install prefix. Cleaned
/// and without duplicates.
QStringList InstalledDataFolders(const QString& executableFolder);

/// The board.lib to read: the first that exists in the search order. When none exists, the
/// working folder's, so that reading it reports the missing file ("File not found").
QString FindLibrary(const SearchFolders& folders);

/// The board.cfg to read: the first that exists in the search order. When none exists, the
/// working folder's, so that reading it reports the missing file ("File not found").
QString FindConfiguration(const SearchFolders& folders);

/// Whether FindConfiguration() found an existing file.
bool ConfigurationExists(const SearchFolders& folders);

/// Where "Save configuration" writes: `readFrom` when a configuration was read from the working
/// or the user's folder; else (none read, or the installed one) board.cfg in the user's
/// configuration folder; else (no such folder known) the working folder's.
QString ConfigurationSaveTarget(const SearchFolders& folders, const QString& readFrom);

/// Creates the folder that holds `filePath` when it does not exist. Returns false when it
/// cannot be created; the write that follows then reports the error.
bool EnsureParentFolder(const QString& filePath);

}  // namespace veltrona
