#include "game/towers/single_target_tower.hpp"

#include "game/match/ingame_manager.hpp"
#include "game/towers/bullet.hpp"
#include "game/towers/shot_pools.hpp"
#include "platform/physics_world.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"
#include "platform/trigger.hpp"

namespace nr {

// Asked every frame and at every stay: inline here, where all its callers are.
inline SceneObject* SingleTargetTower::live_target() const {
    SceneObject* e = enemy.get();
    return e && e->active_in_hierarchy() ? e : nullptr;
}

void SingleTargetTower::awake() {
    if (SceneObject* a = object().find("Aim")) aim_ = a->ref();
}

void SingleTargetTower::update(float dt) {
    count -= dt * static_cast<float>(attack_speed);
    if (!(count > 0.0f)) wake_stays();  // ready to fire: the next stay may
    Turn_To_Target();
}

void SingleTargetTower::Turn_To_Target() {
    SceneObject* e = live_target();
    if (!e) return;
    // The tower's values together, the aim looked up last: fewer values held across the reads.
    const SceneObject& t = object();
    const Vec3 from = t.scene_position();
    const float turn = t.scene_rotation();
    const Vec3 to = e->scene_position();
    if (from.x == to.x && from.y == to.y) return;
    // Degrees counter-clockwise from straight up, where the barrel points at rest, less the
    // tower's own turn; worked out only when something reads it.
    aim_.get()->set_local_rotation_toward({to.x - from.x, to.y - from.y}, turn);
}

void SingleTargetTower::on_trigger_enter(Trigger& other) {
    if (!live_target()) Take_Target(other);
}

void SingleTargetTower::on_trigger_exit(Trigger& other) {
    wake_stays();
    if (enemy.id() == other.object().id()) enemy = ObjectRef();  // handles compare by id
}

void SingleTargetTower::on_trigger_stay(Trigger& other) {
    // Called for every monster in range every step: one look-up of the target, not three.
    SceneObject* e = live_target();
    if (!e) {
        Take_Target(other);
        e = enemy.get();
    }
    if (!e || count > 0.0f || !wave_running()) {
        Sleep_While_Cooling();
        return;
    }
    Fire();
    Sleep_While_Cooling();
}

void SingleTargetTower::Take_Target(Trigger& other) {
    enemy = other.object().ref();
    enemy_layer_ = other.layer();
}

void SingleTargetTower::Sleep_While_Cooling() {
    // With a live target and the cooldown running, a stay does nothing: the target stays live
    // until its trigger leaves the world (counted under enemy_layer_: a monster keeps its layer),
    // and only update(), an exit and take_over() change the rest, and they wake the stays.
    if (count > 0.0f && live_target()) sleep_stays_until_departure(enemy_layer_, services().physics().departures(enemy_layer_));
}

float SingleTargetTower::Cooldown() const {
    const TowerKindRow& row = row_of(kind_);
    if (row.upgrade_stat != UpgradeStat::Speed) return row.speed;
    // The row's speed is only a fallback for a catalogue that is not built yet.
    const std::size_t i = index_of(kind_);
    return i < ingame_manager->Tower_List.size() ? ingame_manager->Tower_List[i].Speed() : row.speed;
}

void SingleTargetTower::Fire() {
    // An empty pool fires nothing; count stays spent, so the next step tries again.
    SceneObject* s = pools().take_shot(kind_).get();
    if (!s) return;
    launch_shot(*s, object(), enemy, row_of(kind_).shot);
    play_sfx(services(), row_of(kind_).shot_sound);
    count = Cooldown();
}

TowerBehaviour::Carry SingleTargetTower::carry() const { return {count, 0.0f, {enemy}}; }

void SingleTargetTower::take_over(const Carry& carry) {
    wake_stays();
    enemy_layer_ = every_layer;  // not known: any departure wakes
    count = carry.count;
    enemy = carry.targets.empty() ? ObjectRef() : carry.targets.front();
}

}  // namespace nr
