#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace nr {

/// Writes a line to the debug log: stderr (unless silenced) and the in-memory record.
void debug_log(std::string_view text);
/// Every line logged so far in this process (tests read it).
const std::vector<std::string>& debug_log_lines();
/// Forgets the recorded lines.
void clear_debug_log();
/// Turns echoing to stderr on or off (on by default).
void set_debug_log_echo(bool echo);

/// While one lives, debug_log() on this thread records and prints nothing (copies of a scene
/// played on the side must not speak for the real one).
class DebugLogMute {
public:
    DebugLogMute();
    ~DebugLogMute();
    DebugLogMute(const DebugLogMute&) = delete;
    DebugLogMute& operator=(const DebugLogMute&) = delete;
};

}  // namespace nr
