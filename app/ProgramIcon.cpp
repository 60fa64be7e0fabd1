// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramIcon.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QResource>

namespace veltrona {

QIcon ProgramIcon() {
    QIcon icon;
    // Each picture is built into the program as bare pixels in the form a pixmap keeps
    // (Format_ARGB32_Premultiplied, decoded from the installed PNG at build time) and stored
    // uncompressed: no image decoder, unpacking or conversion runs at start-up.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QResource resource(QStringLiteral(":/veltrona/icons/%1.argb").arg(size));
        if (!resource.isValid()) continue;
        const bool inPlace = resource.compressionAlgorithm() == QResource::NoCompression;
        const QByteArray pixels =
            inPlace ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                              qsizetype(resource.size()))
                    : resource.uncompressedData();
        if (pixels.size() != qsizetype(size) * size * 4) continue;
        const QImage picture(reinterpret_cast<const uchar*>(pixels.constData()), size, size,
                             qsizetype(size) * 4, QImage::Format_ARGB32_Premultiplied);
        // A pixmap of an image in its own form shares the image's pixels: those stored in the
        // program stay where they are for the program's life; unpacked ones are copied.
        icon.addPixmap(QPixmap::fromImage(inPlace ? picture : picture.copy()));
    }
    return icon;
}

}  // namespace veltrona
