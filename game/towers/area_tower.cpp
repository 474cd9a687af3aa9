#include "game/towers/area_tower.hpp"

#include <algorithm>

#include "game/match/ingame_manager.hpp"
#include "game/towers/bullet.hpp"
#include "game/towers/shot_pools.hpp"
#include "platform/scene_object.hpp"
#include "platform/trigger.hpp"

namespace nr {

void Area_Tower::update(float dt) {
    count -= dt * static_cast<float>(attack_speed);
    if (count < kind_->reclaim_below(*this)) Reclaim();
}

void Area_Tower::Reclaim() {
    Ingame_Manager* im = Ingame_Manager::Instance();
    Object_Pooling* pools = im ? im->OP_Parents : nullptr;
    if (!pools) return;
    SceneObject& self = object();
    // Each give_back re-parents the shot, so the first child is always the next one.
    while (SceneObject* s = self.child(0)) pools->give_back(pools->*(kind_->pool), *s);
}

void Area_Tower::on_trigger_enter(Trigger& other) { Enemy_List.push_back(other.object().ref()); }

void Area_Tower::on_trigger_exit(Trigger& other) {
    auto it = std::find(Enemy_List.begin(), Enemy_List.end(), other.object().ref());
    if (it != Enemy_List.end()) Enemy_List.erase(it);
}

void Area_Tower::on_trigger_stay(Trigger& /*other*/) {
    std::erase_if(Enemy_List, [](const ObjectRef& r) {
        SceneObject* m = r.get();
        return !m || !m->active_in_hierarchy();
    });
    Ingame_Manager* im = Ingame_Manager::Instance();
    if (Enemy_List.empty() || count > 0.0f || !im || !im->attack) return;
    Volley();
}

void Area_Tower::Volley() {
    Object_Pooling* pools = Ingame_Manager::Instance()->OP_Parents;
    if (!pools) return;
    // One sound for the whole volley.
    if (!Enemy_List.empty()) play_sfx(scene(), kind_->shot_sound);
    for (const ObjectRef& target : Enemy_List) {
        // An empty queue ends the volley here; count stays spent, so the next step starts over.
        SceneObject* s = Object_Pooling::take(pools->*(kind_->pool)).get();
        if (!s) return;
        launch_shot(*s, object(), target, kind_->shot_name);
    }
    count = kind_->cycle;
}

void Area_Tower::Click() {
    if (Ingame_Manager* im = Ingame_Manager::Instance()) im->Click_Tower(object().ref());
}

}  // namespace nr
