#pragma once
#include <cstdint>
#include <string>

#include "platform/replay_file.hpp"

namespace nr {

class Runner;
class Scene;

/// Plays a replay back into a scene, frame by frame, and checks that the game goes the way it
/// went when it was recorded.
///
/// Use: build the scene with the replay's seed on a store holding `Replay::store`, then while
/// !done(): `dt = begin_frame(...)`, run the keys through the app's key handler, Runner::frame(dt),
/// end_frame(). A check that fails throws ReplayError naming the line of the file.
class ReplayPlayer {
public:
    /// Plays `replay` (not owned; must outlive the player).
    explicit ReplayPlayer(const Replay& replay);

    /// True once every frame of the file has run.
    bool done() const { return frame_ >= replay_.frame_count(); }
    /// The next frame to run.
    std::int64_t frame() const { return frame_; }

    /// Hands the next frame's inputs to `scene`: taps are pressed at once, pointer edges, whole
    /// clicks and the back key go into its input, letter keys into `keys` for the caller's key
    /// handler. Then checks the recorded speed and pause against `runner`. Returns the frame's
    /// time step. Throws ReplayError when a tapped object is missing or the runner differs.
    float begin_frame(Scene& scene, const Runner& runner, std::string& keys);
    /// Checks the state hash recorded for the frame that just ran.
    void end_frame(const Scene& scene);
    /// Once done(): presses the taps recorded after the last frame, then checks the final state
    /// hash (when the file has its end line).
    void finish(Scene& scene);

private:
    // Gives the inputs recorded for frame_ to the scene, up to its first hash.
    void apply_inputs(Scene& scene, std::string& keys);
    const Replay& replay_;
    std::int64_t frame_ = 0;
    std::size_t event_ = 0;
    std::size_t run_ = 0;
    int speed_ = 1;
    bool paused_ = false;
    int speed_line_ = 0;
    int pause_line_ = 0;
    // Where the recorded pointer is (canvas units).
    Vec2 pointer_;
};

}  // namespace nr
