// SPDX-License-Identifier: GPL-3.0-or-later
// The surface after each new size: the picture keeps what was drawn and shows the button face
// where it grew; the overlay has nothing marked, so the screen shows the picture as it is; a
// mark inverts exactly its pixels, and clearing it shows the picture again.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Color.h"
#include "workspace/Surface.h"

namespace veltrona {
namespace {

/// Every pixel of the composed screen is the picture's, inverted inside `inverted`.
void expectShown(const Surface& surface, const QRect& inverted, const char* what) {
    const QImage shown = surface.composed();
    ASSERT_EQ(shown.size(), surface.image.size()) << what;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb picture = surface.image.pixel(x, y) & 0xFFFFFFu;
            const QRgb expected = inverted.contains(x, y) ? picture ^ 0xFFFFFFu : picture;
            ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu, expected) << what << " at " << x << "," << y;
            ASSERT_EQ(surface.shownPixel(x, y) & 0xFFFFFFu, expected) << what << " at " << x << "," << y;
            ASSERT_EQ(surface.overlay.pixel(x, y), inverted.contains(x, y) ? 0xFFFFFFFFu : 0xFF000000u)
                << what << " at " << x << "," << y;
        }
    }
}

TEST(SurfaceResize, EachNewSizeKeepsThePictureShowsItUnmarkedAndMarksInvertOnlyTheirPixels) {
    Surface surface;
    expectShown(surface, QRect(), "at construction");
    const QSize sizes[] = {{639, 441}, {1000, 700}, {320, 200}, {1, 1}, {641, 443}};
    for (const QSize size : sizes) {
        const QImage before = surface.image.copy();
        surface.setClientSize(size);
        const char* what = "after a new size";
        ASSERT_EQ(surface.overlay.size(), size);
        // What was drawn stays where both sizes reach; the new pixels show the button face.
        ASSERT_EQ(surface.image.size(), size);
        ASSERT_EQ(surface.image.format(), QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QRgb want = before.rect().contains(x, y) ? before.pixel(x, y)
                                                               : ResolveColor(kButtonFaceColor) | 0xFF000000u;
                ASSERT_EQ(surface.image.pixel(x, y), want) << "kept or new at " << x << "," << y;
            }
        }
        ASSERT_EQ(surface.overlay.format(), QImage::Format_RGB32);
        // A picture with a different colour in every pixel, so an inversion anywhere shows.
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                surface.image.setPixel(x, y, qRgb(x % 251, y % 241, (x * 7 + y) % 239));
            }
        }
        expectShown(surface, QRect(), what);
        if (size.width() < 20 || size.height() < 20) continue;
        const QRect box(5, 7, 11, 6);
        surface.overlayWindow.setPenColor(kWhite);
        surface.overlayWindow.setBrushColor(kWhite);
        surface.overlayWindow.setBrushStyle(BrushStyle::Solid);
        surface.overlayWindow.rectangle(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
        surface.overlayMarked = QRegion(box);
        expectShown(surface, box, "with a marked box");
        EXPECT_EQ(surface.clearOverlay(), QRegion(box));
        expectShown(surface, QRect(), "after clearing");
    }
}

TEST(SurfaceResize, NewPixelsInTheBoardAreaTakeTheBoardColour) {
    Surface surface;
    surface.setClientSize({300, 200});
    const QRgb board = qRgb(0, 0x40, 0);
    // The old picture reaches into the board area: those pixels stay as they were.
    surface.setClientSize({500, 400}, QRegion(100, 100, 350, 250), board);
    const QRgb face = ResolveColor(kButtonFaceColor) | 0xFF000000u;
    for (const auto& [point, want] : {std::pair{QPoint(50, 50), face}, {QPoint(120, 150), face},
                                      {QPoint(320, 150), board | 0xFF000000u},
                                      {QPoint(449, 349), board | 0xFF000000u},
                                      {QPoint(450, 349), face}, {QPoint(499, 399), face}}) {
        EXPECT_EQ(surface.image.pixel(point), want) << point.x() << "," << point.y();
    }
}

