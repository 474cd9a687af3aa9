#pragma once
#include <array>

#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

/// Makes the controls of the unlocked tower kinds usable: their tower-building and stat buttons,
/// and the map buttons they open. Only ever enables; nothing locks a control again.
class Active_Manager : public ComponentOf<Active_Manager> {
public:
    /// Parent of the nine map buttons; child k is the button of map number k.
    ObjectRef Select_Map_Parents;
    /// Tower-building buttons of kinds 2 to 10; each has an overlay as its child 3.
    ObjectRef Snow_Btn, Water_Btn, Fire_Btn, Laser_Btn, Bomb_Btn, Lightning_Btn, Random_Btn, Half_Btn, Money_Btn;
    /// Stat buttons of kinds 2 to 10.
    ObjectRef Snow_Stat_Btn, Water_Stat_Btn, Fire_Stat_Btn, Laser_Stat_Btn, Bomb_Stat_Btn, Lightning_Stat_Btn,
        Random_Stat_Btn, Half_Stat_Btn, Money_Stat_Btn;

    /// Applies the stored unlocks at start-up.
    void start() override;

    /// Applies every stored unlock (key reading exactly 1) to the controls, in map order 0 to 8.
    void Active_Tower_Map();

private:
    // The tower-building and stat buttons of map number k's kind.
    std::array<ObjectRef, 9> tower_buttons() const;
    std::array<ObjectRef, 9> stat_buttons() const;
};

}  // namespace nr
