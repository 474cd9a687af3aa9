#pragma once
#include <array>
#include <vector>

#include "game/data/map_unlock.hpp"
#include "game/data/tower_kinds.hpp"

#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

/// Makes the controls of the unlocked tower kinds usable: their tower-building and stat buttons,
/// and the map buttons they open. Only ever enables; nothing locks a control again.
class Active_Manager : public ComponentOf<Active_Manager> {
public:
    /// The child of a tower-building button and of a map button that covers it while locked.
    static constexpr int locked_cover = 3;
    /// Parent of the map buttons; child k is the button of map number k.
    ObjectRef Select_Map_Parents;
    /// What each map offers, by map number.
    std::vector<MapUnlock> map_unlocks;
    /// Tower-building button of each kind; each has its lock overlay as child locked_cover.
    std::array<ObjectRef, tower_kind_count> tower_buttons{};
    /// Stat button of each kind.
    std::array<ObjectRef, tower_kind_count> stat_buttons{};

    /// Applies the stored unlocks at start-up.
    void start() override;

    /// Applies every stored unlock (key reading exactly 1) to the controls, in map order.
    void Active_Tower_Map();
};

}  // namespace nr
