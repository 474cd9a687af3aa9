#pragma once
#include <string>

#include "game/data/tower_kinds.hpp"

namespace nr {

class Settings;
class Tower_Information;

/// The power line of a kind's panels ("Power : 60", "Half : 10%", "Time : 1.5s"). `money` is what a
/// money tower's line shows: the player's money in a match, its power on the stat screen.
std::string tower_power_line(const Tower_Information& entry, const Settings& settings, int money);

/// The speed line of a kind's panels ("Speed : 0.5s").
std::string tower_speed_line(const Tower_Information& entry);

}  // namespace nr
