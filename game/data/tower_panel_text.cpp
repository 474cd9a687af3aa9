/*
 * Writes the power and speed lines of a catalogue entry: its name finds the kind, the kind's row
 * picks the wording, and the number comes from the entry, the stored snow upgrade or the caller's
 * money.
 */
#include "game/data/tower_panel_text.hpp"

#include "game/data/balance.hpp"
#include "game/data/number_text.hpp"
#include "game/data/saved_keys.hpp"
#include "game/data/stored_reads.hpp"
#include "game/data/tower_information.hpp"
#include "platform/local_text.hpp"

namespace nr {

void show_tower_power_line(Label* label, const Tower_Information& entry, const Settings& settings, int money) {
    const TowerKind kind = kind_named(entry.Name());
    // Count is one past the table's last row, so an unknown name must not reach row_of.
    const PowerLine line = kind == TowerKind::Count ? PowerLine::Power : row_of(kind).power_line;
    switch (line) {
        case PowerLine::SlowTime:
            // The entry has no field for the slow's time, so it is worked out from the stored
            // upgrade.
            show_text(label, "panel.time",
                      {float_text(balance::snow_slow_seconds(stored_float_stat(settings, keys::snow_time)))});
            return;
        case PowerLine::Percent:
            show_text(label, "panel.half", {std::to_string(entry.Power())});
            return;
        case PowerLine::PlayerMoney:
            show_text(label, "panel.power", {std::to_string(money)});
            return;
        case PowerLine::Power:
            break;
    }
    show_text(label, "panel.power", {std::to_string(entry.Power())});
}

void show_tower_speed_line(Label* label, const Tower_Information& entry) {
    show_text(label, "panel.speed", {float_text(entry.Speed())});
}

}  // namespace nr
