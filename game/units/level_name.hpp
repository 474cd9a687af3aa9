#pragma once
#include <string>
#include <string_view>

namespace nr {

/// Monster levels run from 1 to this; the pictures and the per-level values end here.
inline constexpr int max_monster_level = 49;

/// The level name of k: "Lv" followed by k in decimal ("Lv7").
std::string level_name(int k);

/// k when `name` is the level name of a level 1..49, otherwise 0 (a name that matches no level).
int level_of_name(std::string_view name);

}  // namespace nr
