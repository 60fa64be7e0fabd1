// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/FileLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef VELTRONA_INSTALLED_DATA_DIR
#error "VELTRONA_INSTALLED_DATA_DIR is set by the build from the install prefix"
#endif
#ifndef VELTRONA_RELATIVE_DATA_DIR
#error "VELTRONA_RELATIVE_DATA_DIR is set by the build: the data folder relative to the executable's"
#endif

namespace veltrona {

namespace {

const QString kProgramFolderName = QStringLiteral("veltrona");

// An unknown folder gives an empty path, which isFile rejects. Without this test, QDir would take
// the empty name as the current folder and could find a file there by mistake.
QString inFolder(const QString& folder, const QString& name) {
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

bool isFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

QString workingFile(const SearchFolders& folders, const QString& name) {
    // With no working folder known the bare name stays relative to the current one.
    return folders.working.isEmpty() ? name : inFolder(folders.working, name);
}

// The generic locations carry no program name, so it is added here. The folder is not created;
// EnsureParentFolder can do that before a save.
QString userFolder(QStandardPaths::StandardLocation generic) {
    const QString base = QStandardPaths::writableLocation(generic);
    return base.isEmpty() ? QString() : QDir(base).filePath(kProgramFolderName);
}

}  // namespace

SearchFolders SearchFolders::forThisProgram() {
    SearchFolders folders;
    folders.working = QDir::currentPath();
    folders.userData = userFolder(QStandardPaths::GenericDataLocation);
    folders.userConfig = userFolder(QStandardPaths::GenericConfigLocation);
    // applicationDirPath needs an application object; without one, only the folder compiled in is
    // searched.
    if (QCoreApplication::instance() != nullptr) {
        folders.installed = InstalledDataFolders(QCoreApplication::applicationDirPath());
    } else {
        folders.installed = QStringList{QDir::cleanPath(QStringLiteral(VELTRONA_INSTALLED_DATA_DIR))};
    }
    return folders;
}

// The folder relative to the executable comes first, so a moved installation finds its own files.
// Both paths are cleaned so that two spellings of one folder compare equal and it is listed once.
QStringList InstalledDataFolders(const QString& executableFolder) {
    QStringList folders;
    if (!executableFolder.isEmpty()) {
        folders.append(QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral(VELTRONA_RELATIVE_DATA_DIR))));
    }
    const QString compiledIn = QDir::cleanPath(QStringLiteral(VELTRONA_INSTALLED_DATA_DIR));
    if (!folders.contains(compiledIn)) folders.append(compiledIn);
    return folders;
}

// The first existing file wins: working folder, then the user's data, then the installed folders.
// If none exists, the working path is returned anyway, so a result does not prove that the file is
// there.
QString FindLibrary(const SearchFolders& folders) {
    QStringList candidates{workingFile(folders, kLibraryFileName), inFolder(folders.userData, kLibraryFileName)};
    for (const QString& folder : folders.installed) candidates.append(inFolder(folder, kLibraryFileName));
    for (const QString& path : candidates) {
        if (isFile(path)) return path;
    }
    return workingFile(folders, kLibraryFileName);
}

// Same search as FindLibrary, but through the user's configuration folder instead of the data
// folder.
QString FindConfiguration(const SearchFolders& folders) {
    QStringList candidates{workingFile(folders, kConfigFileName), inFolder(folders.userConfig, kConfigFileName)};
    for (const QString& folder : folders.installed) candidates.append(inFolder(folder, kConfigFileName));
    for (const QString& path : candidates) {
        if (isFile(path)) return path;
    }
    return workingFile(folders, kConfigFileName);
}

// The check is needed because FindConfiguration also returns a path when it finds nothing.
bool ConfigurationExists(const SearchFolders& folders) { return isFile(FindConfiguration(folders)); }

// A file read from the working or user folder is saved back in place. One read from an installed
// folder, or an empty path, goes to the user's configuration folder, or to the working folder if
// that is unknown.
QString ConfigurationSaveTarget(const SearchFolders& folders, const QString& readFrom) {
    // The installed configuration belongs to the system: the user's own replaces it.
    bool installed = false;
    for (const QString& folder : folders.installed) {
        // Compares the text of the paths, so readFrom should be spelled as FindConfiguration
        // returned it.
        if (!folder.isEmpty() && readFrom == inFolder(folder, kConfigFileName)) installed = true;
    }
    if (!readFrom.isEmpty() && !installed) return readFrom;
    if (!folders.userConfig.isEmpty()) return inFolder(folders.userConfig, kConfigFileName);
    return workingFile(folders, kConfigFileName);
}

bool EnsureParentFolder(const QString& filePath) {
    // The absolute path turns a bare file name into one in the current folder. mkpath creates
    // missing parents too and also succeeds when the folder already exists.
    const QString folder = QFileInfo(filePath).absolutePath();
    return QDir().mkpath(folder);
}

}  // namespace veltrona
