#pragma once
#include "platform/component.hpp"

namespace nr {

class Ingame_Manager;
class Object_Pooling;

/// What every tower behaviour shares: the match it fights for, wired on the template by content/
/// (copies share it; the scene's build checks it), and the click that opens the tower's
/// information panel.
class TowerBehaviour : public Component {
public:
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
