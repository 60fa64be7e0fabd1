// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: draws the speed buttons' pictures into the bare pixels the program builds them
// from at start-up, so that it draws none of them (and loads no font for them) then: every
// picture of ButtonGlyphNames() in that order, premultiplied ARGB, row after row, 4 bytes a
// pixel, nothing else.
//
//   veltrona-glyphpixels OUT.argb
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "platform/ui/ButtonGlyphs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: veltrona-glyphpixels OUT.argb\n");
        return 2;
    }
    // Drawing text needs a running application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "veltrona-glyphpixels: cannot write %s\n", argv[1]);
        return 1;
    }
    for (const QString& name : veltrona::ButtonGlyphNames()) {
        const QImage picture = veltrona::DrawnButtonGlyph(name);
        for (int y = 0; y < picture.height(); ++y) {
            const qint64 bytes = qint64(picture.width()) * 4;
            if (out.write(reinterpret_cast<const char*>(picture.constScanLine(y)), bytes) != bytes) return 1;
        }
    }
    return out.flush() ? 0 : 1;
}
