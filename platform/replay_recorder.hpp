#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vec.hpp"

namespace nr {

class Runner;
class Scene;
struct Input;

/// Writes the replay of the game a scene plays (the format is in replay_file.hpp): the header at
/// once, then each frame's inputs and time step as the frame loop hands them over.
///
/// Use: make it before the first frame (it takes the store as it is then), call before_frame()
/// right before each Runner::frame() and after_frame() right after; finish() at the end.
/// It listens to the scene's direct presses (script steps, the bot) and records them as taps.
/// Lines are written out at every state hash (once a second of frames), so a game that dies
/// leaves all but its last second.
class ReplayRecorder {
public:
    /// Frames between two state hashes in the file.
    static constexpr int hash_every = 60;

    /// Records `scene` into `out` (not owned; must outlive the recorder), with the command-line
    /// choices `flags` (name, value) and the scene's `seed`.
    ReplayRecorder(std::ostream& out, Scene& scene, std::uint32_t seed,
                   const std::vector<std::pair<std::string, std::string>>& flags);
    /// Stops listening to the scene.
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Records the frame about to run: the direct presses since the last frame, the input's
    /// pointer edges, where the held-down pointer moved, whole clicks and back key, the letter `keys`, the runner's speed and pause, and `dt`.
    void before_frame(const Input& input, std::string_view keys, const Runner& runner, float dt);
    /// Records the state hash when one is due.
    void after_frame();
    /// Writes the presses made since the last frame, the end line (frames and the final hash)
    /// and flushes. Idempotent.
    void finish();
    /// False once a write failed (the disk is full): the game plays on, the file is incomplete.
    bool good() const { return out_.good(); }
    /// Frames recorded so far.
    std::int64_t frames() const { return frame_; }

private:
    void line(const std::string& text);
    void flush_frames();

    std::ostream& out_;
    Scene& scene_;
    std::vector<std::string> taps_;
    std::int64_t frame_ = 0;
    int speed_ = 1;
    bool paused_ = false;
    bool keyboard_used_ = false;
    bool finished_ = false;
    // The pointer as the file has placed it (by its last edge or pointer line), and whether it is down.
    Vec2 pointer_;
    bool pointer_down_ = false;
    // The frames not yet written: the first one, then (dt, count) pairs.
    std::int64_t pending_first_ = 0;
    std::vector<std::pair<float, std::int64_t>> pending_;
};

}  // namespace nr
