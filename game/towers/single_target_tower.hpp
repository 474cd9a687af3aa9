#pragma once
#include "game/data/tower_kinds.hpp"
#include "game/towers/tower_behaviour.hpp"
#include "platform/object_ref.hpp"

namespace nr {

/// The behaviour the single-target towers share: keep the first monster reported in range as the
/// target, and fire one shot of the kind at it whenever the cooldown is over during a wave. The
/// kind's row gives the shot, its pool and the cooldown.
class SingleTargetTower : public TowerBehaviour {
public:
    /// Set by the scene; no operation reads it.
    ObjectRef Attact;

    /// The current target (may be gone or inactive until the next report replaces it).
    ObjectRef Enemy() const { return enemy; }

    /// The cooldown runs down, between waves too.
    void update(float dt) override;
    /// Finds the tower's aim (a child "Aim", turned towards the target; none: nothing turns).
    void awake() override;
    /// A newcomer becomes the target when there is no live one.
    void on_trigger_enter(Trigger& other) override;
    /// The target leaving the range is dropped.
    void on_trigger_exit(Trigger& other) override;
    /// Once per physics step per monster in range: replace a dead target, then fire if ready.
    void on_trigger_stay(Trigger& other) override;
    Carry carry() const override;
    void take_over(const Carry& carry) override;

protected:
    /// A tower of the given kind.
    explicit SingleTargetTower(TowerKind kind) : kind_(kind) {}
    /// Copies keep the kind and the fields.
    SingleTargetTower(const SingleTargetTower&) = default;

private:
    // Turns the aim towards a live target; without one it stays where it last pointed.
    void Turn_To_Target();
    // The target, when it exists and is active; otherwise null.
    SceneObject* live_target() const;
    // Cooldown after a shot: the kind's speed; read from the catalogue at this moment for the kinds
    // whose upgrade makes them faster, so upgrades apply at once.
    float Cooldown() const;
    void Fire();
    // The target is other's object; its departures are counted under other's layer.
    void Take_Target(Trigger& other);
    // Skips the stays while they can do nothing (see the .cpp).
    void Sleep_While_Cooling();

    TowerKind kind_;
    ObjectRef shot;  // unused by these kinds
    int attack_speed = 1;
    float count = 0.0f;
    ObjectRef enemy;
    LayerBits enemy_layer_ = every_layer;  // of the trigger that made `enemy` the target
    ObjectRef aim_;
};

/// A single-target kind with no behaviour of its own beyond its row (a kind added by one row).
class ShooterTower : public ComponentOf<ShooterTower, SingleTargetTower> {
public:
    /// A tower of `kind`, whose row must say KindBehaviour::SingleTarget.
    explicit ShooterTower(TowerKind kind) : ComponentOf(kind) {}
    /// The tower's button: opens its information panel.
    void click() { Click(); }
};

}  // namespace nr
