// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PageMemory.h"

#include <algorithm>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace veltrona {

std::size_t PageSize() {
#ifdef __linux__
    const long size = sysconf(_SC_PAGESIZE);
    if (size > 0) return std::size_t(size);
#endif
    return 4096;
}

void ProvidePages(const void* start, std::size_t length) {
#ifdef __linux__
    constexpr int kPopulateWrite = 23;  // MADV_POPULATE_WRITE (Linux 5.14), for older headers
    // Each call holds the map lock (shared) while it maps its pages: 16 pages keep that well
    // under a millisecond.
    const std::uintptr_t page = PageSize();
    const std::uintptr_t chunk = 16 * page;
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(start) + length;
    while (at < end) {
        const std::uintptr_t size = std::min(chunk, end - at);
        // EINVAL: not supported here, nothing more to do; ENOMEM: the memory is gone.
        if (madvise(reinterpret_cast<void*>(at), size, kPopulateWrite) != 0) return;
        at += size;
    }
#else
    (void)start;
    (void)length;
#endif
}

}  // namespace veltrona
