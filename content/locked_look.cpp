/*
 * Compares the cover's own active flag with the button's state each frame and writes only when the
 * two disagree.
 */
#include "content/locked_look.hpp"

#include "platform/button.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void LockedLook::start() { update(0.0f); }

void LockedLook::update(float /*dt*/) {
    SceneObject* c = cover.get();
    const Button* b = object().get_component<Button>();
    if (!c || !b) return;
    if (c->active_self() == b->interactable) c->set_active(!b->interactable);
}

}  // namespace nr
