#pragma once
#include <vector>

#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class Ingame_Manager;
class Object_Pooling;

/// What every tower behaviour shares: the match it fights for, wired on the template by content/
/// (copies share it; the scene's build checks it), and the click that opens the tower's
/// information panel.
class TowerBehaviour : public Component {
public:
    /// What a tower carries from one wave into the next: its timers and whom it aims at.
    struct Carry {
        /// The cooldown or cycle running down.
        float count = 0.0f;
        /// A second timer (the strike's start).
        float second = 0.0f;
        /// Its target, or the monsters it counts in range, as it holds them.
        std::vector<ObjectRef> targets;
    };
    /// The state this tower carries into the next wave.
    virtual Carry carry() const { return {}; }
    /// Takes that state over (a copy of the board that goes on where another one stands).
    virtual void take_over(const Carry& /*carry*/) {}

    /// The match controller: wave flag, catalogue, road in play, pools, information panel.
    Ingame_Manager* ingame_manager = nullptr;

protected:
    TowerBehaviour() = default;
    /// Copies keep the match they fight for.
    TowerBehaviour(const TowerBehaviour&) = default;

    /// A wave is running (only then do towers fire).
    bool wave_running() const;
    /// The match's pools.
    Object_Pooling& pools() const;
    /// The click operation of every kind: opens this tower's information panel.
    void Click();
};

}  // namespace nr
