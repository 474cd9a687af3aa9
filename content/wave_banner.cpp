/*
 * Fills the label, restarts the countdown and switches the object on; update() then runs the time
 * down and switches it off again.
 */
#include "content/wave_banner.hpp"

#include <string>

#include "platform/label.hpp"
#include "platform/local_text.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void WaveBanner::show(int level) {
    show_text(level_text, "wave.next_level", {std::to_string(level)});
    left_ = seconds;
    object().set_active(true);
}

void WaveBanner::update(float dt) {
    left_ -= dt;
    if (left_ <= 0.0f) object().set_active(false);
}

}  // namespace nr
