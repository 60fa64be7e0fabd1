#include "view/ProgramIcon.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

namespace veltrona {

QIcon ProgramIcon() {
    QIcon icon;
    // Each picture is built into the program as bare pixels (Format_ARGB32, decoded from the
    // installed PNG at build time), so no image decoder runs at start-up.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QFile file(QStringLiteral(":/veltrona/icons/%1.argb").arg(size));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray pixels = file.readAll();
        if (pixels.size() != qsizetype(size) * size * 4) continue;
        const QImage picture(reinterpret_cast<const uchar*>(pixels.constData()), size, size,
                             qsizetype(size) * 4, QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(picture.copy()));
    }
    return icon;
}

}  // namespace veltrona
