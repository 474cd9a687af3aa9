#include "game/units/level_name.hpp"

namespace nr {

std::string level_name(int k) { return "Lv" + std::to_string(k); }

int level_of_name(std::string_view name) {
    // Same as comparing with the 49 level names: "Lv", then 1 or 2 digits, no leading zero.
    if (name.size() < 3 || name.size() > 4 || name[0] != 'L' || name[1] != 'v') return 0;
    if (name[2] == '0') return 0;
    int k = 0;
    for (std::size_t i = 2; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        k = k * 10 + (name[i] - '0');
    }
    return k <= max_monster_level ? k : 0;
}

}  // namespace nr
