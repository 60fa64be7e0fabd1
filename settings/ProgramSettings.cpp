/*
 * Keeps small user preferences in an INI file through QSettings. The pad drill and the recent
 * files each open the user's veltrona file anew for the call, so no settings object is shared
 * between calls; the artwork options work on whatever path they are given. Limits are applied when
 * a value is read, so a file edited by hand yields usable values. Artwork reading goes from checks
 * on the file itself to checks on each key, and reports trouble as a message in the result.
 */
#include "settings/ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <cmath>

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

// QSettings cannot be copied; returning it by value works because the object is built directly in
// the caller's variable.
QSettings open() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("veltrona"),
                     QStringLiteral("veltrona"));
}

}  // namespace

double ProgramSettings::padDrillMm() {
    bool ok = false;
    const double mm = open().value(kPadDrillKey, kDefaultPadDrillMm).toDouble(&ok);
    // Written as a negated range so that NaN, for which both comparisons are false, also gives the
    // default. A stored 7 exceeds 6.35 and reads as 0.8.
    if (!ok || !(mm >= kMinPadDrillMm && mm <= kMaxPadDrillMm)) return kDefaultPadDrillMm;
    return mm;
}

void ProgramSettings::setPadDrillMm(double mm) {
    QSettings settings = open();
    settings.setValue(kPadDrillKey, mm);
    settings.sync();
}

QStringList ProgramSettings::recentFiles() {
    QStringList paths = open().value(kRecentFilesKey).toStringList();
    paths.removeAll(QString());
    // Keeps the first of equal paths, hence the newest. Cleaning comes before the cut so that
    // blanks and repeats do not use up the eight places.
    paths.removeDuplicates();
    return paths.mid(0, kRecentFileCount);
}

void ProgramSettings::setRecentFiles(const QStringList& paths) {
    QSettings settings = open();
    settings.setValue(kRecentFilesKey, paths.mid(0, kRecentFileCount));
    settings.sync();
}

// Works on its own copy of the list. With a, b, c and the path c, the result is c, a, b; a new
// path on a full list pushes out the last.
QStringList ProgramSettings::withRecentFile(QStringList paths, const QString& path) {
    paths.removeAll(path);
    paths.prepend(path);
    return paths.mid(0, kRecentFileCount);
}

QString ProgramSettings::filePath() { return open().fileName(); }

ArtworkSettingsRead ProgramSettings::artworkOptions(const QString& path) {
    ArtworkSettingsRead result;
    const QFileInfo info(path);
    if (!info.exists()) return result;
    const QString damaged =
        QStringLiteral("The settings file %1 is damaged; the print options are back at their "
                       "defaults.")
            .arg(QDir::toNativeSeparators(path));
    if (!info.isFile() || !info.isReadable()) {
        result.problem =
            QStringLiteral("The settings file %1 cannot be read; the print options are at their "
                           "defaults.")
                .arg(QDir::toNativeSeparators(path));
        return result;
    }
    // A settings file is text: control characters (a NUL, bytes of another file) mean it is
    // damaged, however leniently the INI reader would take it.
    QFile raw(path);
    if (!raw.open(QIODevice::ReadOnly)) {
        result.problem =
            QStringLiteral("The settings file %1 cannot be read; the print options are at their "
                           "defaults.")
                .arg(QDir::toNativeSeparators(path));
        return result;
    }
    const QByteArray bytes = raw.readAll();
    raw.close();
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
    // negative and fail the test. An empty file passes and yields the defaults.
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
        result.problem = file.status() == QSettings::FormatError
                             ? damaged
                             : QStringLiteral("The settings file %1 cannot be read; the print "
                                              "options are at their defaults.")
                                   .arg(QDir::toNativeSeparators(path));
        return result;
    }
    bool bad = false;
    // The options still hold their defaults here, and each is passed as its own fallback, so one
    // bad key leaves the other three as read.
    ArtworkOptions& o = result.options;
    o.mirror = readSwitch(file, kMirrorKey, o.mirror, bad);
    o.negative = readSwitch(file, kNegativeKey, o.negative, bad);
    o.scaleX = readPercent(file, kScaleXKey, o.scaleX, bad);
    o.scaleY = readPercent(file, kScaleYKey, o.scaleY, bad);
    if (bad) {
        result.problem =
            QStringLiteral("The settings file %1 holds a print option that is not valid; it is "
                           "back at its default.")
                .arg(QDir::toNativeSeparators(path));
    }
    return result;
}

QString ProgramSettings::setArtworkOptions(const ArtworkOptions& options, const QString& path) {
    const QString failed = QStringLiteral("The settings file %1 could not be written.")
                               .arg(QDir::toNativeSeparators(path));
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) return failed;
    QSettings file(path, QSettings::IniFormat);
    file.setValue(kMirrorKey, options.mirror);
    file.setValue(kNegativeKey, options.negative);
    // Two decimals are what the user types; stored as text so any reader gets them exactly.
    file.setValue(kScaleXKey, QString::number(options.scaleX, 'f', 2));
    file.setValue(kScaleYKey, QString::number(options.scaleY, 'f', 2));
    // setValue() changes only memory; a failed write shows in status() after this call.
    file.sync();
    if (file.status() != QSettings::NoError) return failed;
    return {};
}

}  // namespace veltrona
