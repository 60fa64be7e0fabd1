// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ButtonGlyphs.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace veltrona {

namespace {

constexpr QColor kInk{0, 0, 0};
constexpr QColor kCopper{200, 0, 0};

// Draws in the coordinates of an 18 x 18 picture. The pen starts as one pixel of ink and the brush
// as none, so a branch sets only what differs. A name that matches no branch draws nothing.
void drawGlyph(QPainter& p, const QString& name) {
    p.setPen(QPen(kInk, 1));
    if (name == QLatin1String("selectButton")) {
        QPolygon arrow({{4, 2}, {4, 14}, {7, 11}, {10, 16}, {12, 15}, {9, 10}, {13, 10}});
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
    } else if (name == QLatin1String("textButton")) {
        QFont font(QStringLiteral("DejaVu Serif"));
        // A size in pixels, not points, keeps the letter the same whatever the resolution of the
        // screen.
        font.setPixelSize(14);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kCopper);
        p.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, QStringLiteral("A"));
    } else if (name == QLatin1String("componentButton")) {
        p.setBrush(QColor(40, 40, 40));
        // The outline falls on x + width and y + height, so the body spans columns 5 to 13. The
        // pins below end at 4 and start at 14, right against it.
        p.drawRect(5, 3, 8, 12);
        p.setPen(QPen(kCopper, 1));
        // Gives y = 4, 7, 10 and 13: four pins on each side.
        for (int y = 4; y <= 13; y += 3) {
            p.drawLine(2, y, 4, y);
            p.drawLine(14, y, 16, y);
        }
    } else if (name == QLatin1String("trackButton")) {
        p.setPen(QPen(kCopper, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(QPolygon({{2, 15}, {8, 9}, {16, 9}}));
    } else if (name == QLatin1String("padButton")) {
        p.setBrush(kCopper);
        p.setPen(kCopper);
        p.drawEllipse(QPoint(9, 9), 6, 6);
        p.setBrush(Qt::white);
        // The copper pen is still set, so the hole gets a copper edge. Only this radius, 1 here
        // and 3 for the via, tells the two pictures apart.
        p.drawEllipse(QPoint(9, 9), 1, 1);
    } else if (name == QLatin1String("viaButton")) {
        p.setBrush(kCopper);
        p.setPen(kCopper);
        p.drawEllipse(QPoint(9, 9), 6, 6);
        p.setBrush(Qt::white);
        p.drawEllipse(QPoint(9, 9), 3, 3);
    } else if (name == QLatin1String("fillButton")) {
        // The pattern leaves gaps between its dots, through which the transparent background
        // shows.
        p.setBrush(QBrush(kCopper, Qt::Dense4Pattern));
        p.setPen(kCopper);
        p.drawRect(2, 2, 14, 14);
    } else if (name == QLatin1String("boardSizeButton")) {
        p.setPen(QPen(kInk, 2));
        p.drawPolyline(QPolygon({{2, 7}, {2, 2}, {7, 2}}));
        p.drawPolyline(QPolygon({{11, 16}, {16, 16}, {16, 11}}));
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.drawLine(4, 4, 14, 14);
    } else if (name == QLatin1String("cutButton")) {
        // No brush has been set, so the two rings stay hollow.
        p.drawEllipse(QPoint(5, 13), 3, 3);
        p.drawEllipse(QPoint(13, 13), 3, 3);
        p.drawLine(7, 11, 13, 2);
        p.drawLine(11, 11, 5, 2);
    } else if (name == QLatin1String("copyButton")) {
        p.setBrush(Qt::white);
        p.drawRect(2, 2, 9, 10);
        // Drawn second and filled with white, so this sheet hides the corner of the first one that
        // it overlaps.
        p.drawRect(7, 6, 9, 10);
    } else if (name == QLatin1String("moveButton")) {
        p.setPen(QPen(kInk, 1));
        p.drawLine(9, 2, 9, 16);
        p.drawLine(2, 9, 16, 9);
        p.drawPolyline(QPolygon({{7, 4}, {9, 2}, {11, 4}}));
        p.drawPolyline(QPolygon({{7, 14}, {9, 16}, {11, 14}}));
        p.drawPolyline(QPolygon({{4, 7}, {2, 9}, {4, 11}}));
        p.drawPolyline(QPolygon({{14, 7}, {16, 9}, {14, 11}}));
    } else if (name == QLatin1String("newButton")) {
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({{4, 1}, {11, 1}, {15, 5}, {15, 17}, {4, 17}}));
        p.drawPolyline(QPolygon({{11, 1}, {11, 5}, {15, 5}}));
    } else if (name == QLatin1String("openButton")) {
        p.setBrush(QColor(230, 200, 80));
        p.drawPolygon(QPolygon({{1, 5}, {6, 5}, {8, 7}, {15, 7}, {15, 15}, {1, 15}}));
    } else if (name == QLatin1String("saveButton")) {
        p.setBrush(QColor(60, 60, 140));
        p.drawRect(2, 2, 14, 14);
        p.setBrush(Qt::white);
        p.drawRect(5, 2, 8, 5);
        p.drawRect(4, 10, 10, 6);
    } else if (name == QLatin1String("printButton")) {
        p.setBrush(Qt::white);
        p.drawRect(5, 1, 8, 6);
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(1, 7, 16, 6);
        p.setBrush(Qt::white);
        p.drawRect(5, 11, 8, 6);
    } else if (name == QLatin1String("zoomInButton") || name == QLatin1String("zoomOutButton")) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPoint(7, 7), 5, 5);
        p.setPen(QPen(kInk, 2));
        p.drawLine(11, 11, 16, 16);
        p.setPen(QPen(kInk, 1));
        p.drawLine(5, 7, 9, 7);
        // The bar across is common to both pictures; this upright one turns the minus into a plus.
        if (name == QLatin1String("zoomInButton")) p.drawLine(7, 5, 7, 9);
    } else if (name == QLatin1String("undoButton") || name == QLatin1String("redoButton")) {
        // A curved arrow over the top, pointing back (left) for undo, forward for redo.
        const bool back = name == QLatin1String("undoButton");
        p.save();
        // Mirrors the picture left to right with x' = 18 - x: the arrow's tip at x = 4 moves to
        // 14. The save and restore around it keep the mirroring out of later drawing.
        if (!back) p.setTransform(QTransform(-1, 0, 0, 1, 18, 0));
        p.setPen(QPen(kInk, 2));
        QPainterPath curve;
        curve.moveTo(14, 15);
        // The arc starts at (14, 9) and runs over the top to (4, 9). arcTo first joins the current
        // point to its start, which draws the stem up from (14, 15). The brush is set only
        // afterwards, so the curve is not filled.
        curve.arcTo(QRectF(4, 4, 10, 10), 0, 180);
        p.drawPath(curve);
        p.setPen(QPen(kInk, 1));
        p.setBrush(kInk);
        p.drawPolygon(QPolygon({{1, 8}, {7, 8}, {4, 12}}));
        p.restore();
    }
}

}  // namespace

