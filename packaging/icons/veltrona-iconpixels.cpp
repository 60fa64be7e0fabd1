// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: decodes one of the program's icon pictures (PNG) into its bare pixels, the
// form the program builds its window icon from at start-up without decoding a PNG: the
// pixels of QImage::Format_ARGB32_Premultiplied (the form a pixmap keeps, so none is
// converted at start-up), row after row, 4 bytes each, nothing else.
//
//   veltrona-iconpixels IN.png OUT.argb SIZE
#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: veltrona-iconpixels IN.png OUT.argb SIZE\n");
        return 2;
    }
    const int size = QByteArray(argv[3]).toInt();
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull() || picture.size() != QSize(size, size)) {
        std::fprintf(stderr, "veltrona-iconpixels: %s is not a %d x %d picture\n", argv[1], size, size);
        return 1;
    }
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "veltrona-iconpixels: cannot write %s\n", argv[2]);
        return 1;
    }
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const char*>(pixels.constScanLine(y));
        if (out.write(row, qint64(size) * 4) != qint64(size) * 4) return 1;
    }
    return out.flush() ? 0 : 1;
}
