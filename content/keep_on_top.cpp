#include "content/keep_on_top.hpp"

#include "platform/scene_object.hpp"

namespace nr {

void KeepOnTop::update(float /*dt*/) {
    SceneObject& self = object();
    SceneObject* parent = self.parent();
    if (!parent || parent->child(parent->child_count() - 1) == &self) return;
    // Same parent again: keeps the local values and only moves it to the end of the children.
    self.set_parent(parent);
}

}  // namespace nr
