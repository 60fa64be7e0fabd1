// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/OrientationPictures.h"

#include <QTransform>

#include "platform/Canvas.h"

namespace veltrona {

namespace {

// Draws two small page pictures in memory, one with the board lying wide and one with it standing.
// Both come from the same artwork, the standing one by rotation, so a change to the artwork shows
// in both. The page is drawn first and the artwork is then copied over it pixel by pixel.
constexpr Color kGreen = 0x00008000;
constexpr Color kYellowTrack = 0x0000FFFF;
constexpr Color kGray = 0x00808080;
constexpr int kArtworkWidth = 14;
constexpr int kArtworkHeight = 10;
// Wide, the artwork covers rows 3 to 12, standing 3 to 16, so both stay clear of the grey lines
// that start at 24.
constexpr int kArtworkInset = 3;

/// The board's artwork lying wide: a green board, two tracks and their pads.
QImage wideArtwork() {
    QImage art(kArtworkWidth, kArtworkHeight, QImage::Format_RGB32);
    art.fill(ResolveColor(kGreen));
    Canvas canvas(art, QPoint(0, 0), art.size());
    canvas.setPenWidth(1);
    canvas.setPenColor(kYellowTrack);
    canvas.line(2, 2, 11, 2);
    canvas.line(11, 2, 11, 8);
    canvas.line(2, 6, 8, 6);
    // Pads come after the tracks to lie on top of them; each is two pixels wide, the one at x = 11
    // covering 11 and 12.
    for (const QPoint pad : {QPoint(2, 2), QPoint(11, 7), QPoint(2, 6), QPoint(8, 6)}) {
        canvas.setPixel(pad.x(), pad.y(), kBlack);
        canvas.setPixel(pad.x() + 1, pad.y(), kBlack);
    }
    return art;
}

QImage page(const QImage& artwork) {
    QImage picture(kOrientationPictureWidth, kOrientationPictureHeight, QImage::Format_RGB32);
    picture.fill(ResolveColor(kWhite));
    Canvas canvas(picture, QPoint(0, 0), picture.size());
    canvas.setPenWidth(1);
    canvas.setPenColor(kBlack);
    canvas.setBrushStyle(BrushStyle::Clear);
    canvas.rectangle(0, 0, kOrientationPictureWidth, kOrientationPictureHeight);
    // A few grey lines of text below the board, so the page reads as a page.
    canvas.setPenColor(kGray);
    for (int y = 24; y <= 30; y += 3) canvas.line(3, y, kOrientationPictureWidth - 3, y);
    for (int y = 0; y < artwork.height(); ++y) {
        for (int x = 0; x < artwork.width(); ++x) {
            canvas.setPixel(kArtworkInset + x, kArtworkInset + y,
                            ColorFromRgb(artwork.pixel(x, y)));
        }
    }
    return picture;
}

}  // namespace

QImage WideBoardPicture() {
    return page(wideArtwork());
}

QImage StandingBoardPicture() {
    // The quarter turn makes 14 x 10 into 10 x 14; page takes its loop bounds from the image, so
    // it needs no other change.
    return page(
        wideArtwork().transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_RGB32));
}

}  // namespace veltrona
