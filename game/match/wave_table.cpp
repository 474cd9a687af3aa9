#include "game/match/wave_table.hpp"

#include <algorithm>
#include <cstdint>

#include "game/data/balance.hpp"
#include "game/units/level_name.hpp"
#include "platform/random.hpp"

namespace nr {

int wave_monster_count(int level) { return level + balance::wave_extra_monsters; }

float wave_send_interval(int level) {
    if (level < 30) return 1.0f;
    if (level < 50) return 0.8f;
    if (level < 70) return 0.5f;
    return 0.35f;
}

MonsterLevelBounds monster_level_bounds(int level) {
    // In 64 bits so that the largest stored level cannot overflow.
    std::int64_t l = level;
    return {static_cast<int>((l + 4) / 4), static_cast<int>((l + 3) / 3)};
}

int draw_monster_level(Random& random, int level) {
    MonsterLevelBounds b = monster_level_bounds(level);
    int k = max_monster_level;
    // When even the lower bound is 50 or more, no draw could ever be kept.
    if (b.lo <= max_monster_level) {
        for (int tries = 0; tries < monster_level_max_draws; ++tries) {
            k = random.range(b.lo, b.hi_exclusive);
            if (k <= max_monster_level) break;
        }
    }
    return std::clamp(k, 1, max_monster_level);
}

}  // namespace nr
