#include "content/wave_banner.hpp"

#include <string>

#include "platform/label.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void WaveBanner::show(int level) {
    if (level_text) level_text->text = "Level " + std::to_string(level);
    left_ = seconds;
    object().set_active(true);
}

void WaveBanner::update(float dt) {
    left_ -= dt;
    if (left_ <= 0.0f) object().set_active(false);
}

}  // namespace nr
