#pragma once
#include <vector>

#include "game/towers/tower_behaviour.hpp"
#include "platform/object_ref.hpp"

namespace nr {

/// Drops three strikes on random pieces of the road during a wave, every 1 to 2.5 s; each volley
/// stays 0.5 s. Strikes still out go back when the wave ends. Never looks at monsters.
class Lightning_Tower : public ComponentOf<Lightning_Tower, TowerBehaviour> {
public:
    /// Strikes per volley.
    static constexpr int strikes_per_volley = 3;

    /// Set by the scene; no operation reads it.
    ObjectRef Attact;
    /// The strikes on the road, in order of placement; none or three (fewer only when the pool ran out).
    std::vector<ObjectRef> Shot_List;

    /// The frame step: strikes come and go during a wave; between waves they go back.
    void update(float dt) override;
    /// The tower's button: opens its information panel.
    void Lightning_Tower_Click() { Click(); }

    /// Takes every strike that is out back to its pool (also when the tower is removed).
    void Return_Strikes();

private:
    // Three strikes from the pool onto drawn road pieces.
    void Creat_Lightning();
    // The strikes back, last placed first.
    void Delete_Shot();
    // Puts `shot` on a drawn road piece (any piece).
    void Set_Parents();

    ObjectRef shot;
    int attack_speed = 1;
    float count = 0.0f;
    float lightning_Count = 0.0f;
};

}  // namespace nr
