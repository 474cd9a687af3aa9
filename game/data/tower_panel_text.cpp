#include "game/data/tower_panel_text.hpp"

#include "game/data/balance.hpp"
#include "game/data/number_text.hpp"
#include "game/data/saved_keys.hpp"
#include "game/data/stored_reads.hpp"
#include "game/data/tower_information.hpp"

namespace nr {

std::string tower_power_line(const Tower_Information& entry, const Settings& settings, int money) {
    const TowerKind kind = kind_named(entry.Name());
    const PowerLine line = kind == TowerKind::Count ? PowerLine::Power : row_of(kind).power_line;
    switch (line) {
        case PowerLine::SlowTime:
            return "Time : " + float_text(balance::snow_slow_seconds(stored_float_stat(settings, keys::snow_time))) +
                   "s";
        case PowerLine::Percent:
            return "Half : " + std::to_string(entry.Power()) + "%";
        case PowerLine::PlayerMoney:
            return "Power : " + std::to_string(money);
        case PowerLine::Power:
            break;
    }
    return "Power : " + std::to_string(entry.Power());
}

std::string tower_speed_line(const Tower_Information& entry) { return "Speed : " + float_text(entry.Speed()) + "s"; }

}  // namespace nr