// A window-sized picture and overlay are gathered into huge pages behind the scenes a moment
// after they are made; pictures replaced before that are let go, and the pixels stay.
TEST(SurfaceResize, WindowSizedImagesKeepTheirPixelsWhileTheirMemoryIsGathered) {
    Surface surface;
    for (const QSize size : {QSize(1900, 1000), QSize(2000, 1100), QSize(2100, 1200)}) surface.setClientSize(size);
    for (int y = 0; y < surface.image.height(); y += 7) {
        for (int x = 0; x < surface.image.width(); x += 5) surface.image.setPixel(x, y, qRgb(x % 256, y % 256, 9));
    }
    surface.overlay.setPixel(1999, 1099, qRgb(255, 255, 255));
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    for (int y = 0; y < surface.image.height(); y += 7) {
        for (int x = 0; x < surface.image.width(); x += 5) {
            ASSERT_EQ(surface.image.pixel(x, y), qRgb(x % 256, y % 256, 9)) << x << "," << y;
        }
    }
    EXPECT_EQ(surface.overlay.pixel(1999, 1099), qRgb(255, 255, 255));
    EXPECT_EQ(surface.overlay.pixel(1998, 1099), qRgb(0, 0, 0));  // the rest of the overlay still blank
}

// Memory reserved ahead goes to the first picture at least half its size, which keeps what was
// drawn and shows the button face where it grew exactly as a picture with memory of its own;
// a smaller picture leaves the reserve for later and a larger one drops it.
TEST(SurfaceResize, AReservedPictureIsTakenOnlyByAPictureItFitsThatIsAtLeastHalfItsSize) {
    struct Case {
        QSize reserve;
        QSize picture;
        bool kept;  // the reserve is still there afterwards
    };
    const Case cases[] = {
        {{1000, 800}, {1000, 800}, false},  // the whole reserve
        {{1000, 800}, {800, 500}, false},   // exactly half of it
        {{1000, 800}, {799, 500}, true},    // less than half: left for a larger one
        {{1000, 800}, {1001, 800}, false},  // larger: the reserve cannot serve it, dropped
    };
    for (const Case& c : cases) {
        Surface surface;
        surface.setClientSize({300, 200});
        surface.image.fill(qRgb(1, 2, 3));
        surface.reservePicture(c.reserve);
        surface.setClientSize(c.picture);
        const QString what =
            QStringLiteral("a %1 x %2 picture").arg(c.picture.width()).arg(c.picture.height());
        EXPECT_EQ(surface.reserved != nullptr, c.kept) << qPrintable(what);
        ASSERT_EQ(surface.image.size(), c.picture) << qPrintable(what);
        ASSERT_EQ(surface.image.bytesPerLine(), c.picture.width() * 4) << qPrintable(what);
        const QRgb face = ResolveColor(kButtonFaceColor) | 0xFF000000u;
        for (int y = 0; y < c.picture.height(); ++y) {
            for (int x = 0; x < c.picture.width(); ++x) {
                const QRgb want = x < 300 && y < 200 ? qRgb(1, 2, 3) : face;
                ASSERT_EQ(surface.image.pixel(x, y), want)
                    << qPrintable(what) << " at " << x << "," << y;
            }
        }
        surface.image.setPixel(c.picture.width() - 1, c.picture.height() - 1, qRgb(9, 9, 9));
        EXPECT_EQ(surface.image.pixel(c.picture.width() - 1, c.picture.height() - 1),
                  qRgb(9, 9, 9));
        if (c.kept) {
            surface.setClientSize(c.reserve);
            EXPECT_EQ(surface.reserved, nullptr) << "taken by the later picture of its size";
            EXPECT_EQ(surface.image.pixel(c.reserve.width() - 1, c.reserve.height() - 1), face);
        }
    }
}

}  // namespace
}  // namespace veltrona
