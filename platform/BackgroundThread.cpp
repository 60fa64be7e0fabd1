// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BackgroundThread.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace veltrona {

int CurrentProcessor() {
#ifdef __linux__
    return sched_getcpu();
#else
    return -1;
#endif
}

void KeepOffProcessor(int processor) {
#ifdef __linux__
    if (processor < 0 || processor >= CPU_SETSIZE) return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Pid 0 is the calling thread alone.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    if (!CPU_ISSET(processor, &allowed) || CPU_COUNT(&allowed) < 2) return;
    CPU_CLR(processor, &allowed);
    sched_setaffinity(0, sizeof allowed, &allowed);  // only advice: where refused, nothing changes
#else
    (void)processor;
#endif
}

}  // namespace veltrona
