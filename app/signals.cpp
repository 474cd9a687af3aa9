#include "app/signals.hpp"

#include <csignal>

namespace nr {

namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void on_stop_signal(int) { g_stop = 1; }

}  // namespace

void install_stop_signals() {
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    // A closed terminal stops the game like SIGTERM: saved first.
    std::signal(SIGHUP, on_stop_signal);
    // Output into a closed pipe fails quietly instead of ending the process before the last flush.
    std::signal(SIGPIPE, SIG_IGN);
}

bool stop_signalled() { return g_stop != 0; }

}  // namespace nr
