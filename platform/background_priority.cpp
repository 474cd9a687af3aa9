#include "platform/background_priority.hpp"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace nr {

void run_this_thread_in_background() {
#if defined(__linux__)
    // SCHED_IDLE: below every nice level. Lowering a thread's own class needs no rights; on
    // failure the thread just keeps its normal class.
    sched_param none{};
    (void)sched_setscheduler(0, SCHED_IDLE, &none);
#endif
}

int usable_cores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace nr
