#include "game/towers/shot_pools.hpp"

#include <array>
#include <utility>

#include "game/towers/bullet.hpp"
#include "platform/scene_object.hpp"

namespace nr {

namespace {

using StackField = Object_Pooling::Stack Object_Pooling::*;

constexpr std::array<std::pair<std::string_view, StackField>, 7> single_target_pools{{
    {"Wood_Shot", &Object_Pooling::Wood_Shot_OP},
    {"Stone_Shot", &Object_Pooling::Stone_Shot_OP},
    {"Water_Shot", &Object_Pooling::Water_Shot_OP},
    {"Bomb_Shot", &Object_Pooling::Bomb_Shot_OP},
    {"Random_Shot", &Object_Pooling::Random_Shot_OP},
    {"Half_Shot", &Object_Pooling::Half_Shot_OP},
    {"Money_Shot", &Object_Pooling::Money_Shot_OP},
}};

}  // namespace

Object_Pooling::Stack* single_target_pool(Object_Pooling& pools, std::string_view shot_name) {
    for (const auto& [name, field] : single_target_pools)
        if (name == shot_name) return &(pools.*field);
    return nullptr;
}

void park_shot(Object_Pooling& pools, SceneObject& shot) {
    shot.set_parent(&pools.object());
    shot.set_active(false);
    shot.set_local_position(Vec3{});
}

void launch_shot(SceneObject& shot, SceneObject& tower, ObjectRef target, const char* shot_name) {
    shot.set_parent(&tower);
    shot.set_local_position(Vec3{});
    shot.set_active(true);
    if (auto* b = shot.get_component<bullet>()) b->enemy = target;
    shot.set_name(shot_name);
}

}  // namespace nr
