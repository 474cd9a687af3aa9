/*
 * Steers a shot to its target each frame and, when the flight ends, returns it to the pool of its
 * kind. The object's name decides which pool: Go_Back offers the shot to three push methods in
 * turn, and each acts only on the names it handles.
 */
#include "game/towers/bullet.hpp"

#include <typeinfo>

#include "game/data/tower_kinds.hpp"
#include "game/towers/shot_pools.hpp"
#include "platform/scene_object.hpp"
#include "platform/vec.hpp"

namespace nr {

bullet* bullet_of(const SceneObject& shot) {
    for (const auto& c : shot.components()) {
        Component& part = *c;
        if (typeid(part) == typeid(bullet)) return static_cast<bullet*>(&part);
    }
    return nullptr;
}

void bullet::update(float dt) {
    SceneObject* target = enemy.get();
    if (!target || !target->active_in_hierarchy()) {
        Go_Back();
        // A returned shot stays parked at (0, 0).
        if (!object().active_self()) return;
    }
    // Go_Back leaves beams and strikes active, so one whose target no longer exists gets here and
    // stays where it is.
    if (!target) return;
    // Scaling by dt keeps the speed independent of the frame rate: at dt 0.02 the step is 14.
    Vec3 at = move_towards(object().scene_position(), target->scene_position(), flight_speed * dt);
    object().set_scene_position(at);
}

void bullet::on_trigger_enter(Trigger& /*other*/) { Shot_Push(object().name()); }

void bullet::Go_Back() {
    if (!object().active_self()) return;  // already parked: a second return would pool it twice
    const std::string& name = object().name();
    Shot_Push(name);
    Snow_Push();
    Fire_Push();
}

void bullet::Shot_Push(const std::string& name) {
    // Area shots go back with their tower's volley, beams and strikes with their tower.
    const TowerKind kind = kind_of_shot(name);
    // Count means the name is no kind; such a shot passes this test but skips put_shot.
    if (kind != TowerKind::Count && row_of(kind).behaviour != KindBehaviour::SingleTarget) return;
    if (kind != TowerKind::Count) pools->put_shot(kind, object().ref());
    park_shot(*pools, object());
}

void bullet::Snow_Push() {
    if (object().name() != row_of(TowerKind::Snow).shot) return;
    pools->put_shot(TowerKind::Snow, object().ref());
    park_shot(*pools, object());
}

void bullet::Fire_Push() {
    if (object().name() != row_of(TowerKind::Fire).shot) return;
    pools->put_shot(TowerKind::Fire, object().ref());
    park_shot(*pools, object());
}

}  // namespace nr
