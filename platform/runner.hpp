#pragma once
#include "platform/scene.hpp"

namespace nr {

/// The frame loop. Each frame: presses from the input, fixed physics steps (accumulated game
/// time, 0.02 s each, trigger callbacks), start() for new components, update(dt) in creation
/// order, due delayed calls, end-of-frame removal, then one settings flush.
/// The caller picks dt: the clock in windowed play, a fixed value in headless runs.
class Runner {
public:
    /// A loop over `scene` with physics steps of `physics_step` seconds.
    explicit Runner(Scene& scene, float physics_step = 0.02f);
    /// Runs one frame of `dt` seconds of game time.
    void frame(float dt);
    /// Seconds of one physics step.
    float physics_step() const { return step_; }
    /// Physics steps run in the last frame.
    int steps_last_frame() const { return steps_last_frame_; }
    /// Game time not yet taken by a physics step.
    double physics_backlog() const { return accumulator_; }

private:
    Scene& scene_;
    float step_;
    double accumulator_ = 0.0;
    int steps_last_frame_ = 0;
};

}  // namespace nr
