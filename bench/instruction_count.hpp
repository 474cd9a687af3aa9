#pragma once
// Instruction counts for the frame benchmarks. The report runs a benchmark under callgrind with
// collection off at the start; only what runs inside a Counted scope is collected, and at exit
// the program says how many scopes it counted, so instructions per frame are the one divided by
// the other. Outside valgrind a scope costs a few instructions.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nr::bench {

/// Scopes counted so far (frames or steps).
inline long long counted_scopes = 0;

/// Which side a two-sided benchmark counts: NR_COUNT names it ("ours" when unset).
inline bool counting(const char* side) {
    static const char* const want = std::getenv("NR_COUNT");
    return std::strcmp(want ? want : "ours", side) == 0;
}

/// Collects the instructions of its lifetime when `on`.
class Counted {
public:
    explicit Counted(bool on = true) : on_(on) {
        if (on_) CALLGRIND_TOGGLE_COLLECT;
    }
    ~Counted() {
        if (!on_) return;
        CALLGRIND_TOGGLE_COLLECT;
        ++counted_scopes;
    }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

private:
    bool on_;
};

/// Prints the number of counted scopes at exit, under valgrind only.
struct CountAtExit {
    ~CountAtExit() {
        if (RUNNING_ON_VALGRIND) std::fprintf(stderr, "counted scopes: %lld\n", counted_scopes);
    }
};
inline CountAtExit count_at_exit;

}  // namespace nr::bench
