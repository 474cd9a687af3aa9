#include "game/towers/area_tower.hpp"

#include <algorithm>

#include "game/towers/bullet.hpp"
#include "game/towers/shot_pools.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/physics_world.hpp"
#include "platform/scene_services.hpp"
#include "platform/scene_object.hpp"
#include "platform/trigger.hpp"

namespace nr {

void AreaTower::update(float dt) {
    count -= dt * static_cast<float>(attack_speed);
    if (!(count > 0.0f)) wake_stays();  // ready for a volley: the next stay may fire
    if (count < reclaim_below_(*this)) Reclaim();
}

void AreaTower::Reclaim() {
    Object_Pooling& pools = this->pools();
    SceneObject& self = object();
    // Each give_back re-parents the shot, so the first child is always the next one.
    while (SceneObject* s = self.child(0)) pools.give_back_shot(kind_, *s);
}

void AreaTower::awake() { Enemy_List.reserve(static_cast<std::size_t>(Object_Pooling::monster_copies)); }

void AreaTower::on_trigger_enter(Trigger& other) {
    Enemy_List.push_back(other.object().ref());
    watched_layers_ |= other.layer();
    // The sleep watches the layers known when it began: a new one must wake it too.
    wake_stays();
}

void AreaTower::on_trigger_exit(Trigger& other) {
    auto it = std::find(Enemy_List.begin(), Enemy_List.end(), other.object().ref());
    if (it == Enemy_List.end()) return;
    if (static_cast<std::size_t>(it - Enemy_List.begin()) < sweep_.clean) --sweep_.clean;
    Enemy_List.erase(it);
}

void AreaTower::on_trigger_stay(Trigger& /*other*/) {
    drop_gone();
    if (count > 0.0f) {
        // Until the cycle is over a stay only sweeps the list, and the sweep finds something
        // only after a departure on the watched layers: until then the stays can sleep.
        // update(), an enter and take_over() wake them.
        sleep_stays_until_departure(watched_layers_, sweep_.departed);
        return;
    }
    if (Enemy_List.empty() || !wave_running()) return;
    Volley();
}

void AreaTower::drop_gone() {
    auto gone = [](const ObjectRef& r) {
        SceneObject* m = r.get();
        return !m || !m->active_in_hierarchy();
    };
    // A monster stops being active or existing only by leaving the physics world. While no
    // trigger of the layers the list came from has left since the last sweep, the entries that
    // sweep kept are still good: only the ones added since need a look. This keeps a stay event
    // from costing the whole list (which made a step cost the square of the monsters in range).
    const std::uint64_t departed = services().physics().departures(watched_layers_);
    std::size_t from = 0;
    if (sweep_.valid && sweep_.departed == departed) from = std::min(sweep_.clean, Enemy_List.size());
    Enemy_List.erase(std::remove_if(Enemy_List.begin() + static_cast<std::ptrdiff_t>(from), Enemy_List.end(), gone),
                     Enemy_List.end());
    sweep_.valid = true;
    sweep_.departed = departed;
    sweep_.clean = Enemy_List.size();
}

void AreaTower::Volley() {
    Object_Pooling& pools = this->pools();
    // One sound for the whole volley.
    if (!Enemy_List.empty()) play_sfx(services(), row_of(kind_).shot_sound);
    for (const ObjectRef& target : Enemy_List) {
        // An empty queue ends the volley here; count stays spent, so the next step starts over.
        SceneObject* s = pools.take_shot(kind_).get();
        if (!s) return;
        launch_shot(*s, object(), target, row_of(kind_).shot);
    }
    count = row_of(kind_).speed;
}

TowerBehaviour::Carry AreaTower::carry() const { return {count, 0.0f, Enemy_List}; }

void AreaTower::take_over(const Carry& carry) {
    wake_stays();
    count = carry.count;
    Enemy_List = carry.targets;
    sweep_ = Sweep();
}

}  // namespace nr
