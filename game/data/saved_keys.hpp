#pragma once
#include <array>
#include <string>
#include <string_view>

#include "game/data/tower_kinds.hpp"

namespace nr::keys {

// Every stored key of the game. The three families build their key from a number or a name.

inline constexpr std::string_view load = "load";
inline constexpr std::string_view gamelevel = "gamelevel";
inline constexpr std::string_view current_level = "current_level";
inline constexpr std::string_view life = "life";
inline constexpr std::string_view money = "money";
inline constexpr std::string_view unrock_count = "unrock_count";
inline constexpr std::string_view stat_point = "stat_point";
/// 1 once the player built a first tower: the first match's guide is not shown again.
inline constexpr std::string_view guide_done = "guide_done";
/// The snow upgrade: lengthens the slow (read by the monster, the snow tower and the panels).
inline constexpr std::string_view snow_time = row_of(TowerKind::Snow).upgrade_key;

/// The unlock keys of the kinds that start locked, in catalogue order ("snow_rock" ... "money_rock");
/// the shipped maps offer them in this order, map k the k-th.
inline constexpr auto unlock = [] {
    std::array<std::string_view, tower_kind_count - open_kind_count> out{};
    std::size_t n = 0;
    for (const TowerKindRow& r : tower_kinds)
        if (!r.open_from_start) out[n++] = r.unlock_key;
    return out;
}();

/// The catalogue names in catalogue order.
inline constexpr auto tower_names = [] {
    std::array<std::string_view, tower_kind_count> out{};
    for (std::size_t i = 0; i < tower_kind_count; ++i) out[i] = tower_kinds[i].name;
    return out;
}();

/// The shot names in catalogue order.
inline constexpr auto shot_names = [] {
    std::array<std::string_view, tower_kind_count> out{};
    for (std::size_t i = 0; i < tower_kind_count; ++i) out[i] = tower_kinds[i].shot;
    return out;
}();

/// Place key n: the place index of the n-th bought place ("2unrock_place").
inline std::string place(int n) { return std::to_string(n) + "unrock_place"; }
/// Tower key (i, name): i while a tower of that kind stands on place i, 100 when none ("3Stone Tower").
inline std::string tower(int place_index, std::string_view name) {
    return std::to_string(place_index) + std::string(name);
}
/// Upgrade counter key of a kind ("Wood Towerupgread").
inline std::string upgrade_count(std::string_view name) { return std::string(name) + "upgread"; }

/// The value of a tower key that means "no tower of this kind here".
inline constexpr int no_tower = 100;
/// Building places a map can have at most.
inline constexpr int max_places = 100;

}  // namespace nr::keys
