/*
 * Reads stored values and brings each into its playable range; the settings are not corrected, so
 * a bad value is mended again at every read.
 */
#include "game/data/stored_reads.hpp"

#include <algorithm>
#include <cmath>

#include "game/data/saved_keys.hpp"
#include "platform/settings.hpp"

namespace nr {

int stored_map_number(const Settings& settings, int map_count) {
    int m = settings.get_int(keys::gamelevel, 0);
    // With 3 maps, 2 stays 2, while 3 and -1 give 0.
    return m >= 0 && m < map_count ? m : 0;
}

int stored_level(const Settings& settings) {
    return std::clamp(settings.get_int(keys::current_level, 1), 1, highest_level);
}

int stored_unrock_count(const Settings& settings, int place_count) {
    // A negative place_count would put the upper bound below the lower one, which std::clamp
    // forbids.
    return std::clamp(settings.get_int(keys::unrock_count, 0), 0, std::max(place_count, 0));
}

bool stored_guide_done(const Settings& settings) { return settings.get_int(keys::guide_done, 0) != 0; }

float stored_float_stat(const Settings& settings, std::string_view key) {
    const float v = settings.get_float(key, 0.0f);
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace nr
