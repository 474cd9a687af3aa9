/*
 * Moves shots between their pool and the field: finds a kind's stack by shot name, parks a
 * returned shot and launches a taken one.
 */
#include "game/towers/shot_pools.hpp"

#include <string>

#include "game/data/tower_kinds.hpp"
#include "game/towers/bullet.hpp"
#include "platform/scene_object.hpp"

namespace nr {

Object_Pooling::Stack* single_target_pool(Object_Pooling& pools, std::string_view shot_name) {
    const TowerKind kind = kind_of_shot(shot_name);
    if (kind == TowerKind::Count) return nullptr;
    const TowerKindRow& row = row_of(kind);
    // Snow and fire names are kinds too, but not single-target ones, so they get null.
    if (row.behaviour != KindBehaviour::SingleTarget || row.pool_order != ShotPoolOrder::Stack) return nullptr;
    return &pools.shot_stacks[index_of(kind)];
}

void park_shot(Object_Pooling& pools, SceneObject& shot) {
    shot.set_parent(&pools.object());
    shot.set_active(false);
    shot.set_local_position(Vec3{});
}

void launch_shot(SceneObject& shot, SceneObject& tower, ObjectRef target, std::string_view shot_name) {
    shot.set_parent(&tower);
    // Follows the re-parenting because the position is local: zero now means the tower's own
    // place.
    shot.set_local_position(Vec3{});
    shot.set_active(true);
    if (auto* b = bullet_of(shot)) b->enemy = target;
    if (shot.name() != shot_name) shot.set_name(std::string(shot_name));  // a pooled shot keeps its name
}

}  // namespace nr
