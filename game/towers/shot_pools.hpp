#pragma once
#include <string_view>

#include "game/units/object_pooling.hpp"

namespace nr {

/// The stack of a single-target kind's shots ("Wood_Shot" ...), or null for any other name.
Object_Pooling::Stack* single_target_pool(Object_Pooling& pools, std::string_view shot_name);

/// Parks a shot: inactive, under the pool object, at local (0, 0). The caller has put it in its
/// container (or, for a name that has none, left it out).
void park_shot(Object_Pooling& pools, SceneObject& shot);

/// Fires a taken shot from `tower` at `target`, in the towers' order: under the tower, at its
/// local (0, 0), active, its bullet given the target, named after its kind.
void launch_shot(SceneObject& shot, SceneObject& tower, ObjectRef target, std::string_view shot_name);

}  // namespace nr
