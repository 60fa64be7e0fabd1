// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/BackingStoreMemory.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <system_error>
#include <thread>

#include "platform/BackgroundThread.h"
#include "platform/PageMemory.h"

namespace veltrona {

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
    auto* image = dynamic_cast<QImage*>(store->paintDevice());
    if (image == nullptr || image->isNull()) return;
    // constBits: the address, without the image detaching its pixels.
    const uchar* start = image->constBits();
    const auto length = std::size_t(image->sizeInBytes());
    try {
        std::thread([start, length, starter = CurrentProcessor()] {
            KeepOffProcessor(starter);
            ProvidePages(start, length);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the first paint provides the pages.
    }
}

}  // namespace veltrona
