// SPDX-License-Identifier: GPL-3.0-or-later
// A helper thread kept off its starter's processor may run on every other allowed one, and
// keeps the processors it has where leaving one out would leave none.

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

#include "platform/BackgroundThread.h"

namespace veltrona {
namespace {

cpu_set_t AllowedNow() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    EXPECT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    return allowed;
}

TEST(KeepOffProcessor, LeavesOutOnlyTheStartersProcessor) {
    const int starter = CurrentProcessor();
    ASSERT_GE(starter, 0);
    const cpu_set_t before = AllowedNow();
    if (CPU_COUNT(&before) < 2) GTEST_SKIP() << "a single processor is allowed here";
    cpu_set_t after;
    std::thread([&] {
        KeepOffProcessor(starter);
        after = AllowedNow();
    }).join();
    EXPECT_FALSE(CPU_ISSET(starter, &after));
    EXPECT_EQ(CPU_COUNT(&after), CPU_COUNT(&before) - 1);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (cpu == starter) continue;
        EXPECT_EQ(CPU_ISSET(cpu, &after), CPU_ISSET(cpu, &before)) << cpu;
    }
    // The starter itself keeps every processor.
    const cpu_set_t starters = AllowedNow();
    EXPECT_TRUE(CPU_EQUAL(&before, &starters));
}

TEST(KeepOffProcessor, KeepsTheProcessorsWhereNoneWouldBeLeft) {
    const int starter = CurrentProcessor();
    ASSERT_GE(starter, 0);
    std::thread([&] {
        cpu_set_t only;
        CPU_ZERO(&only);
        CPU_SET(starter, &only);
        ASSERT_EQ(sched_setaffinity(0, sizeof only, &only), 0);
        KeepOffProcessor(starter);
        const cpu_set_t after = AllowedNow();
        EXPECT_TRUE(CPU_EQUAL(&after, &only));
        // Unknown and impossible processors change nothing either.
        KeepOffProcessor(-1);
        KeepOffProcessor(CPU_SETSIZE);
        const cpu_set_t still = AllowedNow();
        EXPECT_TRUE(CPU_EQUAL(&still, &only));
    }).join();
}

}  // namespace
}  // namespace veltrona
