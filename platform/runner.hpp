#pragma once

namespace nr {

class Scene;

/// The frame loop. Each frame: presses from the input, fixed physics steps (accumulated game
/// time, 0.02 s each, trigger callbacks), start() for new components, update(dt) in creation
/// order, due delayed calls, end-of-frame removal, then one settings flush (Settings::flush_frame).
/// The caller picks dt: the clock in windowed play, a fixed value in headless runs.
///
/// Speed: at speed n one frame() runs n whole frames of dt each, one after the other (never one
/// longer step), so no contact is skipped and a seed plays the same at any speed. Presses and the
/// back key belong to the first of them only.
///
/// Pause: presses are still handled and update(0) still runs (panels, selection marks and the
/// back key keep working), but game time stands still: no physics steps, no contacts, no delayed
/// calls, and the game-time clock does not move. Real time (Scene::real_time()) moves by dt once
/// per frame() call, paused or not, whatever the speed. Objects destroyed by a press are still removed at
/// the end of the frame and settings are still flushed.
class Runner {
public:
    /// A loop over `scene` with physics steps of `physics_step` seconds.
    explicit Runner(Scene& scene, float physics_step = 0.02f);
    /// Runs one shown frame: `speed()` frames of `dt` seconds of game time each (none when paused).
    void frame(float dt);
    /// Seconds of one physics step.
    float physics_step() const { return step_; }
    /// Physics steps run in the last frame() call (all of its frames together).
    int steps_last_frame() const { return steps_last_frame_; }
    /// Game time not yet taken by a physics step.
    double physics_backlog() const { return accumulator_; }
    /// Sets the game time not yet taken by a physics step (a copy of a match starts in step).
    void set_physics_backlog(double seconds) { accumulator_ = seconds; }

    /// Frames of game time per frame() call; values below 1 count as 1. Takes effect at the next
    /// frame() call (a change made during a frame does not stretch that frame).
    void set_speed(int frames_per_frame) { speed_ = frames_per_frame < 1 ? 1 : frames_per_frame; }
    /// Frames of game time per frame() call (1 by default).
    int speed() const { return speed_; }
    /// Stops or resumes game time (see the class comment for what still runs).
    void set_paused(bool paused) { paused_ = paused; }
    /// True while game time stands still.
    bool paused() const { return paused_; }

private:
    void simulate(float dt, bool with_presses);

    Scene& scene_;
    float step_;
    double accumulator_ = 0.0;
    int steps_last_frame_ = 0;
    int speed_ = 1;
    bool paused_ = false;
};

}  // namespace nr
