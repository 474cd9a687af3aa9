/*
 * Gives components their way to the scene: the accessors go from the owner to its scene and on to
 * one service, so component classes need not include the scene's header.
 */
#include "platform/component.hpp"

#include "platform/physics_world.hpp"
#include "platform/scene.hpp"

namespace nr {

// A copy belongs to no object yet and has run none of its lifecycle.
Component::Component(const Component& other)
    : stays_from_(other.stays_from_), frames_(other.frames_), trigger_calls_(other.trigger_calls_) {}

// Needs an owner: owner_ is still null in a constructor or a fresh clone, and the accessors below
// fail with it.
Scene& Component::scene() const { return owner_->scene(); }

void Component::tell_world_of_stay_gate() { PhysicsWorld::stay_gate_changed(*owner_); }

SceneServices& Component::services() const { return scene(); }

Settings& Component::settings() const { return services().settings(); }

Random& Component::random() const { return services().random(); }

Input& Component::input() const { return services().input(); }

Resources& Component::resources() const { return services().resources(); }

ObjectRef Component::selected_control() const { return scene().selected_control(); }

const SceneObject* Component::pressed_control() const { return scene().pressed_control(); }

SceneObject& Component::instantiate(const SceneObject& tmpl, Vec3 position) const {
    return scene().instantiate(tmpl, position);
}

void Component::invoke(const std::string& /*name*/, float delay, std::function<void()> fn) {
    // The copy constructor leaves life_ out, so calls pending on a template don't carry over to
    // its copies.
    if (!life_) life_ = std::make_shared<int>(0);
    scene().schedule(life_, delay, std::move(fn));
}

}  // namespace nr
