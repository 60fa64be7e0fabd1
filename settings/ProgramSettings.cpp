#include "settings/ProgramSettings.h"

#include <QSettings>

namespace veltrona {

namespace {

const QString kPadDrillKey = QStringLiteral("export/padDrillMm");

QSettings open() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Veltrona"),
                     QStringLiteral("Veltrona"));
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

QString ProgramSettings::filePath() { return open().fileName(); }

}  // namespace veltrona
