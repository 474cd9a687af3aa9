#pragma once
#include <string_view>

#include "game/data/tower_kinds.hpp"

namespace nr::balance {

// [SECTION] The numbers of the rules, each named once; each rule that uses them is one function
// here. Per-kind numbers (prices, powers, speeds, upgrade steps) are columns of tower_kinds.

// ---- a match ----
/// Money a new game starts with (and an absent "money" reads as).
inline constexpr int starting_money = 400;
/// Life a new game starts with, an absent "life" reads as, and a retry after a defeat gives back.
inline constexpr int starting_life = 100;
/// Level a new game starts at.
inline constexpr int starting_level = 1;

// ---- places ----
/// Price of a locked place "R" and of a locked place "N".
inline constexpr int rock_place_price = 100;
inline constexpr int cheap_place_price = 10;
/// What buying the place named `name` costs; 0 for a place that is not for sale ("X", open places).
constexpr int place_price(std::string_view name) {
    if (name == "R") return rock_place_price;
    if (name == "N") return cheap_place_price;
    return 0;
}

/// Seconds the "select a place" notice stays up.
inline constexpr float notice_seconds = 1.5f;

// ---- towers ----
/// What selling a tower of `kind` pays, from its catalogue price: half, a tenth for the money tower.
constexpr int sell_price(TowerKind kind, int price) { return price / row_of(kind).sell_divisor; }

/// Seconds the snow slow lasts before any upgrade; the stored "snow_time" adds to it.
inline constexpr float snow_base_slow_seconds = 1.5f;
/// Seconds a snow shot slows a monster, with the stored upgrade `snow_time` (already read safely).
constexpr float snow_slow_seconds(float snow_time) { return snow_time + snow_base_slow_seconds; }
/// Seconds a fire volley burns before its shots come back.
inline constexpr float fire_burn_seconds = 1.5f;
/// Seconds a lightning strike stays on the road.
inline constexpr float lightning_strike_seconds = 0.5f;

// ---- monsters ----
/// Health of a monster of level k: 100 k^2.
constexpr float monster_health(int k) { return 100.0f * static_cast<float>(k * k); }
/// Walking speed of a monster of level k, canvas units per second.
constexpr float monster_speed(int k) { return 100.0f + 10.0f * static_cast<float>(k); }
/// What killing a monster of level k pays: k + 6.
constexpr int kill_pay(int k) { return k + 6; }
/// Money a hit on a money monster pays, and a hit by a money-robbing monster's takes.
inline constexpr int hit_money = 100;

// ---- waves ----
/// Monsters a wave sends on top of its level: L + 10 (the rule is wave_monster_count).
inline constexpr int wave_extra_monsters = 10;

// ---- stat points ----
/// Stat points one accepted unlock grants.
inline constexpr int unlock_stat_points = 1;

}  // namespace nr::balance
