#include "game/towers/tower_removal.hpp"

#include "game/towers/bullet.hpp"
#include "game/towers/laser_tower.hpp"
#include "game/towers/lightning_tower.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void Return_Tower_Shots(SceneObject& tower) {
    if (auto* laser = tower.get_component<Laser_Tower>()) laser->Return_Beam();
    if (auto* lightning = tower.get_component<Lightning_Tower>()) lightning->Return_Strikes();
    // Going back re-parents a shot under the pool object; walk from the end so the indices of
    // the children not yet visited stay put.
    for (int i = tower.child_count() - 1; i >= 0; --i) {
        SceneObject* s = tower.child(i);
        if (auto* b = s ? s->get_component<bullet>() : nullptr) b->Go_Back();
    }
}

void Remove_Tower(SceneObject& tower) {
    Return_Tower_Shots(tower);
    tower.set_active(false);
    tower.set_parent(nullptr);
    tower.destroy();
}

}  // namespace nr
