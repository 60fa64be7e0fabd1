#include "platform/ui/BackingStoreMemory.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/BackgroundThread.h"

namespace veltrona {
namespace {

#ifdef __linux__
/// Has the system provide the pages of [start, start + length) for writing, a few at a time.
void ProvidePages(std::uintptr_t start, std::size_t length) {
    constexpr int kPopulateWrite = 23;  // MADV_POPULATE_WRITE (Linux 5.14), for older headers
    // Each call holds the process's map lock (shared) while it maps its pages: 16 pages keep
    // that well under a millisecond.
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
    const std::uintptr_t chunk = 16 * page;
    std::uintptr_t at = start & ~(page - 1);
    const std::uintptr_t end = start + length;
    while (at < end) {
        const std::uintptr_t size = std::min(chunk, end - at);
        // EINVAL: not supported here, nothing more to do; ENOMEM: the memory is gone.
        if (madvise(reinterpret_cast<void*>(at), size, kPopulateWrite) != 0) return;
        at += size;
    }
}
#endif

}  // namespace

void PrepareBackingStore(QWidget* window, QSize size) {
    if (window == nullptr || !window->isWindow() || size.isEmpty()) return;
    // The X11 store makes its image when resized and keeps its memory for a somewhat smaller
    // size. Others do not help: the offscreen one makes a new image at every other size (the
    // window comes out a few pixels smaller than the screen there), Wayland's makes its buffers
    // at the first paint and has no image to give before it.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    window->winId();  // makes the native window, and with it the backing store
    QBackingStore* store = window->backingStore();
    if (store == nullptr) return;
    store->resize(size);
#ifdef __linux__
    auto* image = dynamic_cast<QImage*>(store->paintDevice());
    if (image == nullptr || image->isNull()) return;
    // constBits: the address, without the image detaching its pixels.
    const auto start = reinterpret_cast<std::uintptr_t>(image->constBits());
    const auto length = std::size_t(image->sizeInBytes());
    try {
        std::thread([start, length, starter = CurrentProcessor()] {
            KeepOffProcessor(starter);
            ProvidePages(start, length);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the first paint provides the pages.
    }
#endif
}

}  // namespace veltrona
