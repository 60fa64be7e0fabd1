#include "view/Surface.h"

#include "platform/Color.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace veltrona {

namespace {
QImage emptySurface() {
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(ResolveColor(kButtonFaceColor));
    return image;
}

/// An RGB32 image of the given size over memory that comes zeroed from the system, mapped
/// only as it is first touched. A window-sized image is 8 to 12 MB: its memory is asked for in
/// 2 MB huge pages where the system offers them, so that the first drawing maps it in a few
/// steps instead of thousands, and so that a cross-hair line, which touches one pixel in each
/// of a thousand rows, touches a few pages instead of a thousand.
QImage zeroedImage(QSize size) {
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    const qsizetype stride = qsizetype(size.width()) * 4;
    const std::size_t bytes = std::max<std::size_t>(std::size_t(stride) * std::size_t(size.height()), 1);
    // Room to start the pixels on a huge-page boundary.
    const std::size_t mapped = bytes >= kHugePage ? bytes + kHugePage : bytes;
    void* region = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) throw std::bad_alloc();
    auto* bits = static_cast<uchar*>(region);
    if (bytes >= kHugePage) {
        const auto address = reinterpret_cast<std::uintptr_t>(region);
        bits += (kHugePage - address % kHugePage) % kHugePage;
#if defined(MADV_HUGEPAGE)
        madvise(bits, bytes, MADV_HUGEPAGE);  // only advice: without huge pages all works alike
#endif
    }
    struct Mapping {
        void* start;
        std::size_t length;
    };
    auto* mapping = new Mapping{region, mapped};
    return QImage(bits, size.width(), size.height(), stride, QImage::Format_RGB32,
                  [](void* info) {
                      auto* m = static_cast<Mapping*>(info);
                      munmap(m->start, m->length);
                      delete m;
                  },
                  mapping);
}

/// An overlay with nothing marked: every pixel's colour bits zero, which reads as black.
/// The screen reads the overlay only inside the marked boxes, so its pages are mapped only
/// where a decoration has been marked, instead of megabytes written at every resize.
QImage blankOverlay(QSize size) { return zeroedImage(size); }

/// A picture of the given size, its pixels not yet set (the first drawing writes it whole).
QImage newPicture(QSize size) { return zeroedImage(size); }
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

void Surface::setClientSize(QSize size) {
    if (size == image.size()) return;
    QImage grown = newPicture(size.expandedTo({1, 1}));
    grown.fill(ResolveColor(kButtonFaceColor));
    const int w = std::min(grown.width(), image.width());
    const int h = std::min(grown.height(), image.height());
    for (int y = 0; y < h; ++y) {
        std::memcpy(grown.scanLine(y), image.constScanLine(y), static_cast<std::size_t>(w) * 4);
    }
    image = std::move(grown);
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
    const qsizetype stride = overlay.bytesPerLine();
    for (const QRect& box : cleared) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
            std::fill(row + box.left(), row + box.right() + 1, qRgb(0, 0, 0));
        }
    }
    overlayMarked = QRegion();
    return cleared;
}

}  // namespace veltrona
