// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ProgramSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "platform/BinaryFile.h"
#include "platform/ProgramFile.h"

namespace veltrona {

namespace {

// The part before the slash is the INI section, the rest the key in it. Renaming either orphans
// values users have already saved.
const QString kPadDrillKey = QStringLiteral("export/padDrillMm");
const QString kRecentFilesKey = QStringLiteral("files/recent");

const QString kMirrorKey = QStringLiteral("artwork/mirror");
const QString kNegativeKey = QStringLiteral("artwork/negative");
const QString kScaleXKey = QStringLiteral("artwork/scaleXPercent");
const QString kScaleYKey = QStringLiteral("artwork/scaleYPercent");

/// Reads a switch stored as true/false (or 1/0); false with `bad` set for anything else.
bool readSwitch(const QSettings& file, const QString& key, bool fallback, bool& bad) {
    // An absent key is no error: the fallback is returned and `bad` stays as it was.
    if (!file.contains(key)) return fallback;
    const QString text = file.value(key).toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1")) return true;
    if (text == QLatin1String("false") || text == QLatin1String("0")) return false;
    // `bad` is set here but not cleared anywhere in the helpers, so one flag can collect the
    // outcome of several reads.
    bad = true;
    return fallback;
}

// Follows the contract of readSwitch(); both limits are themselves accepted.
double readPercent(const QSettings& file, const QString& key, double fallback, bool& bad) {
    if (!file.contains(key)) return fallback;
    bool ok = false;
    const double v = file.value(key).toString().trimmed().toDouble(&ok);
    // The finiteness test is needed for NaN, which compares false with both limits and would
    // otherwise pass.
    if (!ok || !std::isfinite(v) || v < kMinCalibrationPercent || v > kMaxCalibrationPercent) {
        bad = true;
        return fallback;
    }
    return v;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString cannotBeRead(const QString& path) {
    return QStringLiteral(
               "The settings file %1 cannot be read; the print options are at their "
               "defaults.")
        .arg(shown(path));
}

QString symbolicLinkMessage(const QString& path) {
    return QStringLiteral(
               "The settings file %1 is a symbolic link; it is neither read nor "
               "written through, so the settings are at their defaults and are not "
               "saved.")
        .arg(shown(path));
}

/// "PATH is a FIFO, not a regular file", "PATH is larger than 1 MiB": what is wrong with a
/// file that is set aside.
QString whatIsWrong(const QString& path, const FileCheck& check) {
    if (check.found == FileFound::TooLarge) {
        return QStringLiteral("%1 is larger than %2")
            .arg(shown(path), SizeLimitText(ProgramSettings::kMaxFileBytes));
    }
    return QString::fromStdString(notRegularFileMessage(shown(path), check.mode));
}

/// Moves a file that is no settings file (a FIFO, a device, a folder, a socket, a file over
/// the limit) out of the way and says so. Returns whether the name is free now.
bool setAside(const QString& path, const FileCheck& check, QString& message) {
    const QString wrong = whatIsWrong(path, check);
    try {
        const QString aside = SetFileAside(path);
        message = QStringLiteral(
                      "The settings file %1; it was set aside as %2 and the settings "
                      "are at their defaults.")
                      .arg(wrong, shown(aside));
        return true;
    } catch (const IoError& error) {
        message = QStringLiteral(
                      "The settings file %1, and it could not be set aside (%2); the "
                      "settings are at their defaults and are not saved.")
                      .arg(wrong, error.message());
        return false;
    }
}

/// Whether the file may be handed to the INI reader: only a regular file within the limit.
bool mayRead(const QString& path) {
    return CheckSmallRegularFile(path, ProgramSettings::kMaxFileBytes).fits();
}

/// Clears the way for a write of the settings file. Returns false when nothing may be written
/// (a symbolic link, a name that cannot be looked at, a file in the way that cannot be moved);
/// `message` then says why. A file in the way is set aside first, and `message` says so.
bool mayWrite(const QString& path, QString& message) {
    const FileCheck check = CheckSmallRegularFile(path, ProgramSettings::kMaxFileBytes);
    switch (check.found) {
        case FileFound::Nothing:
        case FileFound::SmallRegular:
            return true;
        case FileFound::TooLarge:
        case FileFound::NotRegular:
            return setAside(path, check, message);
        case FileFound::SymbolicLink:
            message = symbolicLinkMessage(path);
            return false;
        case FileFound::Unreadable:
            break;
    }
    message = QStringLiteral("The settings file %1 could not be written.").arg(shown(path));
    return false;
}

/// Writes the values into the settings file, keeping its other keys. Returns the message to
/// show, empty when the values were simply written.
QString writeValues(const QString& path,
                    std::initializer_list<std::pair<QString, QVariant>> values) {
    const QString failed =
        QStringLiteral("The settings file %1 could not be written.").arg(shown(path));
    QString message;
    if (!mayWrite(path, message)) return message;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return failed;
    QSettings file(path, QSettings::IniFormat);
    for (const auto& [key, value] : values) file.setValue(key, value);
    file.sync();
    if (file.status() != QSettings::NoError) return failed;
    return message;
}

QVariant storedValue(const QString& key) {
    const QString path = ProgramSettings::filePath();
    if (!mayRead(path)) return {};
    return QSettings(path, QSettings::IniFormat).value(key);
}

}  // namespace

double ProgramSettings::padDrillMm() {
    const QVariant stored = storedValue(kPadDrillKey);
    if (!stored.isValid()) return kDefaultPadDrillMm;
    bool ok = false;
    const double mm = stored.toDouble(&ok);
    if (!ok || !(mm >= kMinPadDrillMm && mm <= kMaxPadDrillMm)) return kDefaultPadDrillMm;
    return mm;
}

void ProgramSettings::setPadDrillMm(double mm) {
    // Nothing to report here: a file in the way was reported by the start-up read.
    writeValues(filePath(), {{kPadDrillKey, mm}});
}

QStringList ProgramSettings::recentFiles() {
    QStringList paths = storedValue(kRecentFilesKey).toStringList();
    paths.removeAll(QString());
    paths.removeDuplicates();
    return paths.mid(0, kRecentFileCount);
}

void ProgramSettings::setRecentFiles(const QStringList& paths) {
    writeValues(filePath(), {{kRecentFilesKey, paths.mid(0, kRecentFileCount)}});
}

// Works on its own copy of the list. With a, b, c and the path c, the result is c, a, b; a new
// path on a full list pushes out the last.
QStringList ProgramSettings::withRecentFile(QStringList paths, const QString& path) {
    paths.removeAll(path);
    paths.prepend(path);
    return paths.mid(0, kRecentFileCount);
}

QString ProgramSettings::filePath() {
    // QSettings takes the user's INI files from the generic configuration folder; asking
    // QSettings itself would open the file.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/veltrona/veltrona.ini");
}

ArtworkSettingsRead ProgramSettings::artworkOptions(const QString& path) {
    ArtworkSettingsRead result;
    QByteArray bytes;
    const FileCheck check = CheckSmallRegularFile(path, kMaxFileBytes, &bytes);
    switch (check.found) {
        case FileFound::Nothing:
            return result;
        case FileFound::TooLarge:
        case FileFound::NotRegular:
            setAside(path, check, result.problem);
            return result;
        case FileFound::SymbolicLink:
            result.problem = symbolicLinkMessage(path);
            return result;
        case FileFound::Unreadable:
            result.problem = cannotBeRead(path);
            return result;
        case FileFound::SmallRegular:
            break;
    }
    const QString damaged =
        QStringLiteral(
            "The settings file %1 is damaged; the print options are back at their "
            "defaults.")
            .arg(shown(path));
    // A settings file is text: control characters (a NUL, bytes of another file) mean it is
    // damaged, however leniently the INI reader would take it.
    const bool text = std::all_of(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 || c == '\n' || c == '\r' || c == '\t';
    });
    if (!text) {
        result.problem = damaged;
        return result;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        result.problem = file.status() == QSettings::FormatError ? damaged : cannotBeRead(path);
        return result;
    }
    bool bad = false;
    ArtworkOptions& o = result.options;
    o.mirror = readSwitch(file, kMirrorKey, o.mirror, bad);
    o.negative = readSwitch(file, kNegativeKey, o.negative, bad);
    o.scaleX = readPercent(file, kScaleXKey, o.scaleX, bad);
    o.scaleY = readPercent(file, kScaleYKey, o.scaleY, bad);
    if (bad) {
        result.problem = QStringLiteral(
                             "The settings file %1 holds a print option that is not valid; it is "
                             "back at its default.")
                             .arg(shown(path));
    }
    return result;
}

QString ProgramSettings::setArtworkOptions(const ArtworkOptions& options, const QString& path) {
    // Two decimals are what the user types; stored as text so any reader gets them exactly.
    return writeValues(path, {{kMirrorKey, options.mirror},
                              {kNegativeKey, options.negative},
                              {kScaleXKey, QString::number(options.scaleX, 'f', 2)},
                              {kScaleYKey, QString::number(options.scaleY, 'f', 2)}});
}

}  // namespace veltrona
