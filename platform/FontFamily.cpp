#include "platform/FontFamily.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>

namespace veltrona {

QString InstalledFontFamily(const QString& stored) {
    if (stored.trimmed().isEmpty() || qGuiApp == nullptr) return stored;
    if (QFontDatabase::hasFamily(stored)) return stored;
    QStringList families = QFontDatabase::families();
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        const int blind = a.compare(b, Qt::CaseInsensitive);
        return blind != 0 ? blind < 0 : a < b;
    });
    for (const QString& family : families) {
        if (family.startsWith(stored, Qt::CaseInsensitive)) return family;
    }
    return stored;
}

}  // namespace veltrona
