// SPDX-License-Identifier: GPL-3.0-or-later
// Pages asked for are provided (resident) without being written, and asking for pages of
// memory that is gone leaves it gone.

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <vector>

#include "platform/PageMemory.h"

namespace veltrona {
namespace {

TEST(ProvidePages, MakesEveryPageResidentAndLeavesGoneMemoryAlone) {
    const std::size_t page = PageSize();
    const std::size_t pages = 100;
    void* memory = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                        -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    std::vector<unsigned char> resident(pages);
    ASSERT_EQ(mincore(memory, pages * page, resident.data()), 0);
    for (unsigned char r : resident) ASSERT_EQ(r & 1, 0);  // fresh memory: nothing mapped yet

    // From inside the first page to inside the last: every page it touches.
    ProvidePages(static_cast<char*>(memory) + 10, pages * page - 20);
    ASSERT_EQ(mincore(memory, pages * page, resident.data()), 0);
    for (std::size_t i = 0; i < pages; ++i) EXPECT_EQ(resident[i] & 1, 1) << "page " << i;
    // Provided, not written: still all zero.
    const std::vector<char> zeros(pages * page, 0);
    EXPECT_EQ(std::memcmp(memory, zeros.data(), zeros.size()), 0);

    ASSERT_EQ(munmap(memory, pages * page), 0);
    ProvidePages(memory, pages * page);
    EXPECT_NE(mincore(memory, pages * page, resident.data()), 0);  // still unmapped
}

}  // namespace
}  // namespace veltrona
