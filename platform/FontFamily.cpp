// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FontFamily.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <system_error>

#include <fontconfig/fontconfig.h>

#include "platform/BackgroundThread.h"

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

std::jthread StartReadingFontConfiguration() {
    try {
        // fontconfig loads its configuration once per process, whichever thread asks first;
        // a thread asking meanwhile waits for it or loads its own, and one is kept.
        // Off the processor of the thread that goes on to connect to the display.
        return std::jthread([starter = CurrentProcessor()] {
            KeepOffProcessor(starter);
            FcInit();
        });
    } catch (const std::system_error&) {
        return {};
    }
}

}  // namespace veltrona
