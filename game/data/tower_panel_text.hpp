#pragma once
#include <string>

#include "game/data/tower_kinds.hpp"

namespace nr {

class Label;
class Settings;
class Tower_Information;

/// Shows the power line of a kind's panels on `label` in the language shown ("Power : 60",
/// "Half : 10%", "Time : 1.5s"). `money` is what a money tower's line shows: the player's money in
/// a match, its power on the stat screen.
void show_tower_power_line(Label* label, const Tower_Information& entry, const Settings& settings, int money);

/// Shows the speed line of a kind's panels on `label` ("Speed : 0.5s").
void show_tower_speed_line(Label* label, const Tower_Information& entry);

}  // namespace nr
