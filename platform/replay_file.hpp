#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/settings.hpp"
#include "platform/vec.hpp"

namespace nr {

// [SECTION] The replay file
//
// A text file, one record a line, '#' starts a comment:
//   nineroads-replay 1                 first line: the format and its version
//   flag NAME VALUE                    a command-line choice that shapes the game (lang, ads, ...)
//   seed N                             the random seed
//   store int|float "KEY" VALUE        the stored settings as the game began
//   frames F DT DT*N ...               frames F, F+1, ... with their time steps (DT*N: N frames of DT)
//   press F X Y / release F X Y        the pointer going down / up before frame F, canvas units;
//                                      the pointer is then at X Y
//   pointer F X Y                      where the held-down pointer is as frame F begins, when it
//                                      moved since the last record placed it (a finger sliding)
//   click F X Y                        a whole click before frame F (a key standing for a button)
//   key F C                            a letter key before frame F
//   back F                             the back key before frame F
//   keyboard F                         a key of the keyboard seen for the first time before frame F
//                                      (hints then name the keys)
//   tap F "PATH"                       a press of the object at PATH (exact_path) before frame F
//   speed F N / pause F on|off         the speed and pause as frame F began (checked on replay)
//   hash F H                           the state hash after frame F (checked on replay)
//   end F H                            F frames in all, and the state hash at the end
// Frame numbers count shown frames from 0; floats are written so that they read back exactly.

/// A replay that cannot be read, or a replay that went another way than its recording;
/// what() is "line N: reason".
class ReplayError : public std::runtime_error {
public:
    /// An error at 1-based `line`.
    ReplayError(int line, const std::string& reason);
    /// The 1-based line of the file.
    int line() const { return line_; }

private:
    int line_;
};

/// One thing of a replay that belongs to a frame: an input before it, or a check.
struct ReplayEvent {
    /// What happened.
    enum class Kind { Press, Release, Click, Pointer, Key, Back, Keyboard, Tap, Speed, Pause, Hash };
    /// What happened.
    Kind kind = Kind::Press;
    /// The frame it belongs to (inputs, speed, pause: before it runs; hash: after it ran).
    std::int64_t frame = 0;
    /// The 1-based line in the file.
    int line = 0;
    /// Press, release, click and pointer: where, in canvas units.
    Vec2 point;
    /// Key: the letter.
    char key = 0;
    /// Tap: the exact path of the pressed object.
    std::string path;
    /// Speed: frames per shown frame; pause: 1 paused, 0 running.
    int number = 0;
    /// Hash: the state hash.
    std::uint64_t hash = 0;
};

/// Consecutive frames that share one time step.
struct ReplayRun {
    /// The first frame of the run.
    std::int64_t first = 0;
    /// Frames in the run.
    std::int64_t count = 0;
    /// Seconds of game time each.
    float dt = 0.0f;
    /// The 1-based line of the frames record that starts it.
    int line = 0;
};

/// A whole replay as read from its file.
struct Replay {
    /// The only version this game writes and plays.
    static constexpr int version = 1;
    /// Command-line choices that shape the game, in file order (name, value).
    std::vector<std::pair<std::string, std::string>> flags;
    /// The random seed.
    std::uint32_t seed = 1;
    /// The stored settings as the game began.
    std::vector<StoredValue> store;
    /// The frames, in order, without gaps.
    std::vector<ReplayRun> runs;
    /// Inputs and checks, in file order (frames never go back).
    std::vector<ReplayEvent> events;
    /// Set when the file has its end line (a game that crashed leaves none).
    bool complete = false;
    /// The state hash of the end line.
    std::uint64_t final_hash = 0;
    /// The line of the end record.
    int end_line = 0;

    /// Frames in all.
    std::int64_t frame_count() const { return runs.empty() ? 0 : runs.back().first + runs.back().count; }
    /// The value of flag `name`, or `fallback` when the file has none.
    std::string flag(std::string_view name, std::string fallback = {}) const;
};

/// Reads a replay; throws ReplayError naming the first line that is not valid (another version,
/// an unknown record, a bad number, frames out of order).
Replay parse_replay(std::string_view text);

// [SECTION] Pieces of the format shared by the reader and the writer

/// A float as the shortest text that reads back to the same value ("nan", "inf" included).
std::string replay_float(float v);
/// `s` in double quotes, with '"' and '\' escaped and control bytes as \xHH.
std::string replay_quote(std::string_view s);
/// A hash as 16 hex digits.
std::string replay_hash(std::uint64_t h);

}  // namespace nr
