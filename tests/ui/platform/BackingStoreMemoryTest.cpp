// A window's backing store prepared before the window is built is made at the size asked for,
// and its memory is provided by the system (resident) without the store being painted.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QBackingStore>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/ui/BackingStoreMemory.h"

namespace veltrona {
namespace {

/// How many of the pages under the image's pixels are resident.
int ResidentPages(const QImage& image, int* pages) {
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(image.constBits());
    // Whole pages only: the first and last may be shared with other memory.
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t end = (begin + std::uintptr_t(image.sizeInBytes())) & ~(page - 1);
    *pages = int((end - first) / page);
    std::vector<unsigned char> resident(static_cast<std::size_t>(*pages));
    if (mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0) return -1;
    int count = 0;
    for (unsigned char r : resident) count += r & 1;
    return count;
}

TEST(PrepareBackingStore, MakesTheStoreAndHasItsMemoryProvided) {
    QWidget window;
    const QSize size(1500, 900);
    PrepareBackingStore(&window, size);
    ASSERT_TRUE(window.testAttribute(Qt::WA_WState_Created));
    ASSERT_NE(window.backingStore(), nullptr);
    EXPECT_EQ(window.backingStore()->size(), size);
    const auto* image = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    ASSERT_NE(image, nullptr);
    ASSERT_GE(image->width(), size.width());
    // Nothing has painted the store: its pages become resident through the helper alone.
    int pages = 0;
    QElapsedTimer clock;
    clock.start();
    while (ResidentPages(*image, &pages) < pages && clock.elapsed() < 5000) {
        QThread::msleep(5);
    }
    EXPECT_GT(pages, 1000);
    EXPECT_EQ(ResidentPages(*image, &pages), pages);
}

TEST(PrepareBackingStore, LeavesChildWidgetsAndEmptySizesAlone) {
    QWidget window;
    auto* child = new QWidget(&window);
    PrepareBackingStore(child, QSize(100, 100));
    PrepareBackingStore(&window, QSize());
    EXPECT_FALSE(child->testAttribute(Qt::WA_WState_Created));
    EXPECT_FALSE(window.testAttribute(Qt::WA_WState_Created));
}

}  // namespace
}  // namespace veltrona
