#include "platform/debug_log.hpp"

#include <cstdio>

namespace nr {
namespace {
std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
}
bool echo_on = true;
}  // namespace

void debug_log(std::string_view text) {
    lines().emplace_back(text);
    if (echo_on) std::fprintf(stderr, "[log] %.*s\n", static_cast<int>(text.size()), text.data());
}
const std::vector<std::string>& debug_log_lines() { return lines(); }
void clear_debug_log() { lines().clear(); }
void set_debug_log_echo(bool echo) { echo_on = echo; }

}  // namespace nr
