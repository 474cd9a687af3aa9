#include "platform/runner.hpp"

#include "platform/settings.hpp"
#include "platform/physics_world.hpp"
#include "platform/scene.hpp"

namespace nr {

Runner::Runner(Scene& scene, float physics_step) : scene_(scene), step_(physics_step) {}

void Runner::frame(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    if (!scene_.playing()) scene_.begin_play();
    steps_last_frame_ = 0;
    scene_.advance_real_time(dt);
    // Read once: a speed button pressed in this frame changes the next one.
    const int frames = speed_;
    const bool paused_before = paused_;
    if (paused_before) {
        // A press may resume the game: that frame still stands still, the next one runs.
        scene_.handle_pointer_input();
        scene_.update_components(0.0f);
        scene_.flush_destroyed();
        scene_.settings().flush_frame();
        scene_.input().end_frame();
        return;
    }
    for (int i = 0; i < frames; ++i) {
        simulate(dt, i == 0);
        // The player's presses and keys happen once, not once per frame of game time.
        if (i == 0) scene_.input().end_frame();
        // A pause pressed in this frame stops the frames still to come.
        if (paused_) break;
    }
}

void Runner::simulate(float dt, bool with_presses) {
    scene_.advance_time(dt);

    if (with_presses) scene_.handle_pointer_input();

    accumulator_ += dt;
    // The tiny slack keeps 0.02 + 0.02 + ... from losing a step to rounding.
    while (accumulator_ + 1e-7 >= step_) {
        accumulator_ -= step_;
        scene_.physics().step();
        ++steps_last_frame_;
    }

    scene_.update_components(dt);
    scene_.run_due_calls();
    scene_.flush_destroyed();
    scene_.settings().flush_frame();
}

}  // namespace nr
