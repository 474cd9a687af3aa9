#include "platform/button.hpp"

#include "platform/scene_object.hpp"

namespace nr {

void Button::invoke_actions() {
    // A copy: an operation may rebind or remove this button's operations.
    auto actions = actions_;
    SceneObject& self = object();
    for (auto& a : actions) a(self);
}

}  // namespace nr