// The position of a name here is the index of its picture in the built-in pixels. A reordering
// leaves the total size as it was, so the size check in ButtonGlyph would not notice it; the
// pixels must be made again with the list.
QStringList ButtonGlyphNames() {
    return {QStringLiteral("selectButton"),   QStringLiteral("textButton"),
            QStringLiteral("componentButton"), QStringLiteral("trackButton"),
            QStringLiteral("padButton"),       QStringLiteral("viaButton"),
            QStringLiteral("fillButton"),      QStringLiteral("boardSizeButton"),
            QStringLiteral("cutButton"),       QStringLiteral("copyButton"),
            QStringLiteral("moveButton"),      QStringLiteral("newButton"),
            QStringLiteral("openButton"),      QStringLiteral("saveButton"),
            QStringLiteral("printButton"),     QStringLiteral("zoomInButton"),
            QStringLiteral("zoomOutButton"),   QStringLiteral("undoButton"),
            QStringLiteral("redoButton")};
}

QImage DrawnButtonGlyph(const QString& buttonName) {
    QImage picture(kButtonGlyphSize, kButtonGlyphSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so they must be cleared before drawing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    drawGlyph(painter, buttonName);
    painter.end();
    return picture;
}

QIcon ButtonGlyph(const QString& buttonName) {
    // The built-in pixels: every picture of ButtonGlyphNames, in that order, row after row.
    static const QByteArray builtIn = [] {
        // Read once, at the first call. A failed open leaves an empty array, which the size check
        // below turns into drawing the picture instead.
        QFile file(QStringLiteral(":/veltrona/glyphs/buttons.argb"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // 18 * 18 * 4 = 1296 bytes a picture, so "padButton", at index 4, starts at byte 5184.
    constexpr qsizetype kBytes = qsizetype(kButtonGlyphSize) * kButtonGlyphSize * 4;
    const QStringList names = ButtonGlyphNames();
    const qsizetype index = names.indexOf(buttonName);
    // Only an exact total is accepted, 19 * 1296 = 24624 bytes, so no index can read past the end.
    if (index >= 0 && builtIn.size() == kBytes * names.size()) {
        const QImage picture(reinterpret_cast<const uchar*>(builtIn.constData() + index * kBytes),
                             kButtonGlyphSize, kButtonGlyphSize, kButtonGlyphSize * 4,
                             QImage::Format_ARGB32_Premultiplied);
        // The QImage above merely points into builtIn; copy() gives the pixmap's source pixels of
        // its own.
        return QIcon(QPixmap::fromImage(picture.copy()));
    }
    // An unknown name also ends here and gets a fully transparent icon.
    return QIcon(QPixmap::fromImage(DrawnButtonGlyph(buttonName)));
}

}  // namespace veltrona
