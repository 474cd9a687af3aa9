#pragma once

namespace nr {

/// Makes the calling thread run only when a core has nothing else to do, so work in the
/// background (the forecast's copies) never takes time from the shown frames, even on one core.
/// Does nothing where the system has no such class of threads.
void run_this_thread_in_background();

/// The cores this process may run on (fewer than the machine's when it is pinned), at least 1.
int usable_cores();

}  // namespace nr
