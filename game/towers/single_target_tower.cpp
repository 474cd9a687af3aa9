#include "game/towers/single_target_tower.hpp"

#include "game/match/ingame_manager.hpp"
#include "game/towers/bullet.hpp"
#include "game/towers/shot_pools.hpp"
#include "platform/scene_object.hpp"
#include "platform/trigger.hpp"

namespace nr {

void Single_Target_Tower::update(float dt) { count -= dt * static_cast<float>(attack_speed); }

bool Single_Target_Tower::Has_Live_Target() const {
    SceneObject* e = enemy.get();
    return e && e->active_in_hierarchy();
}

void Single_Target_Tower::on_trigger_enter(Trigger& other) {
    if (!Has_Live_Target()) enemy = other.object().ref();
}

void Single_Target_Tower::on_trigger_exit(Trigger& other) {
    if (enemy == other.object().ref()) enemy = ObjectRef();
}

void Single_Target_Tower::on_trigger_stay(Trigger& other) {
    if (!Has_Live_Target()) enemy = other.object().ref();
    Ingame_Manager* im = Ingame_Manager::Instance();
    if (!enemy.get() || count > 0.0f || !im || !im->attack) return;
    Fire();
}

float Single_Target_Tower::Cooldown() const {
    if (kind_->speed_index < 0) return kind_->fixed_cooldown;
    Ingame_Manager* im = Ingame_Manager::Instance();
    auto i = static_cast<std::size_t>(kind_->speed_index);
    return im && i < im->Tower_List.size() ? im->Tower_List[i].Speed() : kind_->fixed_cooldown;
}

void Single_Target_Tower::Fire() {
    Object_Pooling* pools = Ingame_Manager::Instance()->OP_Parents;
    if (!pools) return;
    // An empty pool fires nothing; count stays spent, so the next step tries again.
    SceneObject* s = Object_Pooling::take(pools->*(kind_->pool)).get();
    if (!s) return;
    launch_shot(*s, object(), enemy, kind_->shot_name);
    play_sfx(scene(), kind_->shot_sound);
    count = Cooldown();
}

void Single_Target_Tower::Click() {
    if (Ingame_Manager* im = Ingame_Manager::Instance()) im->Click_Tower(object().ref());
}

}  // namespace nr
