/*
 * Shrinks a label's font until its text fits the object's width, estimated per character.
 */
#include "content/number_fit.hpp"

#include <algorithm>

#include "platform/label.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void NumberFit::awake() {
    if (!text) text = object().get_component<Label>();
}

void NumberFit::update(float /*dt*/) {
    if (!text || text->text.empty()) return;
    const float room = object().size().x;
    const float n = static_cast<float>(text->text.size());
    // With 264 units of room and digit_width 0.66, 10 characters get size 40 and 20 get 20.
    const float want = std::min(largest, room / (n * digit_width));
    if (text->font_size != want) text->font_size = want;
}

}  // namespace nr
