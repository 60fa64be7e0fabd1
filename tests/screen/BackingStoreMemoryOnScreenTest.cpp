// SPDX-License-Identifier: GPL-3.0-or-later
// A window's backing store prepared before the window is built: made at the size asked for,
// its shared memory provided by the system (resident) without the store being painted, and
// kept by the maximised main window for its first paint.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QBackingStore>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/ui/BackingStoreMemory.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/StartupFiles.h"
#include "app/MainWindow.h"

namespace veltrona {
namespace {

const QImage* StoreImage(QWidget& window) {
    QBackingStore* store = window.backingStore();
    return store == nullptr ? nullptr : dynamic_cast<const QImage*>(store->paintDevice());
}

/// How many of the whole pages under the image's pixels are resident; `pages` gets how many
/// there are.
int ResidentPages(const QImage& image, int* pages) {
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(image.constBits());
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t end = (begin + std::uintptr_t(image.sizeInBytes())) & ~(page - 1);
    *pages = int((end - first) / page);
    std::vector<unsigned char> resident(static_cast<std::size_t>(*pages));
    if (mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0) return -1;
    int count = 0;
    for (unsigned char r : resident) count += r & 1;
    return count;
}

TEST(PrepareBackingStoreOnScreen, MakesTheStoreAndHasItsMemoryProvidedUnpainted) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QWidget window;
    const QSize size(1500, 900);
    PrepareBackingStore(&window, size);
    ASSERT_TRUE(window.testAttribute(Qt::WA_WState_Created));
    ASSERT_NE(window.backingStore(), nullptr);
    EXPECT_EQ(window.backingStore()->size(), size);
    const QImage* image = StoreImage(window);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->size(), size);
    // Nothing paints the store: its pages become resident through the helper alone.
    int pages = 0;
    QElapsedTimer clock;
    clock.start();
    while (ResidentPages(*image, &pages) < pages && clock.elapsed() < 5000) QThread::msleep(5);
    EXPECT_GT(pages, 1000);
    EXPECT_EQ(ResidentPages(*image, &pages), pages);
}

TEST(PrepareBackingStoreOnScreen, TheMainWindowPaintsIntoTheMemoryPreparedForIt) {
    testing::ScopedWorkingDirectory dir;
    testing::writeStartupFiles(dir.path());
    testing::ScriptedDialogs dialogs;
    MainWindow form(&dialogs);
    const QImage* prepared = StoreImage(form);
    ASSERT_NE(prepared, nullptr);
    const uchar* memory = prepared->constBits();
    form.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(50);
    const QImage* painted = StoreImage(form);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(painted->size(), form.size());
    EXPECT_EQ(painted->constBits(), memory);
}

TEST(PrepareBackingStoreOnScreen, LeavesChildWidgetsAndEmptySizesAlone) {
    QWidget window;
    auto* child = new QWidget(&window);
    PrepareBackingStore(child, QSize(100, 100));
    PrepareBackingStore(&window, QSize());
    EXPECT_FALSE(child->testAttribute(Qt::WA_WState_Created));
    EXPECT_FALSE(window.testAttribute(Qt::WA_WState_Created));
}

}  // namespace
}  // namespace veltrona
