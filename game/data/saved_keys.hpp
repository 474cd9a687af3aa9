#pragma once
#include <array>
#include <string>
#include <string_view>

namespace nr::keys {

// Every stored key of the game. The three families build their key from a number or a name.

inline constexpr std::string_view load = "load";
inline constexpr std::string_view gamelevel = "gamelevel";
inline constexpr std::string_view current_level = "current_level";
inline constexpr std::string_view life = "life";
inline constexpr std::string_view money = "money";
inline constexpr std::string_view unrock_count = "unrock_count";
inline constexpr std::string_view stat_point = "stat_point";
inline constexpr std::string_view snow_time = "snow_time";

/// The unlock key of each map number 0..8 (kinds 2..10).
inline constexpr std::array<std::string_view, 9> unlock = {
    "snow_rock", "water_rock", "fire_rock", "laser_rock", "bomb_rock",
    "lightning_rock", "random_rock", "half_rock", "money_rock"};

/// The eleven catalogue names in catalogue order.
inline constexpr std::array<std::string_view, 11> tower_names = {
    "Wood Tower", "Stone Tower", "Snow Tower", "Water Tower", "Fire Tower", "Laser Tower",
    "Bomb Tower", "Lightning Tower", "Random Tower", "Half Tower", "Money Tower"};

/// The eleven shot names in catalogue order.
inline constexpr std::array<std::string_view, 11> shot_names = {
    "Wood_Shot", "Stone_Shot", "Snow_Shot", "Water_Shot", "Fire_Shot", "Laser_Shot",
    "Bomb_Shot", "Lightning_Shot", "Random_Shot", "Half_Shot", "Money_Shot"};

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
