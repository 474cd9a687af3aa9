#include "platform/debug_log.hpp"

#include <cstdio>
#include <mutex>

namespace nr {
namespace {
std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
}
std::mutex& guard() {
    static std::mutex m;
    return m;
}
bool echo_on = true;
// Scenes played on worker threads (the wave forecast's copies) keep their lines to themselves.
thread_local int muted = 0;
}  // namespace

void debug_log(std::string_view text) {
    if (muted > 0) return;
    std::lock_guard lock(guard());
    lines().emplace_back(text);
    if (echo_on) std::fprintf(stderr, "[log] %.*s\n", static_cast<int>(text.size()), text.data());
}
const std::vector<std::string>& debug_log_lines() { return lines(); }
void clear_debug_log() {
    std::lock_guard lock(guard());
    lines().clear();
}
void set_debug_log_echo(bool echo) { echo_on = echo; }

DebugLogMute::DebugLogMute() { ++muted; }
DebugLogMute::~DebugLogMute() { --muted; }

}  // namespace nr
