#pragma once
#include "game/data/sound_effects.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

/// What sets one single-target kind apart: its shot, its pool and its cooldown after a shot.
struct Single_Target_Kind {
    /// Name given to every shot fired ("Wood_Shot").
    const char* shot_name;
    /// The stack the shots come from.
    Object_Pooling::Stack Object_Pooling::*pool;
    /// Catalogue index whose Speed is read at each shot; -1 to use `fixed_cooldown`.
    int speed_index;
    /// Cooldown after a shot when `speed_index` is -1.
    float fixed_cooldown;
    /// The sound of a shot.
    Sfx shot_sound;
};

/// The behaviour the seven single-target towers share: keep the first monster reported in range
/// as the target, and fire one shot of the kind at it whenever the cooldown is over during a wave.
class Single_Target_Tower : public Component {
public:
    /// Set by the scene; no operation reads it.
    ObjectRef Attact;

    /// The current target (may be gone or inactive until the next report replaces it).
    ObjectRef Enemy() const { return enemy; }

    /// The cooldown runs down, between waves too.
    void update(float dt) override;
    /// A newcomer becomes the target when there is no live one.
    void on_trigger_enter(Trigger& other) override;
    /// The target leaving the range is dropped.
    void on_trigger_exit(Trigger& other) override;
    /// Once per physics step per monster in range: replace a dead target, then fire if ready.
    void on_trigger_stay(Trigger& other) override;

protected:
    /// A tower of the given kind (a static description that outlives every tower).
    explicit Single_Target_Tower(const Single_Target_Kind& kind) : kind_(&kind) {}
    /// Copies keep the kind and the fields.
    Single_Target_Tower(const Single_Target_Tower&) = default;
    /// The click operation of every kind: opens this tower's information panel.
    void Click();

private:
    // A target that exists and is active.
    bool Has_Live_Target() const;
    // Cooldown after a shot, read from the catalogue at this moment for the last three kinds.
    float Cooldown() const;
    void Fire();

    const Single_Target_Kind* kind_;
    ObjectRef shot;  // unused by these kinds
    int attack_speed = 1;
    float count = 0.0f;
    ObjectRef enemy;
};

}  // namespace nr
