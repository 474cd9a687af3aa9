#pragma once
#include "game/towers/tower_behaviour.hpp"
#include "platform/object_ref.hpp"

namespace nr {

/// Keeps one beam lying on a random piece of the road during a wave and moves it every 4.5 to
/// 5.5 s; the beam goes back to its pool when the wave ends. Never looks at monsters.
class Laser_Tower : public ComponentOf<Laser_Tower, TowerBehaviour> {
public:
    /// Set by the scene; no operation reads it.
    ObjectRef Attact;

    /// The frame step: runs the timer during a wave, takes the beam back when none runs.
    void update(float dt) override;
    /// The tower's button: opens its information panel.
    void Laser_Tower_Click() { Click(); }

    /// The beam on the road, or an empty ref.
    ObjectRef Beam() const { return shot; }
    /// Takes the beam back to its pool, if one is out (also when the tower is removed).
    void Return_Beam();

private:
    // The old beam back, a fresh one from the pool laid on a drawn road piece.
    void Creat_Laser();
    // The beam back to the back of its queue.
    void shot_Push();
    // Lays the beam on a drawn road piece that is not "B", "BB" or "S".
    void Set_Parents();

    ObjectRef shot;
    int attack_speed = 1;
    float count = 0.0f;
};

}  // namespace nr
