#include "settings/ProgramSettings.h"

#include <QSettings>

namespace veltrona {

namespace {

const QString kPadDrillKey = QStringLiteral("export/padDrillMm");
const QString kRecentFilesKey = QStringLiteral("files/recent");

QSettings open() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("veltrona"),
                     QStringLiteral("veltrona"));
}

}  // namespace

double ProgramSettings::padDrillMm() {
    bool ok = false;
    const double mm = open().value(kPadDrillKey, kDefaultPadDrillMm).toDouble(&ok);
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
    paths.removeDuplicates();
    return paths.mid(0, kRecentFileCount);
}

void ProgramSettings::setRecentFiles(const QStringList& paths) {
    QSettings settings = open();
    settings.setValue(kRecentFilesKey, paths.mid(0, kRecentFileCount));
    settings.sync();
}

QStringList ProgramSettings::withRecentFile(QStringList paths, const QString& path) {
    paths.removeAll(path);
    paths.prepend(path);
    return paths.mid(0, kRecentFileCount);
}

QString ProgramSettings::filePath() { return open().fileName(); }

}  // namespace veltrona
