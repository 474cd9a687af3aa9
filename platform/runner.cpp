#include "platform/runner.hpp"

#include "platform/settings.hpp"

namespace nr {

Runner::Runner(Scene& scene, float physics_step) : scene_(scene), step_(physics_step) {}

void Runner::frame(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    if (!scene_.playing()) scene_.begin_play();
    scene_.advance_time(dt);

    auto presses = scene_.input().presses;
    for (Vec2 p : presses) scene_.press_at(p);

    accumulator_ += dt;
    steps_last_frame_ = 0;
    // The tiny slack keeps 0.02 + 0.02 + ... from losing a step to rounding.
    while (accumulator_ + 1e-7 >= step_) {
        accumulator_ -= step_;
        scene_.physics().step();
        ++steps_last_frame_;
    }

    scene_.update_components(dt);
    scene_.run_due_calls();
    scene_.flush_destroyed();
    scene_.settings().flush();
    scene_.input().end_frame();
}

}  // namespace nr
