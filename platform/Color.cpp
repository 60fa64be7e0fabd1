#include "platform/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace veltrona {

QRgb ResolveColor(Color color) {
    if (color >= 0) {
        return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    }
    if (color == kButtonFaceColor) {
        if (qGuiApp != nullptr) return QGuiApplication::palette().color(QPalette::Button).rgb() | 0xFF000000u;
        return qRgb(0xF0, 0xF0, 0xF0);
    }
    return qRgb(0, 0, 0);
}

}  // namespace veltrona
