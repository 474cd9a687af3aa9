#include "game/towers/area_tower_kinds.hpp"
#include "game/data/stored_reads.hpp"

#include "game/data/saved_keys.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"

namespace nr {

namespace {

float snow_reclaim(const Component& tower) {
    return stored_float_stat(tower.scene().settings(), keys::snow_time) + 1.5f;
}

float fire_reclaim(const Component& /*tower*/) { return 0.5f; }

constexpr Area_Kind snow{"Snow_Shot", &Object_Pooling::Snow_Shot_OP, 3.0f, snow_reclaim, Sfx::Shot_Frost};
constexpr Area_Kind fire{"Fire_Shot", &Object_Pooling::Fire_Shot_OP, 2.0f, fire_reclaim, Sfx::Shot_Fire};

}  // namespace

Snow_Tower::Snow_Tower() : ComponentOf(snow) {}
Fire_Tower::Fire_Tower() : ComponentOf(fire) {}

}  // namespace nr
