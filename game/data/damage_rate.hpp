#pragma once
#include <optional>

#include "game/data/tower_kinds.hpp"

namespace nr {

class Tower_Information;

/// Damage per second one tower of a kind deals to a monster it hits, as the panels show it:
/// power over the seconds between shots for the shooters (the money tower hits for `money`), power
/// every physics step of `physics_step` seconds while a monster burns or lies in a laser beam.
/// None for kinds whose hits are no steady damage (slow, random change, halving, single strikes).
std::optional<float> damage_per_second(const Tower_Information& entry, int money, float physics_step);

}  // namespace nr
