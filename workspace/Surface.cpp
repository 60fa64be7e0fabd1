// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/Surface.h"

#include "platform/BackgroundThread.h"
#include "platform/Color.h"
#include "platform/PageMemory.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <sys/mman.h>
#include <unistd.h>

namespace veltrona {

namespace {
QImage emptySurface() {
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(ResolveColor(kButtonFaceColor));
    return image;
}

/// An image's memory, given back to the system when the last holder lets go of it.
struct MappedPixels {
    MappedPixels(void* pixels, std::size_t bytes) : start(pixels), length(bytes) {}
    ~MappedPixels() { munmap(start, length); }
    MappedPixels(const MappedPixels&) = delete;
    MappedPixels& operator=(const MappedPixels&) = delete;
    void* start;
    std::size_t length;
};

/// Gathers a window-sized image's memory into 2 MB huge pages, behind the scenes, half a second
/// after the image is made: a cross-hair line touches one pixel in each of a thousand rows,
/// which is a thousand 4 KB pages (a walk of the page tables for each, at every pointer move)
/// but a handful of huge ones. Getting huge pages can hold the asking thread for tens of
/// milliseconds (the system may have to compact or first map its memory), so it is done on a
/// thread of its own, never in the drawing, and after the drawing that follows a resize
/// (start-up among them) is normally on the screen. The image works alike in 4 KB pages until
/// then, or for good where the system does not do it.
void gatherIntoHugePagesLater(const std::shared_ptr<MappedPixels>& pixels) {
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    if (pixels->length < kHugePage) return;
    constexpr int kCollapse = 25;  // MADV_COLLAPSE (Linux 6.1), named here for older headers
    try {
        std::thread([weak = std::weak_ptr<MappedPixels>(pixels)] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            // An image replaced meanwhile (the window resized again) is left alone; one in use
            // stays mapped until this is done.
            const std::shared_ptr<MappedPixels> live = weak.lock();
            if (!live) return;
            // Every page mapped (an overlay maps its pages only where it is marked), then the
            // small pages copied into huge ones. Only advice: where refused, nothing changes.
            ProvidePages(live->start, live->length);
            madvise(live->start, live->length, kCollapse);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the image stays in small pages.
    }
}

/// The size in bytes of an RGB32 image's memory (at least one byte).
std::size_t pictureBytes(QSize size) {
    return std::max<std::size_t>(std::size_t(size.width()) * 4 * std::size_t(size.height()), 1);
}

/// Memory that comes zeroed from the system, written once in every page (so that the system
/// maps them all now), or null when there is none.
std::shared_ptr<MappedPixels> mapWritten(std::size_t bytes, int starter) {
    KeepOffProcessor(starter);  // the window goes on being built on the starter's processor
    void* bits = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (bits == MAP_FAILED) return nullptr;
    // Page by page rather than with MAP_POPULATE: a populating map holds the process's map
    // lock for all of its milliseconds, and the window being built meanwhile maps memory too.
    const std::size_t page = PageSize();
    auto* bytesAt = static_cast<volatile unsigned char*>(bits);
    for (std::size_t at = 0; at < bytes; at += page) bytesAt[at] = 0;
    return std::make_shared<MappedPixels>(bits, bytes);
}

/// An RGB32 image of the given size over mapped memory, which it keeps until its last copy
/// goes.
QImage imageOver(std::shared_ptr<MappedPixels> pixels, QSize size) {
    gatherIntoHugePagesLater(pixels);
    void* bits = pixels->start;
    return QImage(
        static_cast<uchar*>(bits), size.width(), size.height(), qsizetype(size.width()) * 4,
        QImage::Format_RGB32,
        [](void* info) { delete static_cast<std::shared_ptr<MappedPixels>*>(info); },
        new std::shared_ptr<MappedPixels>(std::move(pixels)));
}

/// An RGB32 image of the given size over memory that comes zeroed from the system. With
/// `populate` the system maps all of it at once, in one call, instead of a page at each first
/// touch (thousands of faults for a window-sized image that is then written whole); without,
/// it maps pages only as they are first touched.
QImage zeroedImage(QSize size, bool populate) {
    const std::size_t bytes = pictureBytes(size);
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | (populate ? MAP_POPULATE : 0);
    void* bits = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (bits == MAP_FAILED) throw std::bad_alloc();
    return imageOver(std::make_shared<MappedPixels>(bits, bytes), size);
}

/// An overlay with nothing marked: every pixel's colour bits zero, which reads as black. Its
/// memory comes zeroed, so a resize writes none of its megabytes.
QImage blankOverlay(QSize size) { return zeroedImage(size, false); }
}  // namespace

struct ReservedPicture {
    std::size_t bytes = 0;
    std::future<std::shared_ptr<MappedPixels>> pixels;
};

namespace {
/// A picture of the given size, its pixels not yet set (the first drawing writes it whole):
/// over the reserved memory when it is large enough and the picture at least half as large,
/// which uses the reserve up; a picture larger than the reserve drops it too.
QImage newPicture(QSize size, std::shared_ptr<ReservedPicture>& reserved) {
    const std::size_t bytes = pictureBytes(size);
    if (reserved && bytes <= reserved->bytes && bytes >= reserved->bytes / 2) {
        std::shared_ptr<MappedPixels> pixels = reserved->pixels.get();  // waits if not done
        reserved.reset();
        if (pixels) return imageOver(std::move(pixels), size);
    } else if (reserved && bytes > reserved->bytes) {
        reserved.reset();
    }
    return zeroedImage(size, true);
}
}  // namespace

Surface::Surface()
    : image(emptySurface()),
      window(image, {0, 0}, image.size()),
      workSpace(image, layout.workSpace.topLeft(), layout.workSpace.size()),
      horzPos(image, layout.horzPos.topLeft(), layout.horzPos.size()),
      vertPos(image, layout.vertPos.topLeft(), layout.vertPos.size()),
      overlay(blankOverlay(image.size())),
      overlayWindow(overlay, {0, 0}, overlay.size()),
      overlayWorkSpace(overlay, layout.workSpace.topLeft(), layout.workSpace.size()) {
    overlayWindow.setMarking(true);
    overlayWorkSpace.setMarking(true);
}

void Surface::reservePicture(QSize size) {
    auto reserve = std::make_shared<ReservedPicture>();
    reserve->bytes = pictureBytes(size.expandedTo({1, 1}));
    try {
        reserve->pixels =
            std::async(std::launch::async, mapWritten, reserve->bytes, CurrentProcessor());
    } catch (const std::system_error&) {
        return;  // no thread to spare: each picture maps its own memory
    }
    reserved = std::move(reserve);
}

void Surface::setClientSize(QSize size, const QRegion& boardArea, QRgb boardColour) {
    if (size == image.size()) return;
    QImage grown = newPicture(size.expandedTo({1, 1}), reserved);
    const int w = std::min(grown.width(), image.width());
    const int h = std::min(grown.height(), image.height());
    for (int y = 0; y < h; ++y) {
        std::memcpy(grown.scanLine(y), image.constScanLine(y), static_cast<std::size_t>(w) * 4);
    }
    image = std::move(grown);
    // Each new pixel is written once: in its colour, not first in the button face.
    const QRegion fresh = QRegion(image.rect()).subtracted(QRegion(0, 0, w, h));
    const QRegion board = fresh.intersected(boardArea);
    fill(fresh.subtracted(board), ResolveColor(kButtonFaceColor));
    fill(board, boardColour);
    window.setGeometry({0, 0}, image.size());
    overlay = blankOverlay(image.size());
    overlayMarked = QRegion();
    ++overlayResets;
    overlayWindow.setGeometry({0, 0}, overlay.size());
    overlayWindow.takeChangedRegion();
    overlayWorkSpace.takeChangedRegion();
    setLayout(layout);
}

void Surface::setLayout(const SurfaceLayout& newLayout) {
    layout = newLayout;
    workSpace.setGeometry(layout.workSpace.topLeft(), layout.workSpace.size());
    horzPos.setGeometry(layout.horzPos.topLeft(), layout.horzPos.size());
    vertPos.setGeometry(layout.vertPos.topLeft(), layout.vertPos.size());
    overlayWorkSpace.setGeometry(layout.workSpace.topLeft(), layout.workSpace.size());
}

void Surface::fill(const QRegion& area, QRgb colour) {
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb* bits = nullptr;
    for (const QRect& part : area.intersected(image.rect())) {
        if (bits == nullptr) bits = reinterpret_cast<QRgb*>(image.bits());  // detached once
        QRgb* row = bits + part.top() * stride + part.left();
        for (int y = part.top(); y <= part.bottom(); ++y, row += stride) std::fill_n(row, part.width(), colour);
    }
}

QRgb Surface::shownPixel(int x, int y) const {
    return image.pixel(x, y) ^ (overlay.pixel(x, y) & 0x00FFFFFFu);
}

QImage Surface::composed() const {
    QImage shown = image.copy();
    for (int y = 0; y < shown.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(shown.scanLine(y));
        const auto* mask = reinterpret_cast<const QRgb*>(overlay.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) row[x] ^= mask[x] & 0x00FFFFFFu;
    }
    return shown;
}

QRegion Surface::clearOverlay() {
    const QRegion cleared = overlayMarked.intersected(overlay.rect());
    // The rows addressed from the first pixel, taken once (every scanLine call checks for a
    // shared copy); black is all zero bits but the alpha byte.
    uchar* bits = overlay.bits();
    const qsizetype stride = overlay.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (const QRect& box : cleared) {
        QRgb* row = reinterpret_cast<QRgb*>(bits) + box.top() * stride + box.left();
        const int width = box.width();
        // A cross-hair's column is a thousand rows of one pixel, a block ghost's side a
        // thousand rows of its pen's few: stepped down directly.
        if (width == 1) {
            for (int y = box.top(); y <= box.bottom(); ++y, row += stride) *row = qRgb(0, 0, 0);
            continue;
        }
        if (width <= 4) {
            for (int y = box.top(); y <= box.bottom(); ++y, row += stride) {
                for (int x = 0; x < width; ++x) row[x] = qRgb(0, 0, 0);
            }
            continue;
        }
        for (int y = box.top(); y <= box.bottom(); ++y, row += stride) std::fill_n(row, width, qRgb(0, 0, 0));
    }
    overlayMarked = QRegion();
    return cleared;
}

}  // namespace veltrona
