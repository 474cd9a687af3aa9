#pragma once
#include <string_view>

#include "game/data/balance.hpp"

namespace nr {

class Settings;

// Stored values are outside input (an old version, a changed file, a map button pressed without
// a new game): these reads bring them into the range the game can play.

/// Highest level the game plays; a larger stored level is read as this, so L + 10 stays an int.
inline constexpr int highest_level = 2'147'483'647 - balance::wave_extra_monsters;

/// The stored "gamelevel" (default 0) of a game with `map_count` maps; a number outside
/// 0..map_count-1 plays map 0.
int stored_map_number(const Settings& settings, int map_count);

/// The stored "current_level" (default 1); below 1 it plays as 1, and it is kept small enough
/// that the wave's L + 10 is still a number.
int stored_level(const Settings& settings);

/// The stored "unrock_count" (default 0), read as at most `place_count` (the places of the map in
/// play) and at least 0.
int stored_unrock_count(const Settings& settings, int place_count);

/// The stored "guide_done" (default 0): any value but 0 (an old or changed file) reads as done,
/// so the first match's guide never comes back to a player who has built.
bool stored_guide_done(const Settings& settings);

/// A stored float upgrade ("snow_time", "random_speed", ...; default 0); a value that is not a
/// finite number reads as 0, so no timer compares against NaN and never runs out.
float stored_float_stat(const Settings& settings, std::string_view key);

}  // namespace nr
