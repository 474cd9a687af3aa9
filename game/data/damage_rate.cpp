/*
 * Turns a tower's catalogue entry into a steady damage rate by looking up its kind's row and
 * choosing a formula by behaviour, with an empty result wherever no rate applies.
 */
#include "game/data/damage_rate.hpp"

#include "game/data/tower_information.hpp"

namespace nr {

std::optional<float> damage_per_second(const Tower_Information& entry, int money, float physics_step) {
    const TowerKind kind = kind_named(entry.Name());
    if (kind == TowerKind::Count) return std::nullopt;
    const TowerKindRow& row = row_of(kind);
    switch (row.behaviour) {
        case KindBehaviour::SingleTarget: {
            // A percentage is no damage amount, and a speed of 0 would divide by zero. Otherwise a
            // power of 30 at 0.5 seconds gives 60.
            if (row.power_line == PowerLine::Percent || entry.Speed() <= 0.0f) return std::nullopt;
            const int hit = row.power_line == PowerLine::PlayerMoney ? money : entry.Power();
            if (hit <= 0) return std::nullopt;  // the random tower changes monsters, it does not hurt them
            return static_cast<float>(hit) / entry.Speed();
        }
        case KindBehaviour::BurnArea:
        case KindBehaviour::Beam:
            // Here power lands once per physics step, so 2 at a 0.02 second step gives 100.
            if (physics_step <= 0.0f || entry.Power() <= 0) return std::nullopt;
            return static_cast<float>(entry.Power()) / physics_step;
        case KindBehaviour::SlowArea:
        case KindBehaviour::Strike:
            break;
    }
    return std::nullopt;
}

}  // namespace nr
