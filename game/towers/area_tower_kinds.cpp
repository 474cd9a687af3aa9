#include "game/towers/area_tower_kinds.hpp"

#include "game/data/balance.hpp"
#include "game/data/saved_keys.hpp"
#include "game/data/stored_reads.hpp"
#include "platform/scene_object.hpp"
#include "platform/settings.hpp"

namespace nr {

namespace {

// Snow shots stay as long as they slow; read every frame, so upgrades apply at once.
float snow_reclaim(const Component& tower) {
    return balance::snow_slow_seconds(stored_float_stat(tower.settings(), keys::snow_time));
}

float fire_reclaim(const Component& /*tower*/) { return row_of(TowerKind::Fire).speed - balance::fire_burn_seconds; }

}  // namespace

Snow_Tower::Snow_Tower() : ComponentOf(TowerKind::Snow, snow_reclaim) {}
Fire_Tower::Fire_Tower() : ComponentOf(TowerKind::Fire, fire_reclaim) {}

}  // namespace nr
