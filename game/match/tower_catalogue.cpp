// The tower catalogue of Ingame_Manager: every kind's base values from the kind table plus the
// stored upgrades.
#include "game/data/saturating.hpp"
#include "game/data/stored_reads.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/scene_object.hpp"
#include "platform/settings.hpp"

namespace nr {

void Ingame_Manager::Tower_Setting() {
    const Settings& s = settings();
    // The callers empty the list first; emptying it here too keeps a rebuild at one record a kind.
    Tower_List.clear();
    for (std::size_t i = 0; i < tower_kind_count; ++i) {
        const TowerKindRow& row = tower_kinds[i];
        Tower_List.emplace_back();
        Tower_Information& t = Tower_List[i];
        t.Name(std::string(row.name));
        t.Price(row.price);
        t.Speed(row.upgrade_stat == UpgradeStat::Speed ? row.speed - stored_float_stat(s, row.upgrade_key)
                                                        : row.speed);
        t.Power(row.upgrade_stat == UpgradeStat::Power ? saturating_add(row.power, s.get_int(row.upgrade_key, 0))
                                                        : row.power);
        t.Tower(tower_templates[i]);
        t.Shot(std::string(row.shot));
    }
}

}  // namespace nr
