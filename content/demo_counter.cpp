/*
 * Keeps a press count that outlives the scene: start loads it from the settings, and each added
 * press is stored at once.
 */
#include "content/demo_counter.hpp"

#include <string>

#include "platform/label.hpp"
#include "platform/scene_services.hpp"
#include "platform/scene_object.hpp"
#include "platform/settings.hpp"

namespace nr {

void DemoCounter::awake() { label_ = object().get_component<Label>(); }

void DemoCounter::start() {
    count_ = services().settings().get_int(kKey, 0);
    show();
}

void DemoCounter::add_one() {
    ++count_;
    services().settings().set_int(kKey, count_);
    show();
}

void DemoCounter::show() {
    // Without a Label the count still runs, only unseen.
    if (label_) label_->text = "Presses: " + std::to_string(count_);
}

}  // namespace nr
