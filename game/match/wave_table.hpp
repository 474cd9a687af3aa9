#pragma once

namespace nr {

class Random;

/// Whole numbers a wave's monster level is drawn from: lo up to but not including hi_exclusive
/// (lo itself when the two are equal).
struct MonsterLevelBounds {
    /// Lowest level that can be drawn: (L + 4) / 4.
    int lo;
    /// One past the highest level drawn: (L + 3) / 3.
    int hi_exclusive;
};

/// Monsters sent by the wave at level L: L + 10.
int wave_monster_count(int level);

/// Seconds between two sends at level L: 1 below 30, 0.8 up to 49, 0.5 up to 69, then 0.35.
float wave_send_interval(int level);

/// The range a monster level is drawn from at level L, before the cut at 50.
MonsterLevelBounds monster_level_bounds(int level);

/// Draws at most this many times before giving up and clamping.
inline constexpr int monster_level_max_draws = 1000;

/// Draws one monster level for a wave at level L: uniform in monster_level_bounds(L), a draw of
/// 50 or more drawn again. From level 196 on no draw can be kept, so such waves (and the rare run of
/// monster_level_max_draws failed draws) send level 49: the result is always clamped to 1..49.
int draw_monster_level(Random& random, int level);

}  // namespace nr
