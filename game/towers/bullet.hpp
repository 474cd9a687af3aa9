#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class Object_Pooling;
class SceneObject;

/// A flying shot: steers to its target every frame and goes back to its kind's pool when its
/// flight is over. Its kind is its object's name, written by the firing tower. The shot does no
/// harm itself; the monster it touches applies the kind's effect.
class bullet final : public ComponentOf<bullet> {
public:
    /// Scene distance a shot covers per second.
    static constexpr float flight_speed = 700.0f;

    /// The target monster; set by the firing tower right after activating the shot.
    ObjectRef enemy;
    /// The pools the shot goes back to (wired on the template by content/; copies share it).
    Object_Pooling* pools = nullptr;

    /// The flight step: back to the pool when the target is gone or inactive, else one step
    /// toward the target's current scene position.
    void update(float dt) override;
    /// A single-target shot ends at its first contact; snow and fire shots ride on.
    void on_trigger_enter(Trigger& other) override;

    /// Ends the flight now, as a lost target would: the shot goes back to the pool of its kind
    /// (used when its tower is removed). Beams and strikes are left alone.
    void Go_Back();

private:
    // Back to the stack of a single-target kind; parks a shot whose name is no kind at all.
    void Shot_Push(const std::string& name);
    // Back to the snow queue, for a snow shot only.
    void Snow_Push();
    // Back to the fire queue, for a fire shot only.
    void Fire_Push();
};

/// The shot's bullet, as get_component<bullet>() finds it: the class is final, so only its own
/// type matches, and the walk compares types instead of asking dynamic_cast about every part
/// (a shot's bullet comes after its picture and trigger; it is looked up at every launch).
bullet* bullet_of(const SceneObject& shot);

}  // namespace nr
