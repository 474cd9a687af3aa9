/*
 * Runs a volley cycle during a wave: a timer places strikes on random road pieces, and the same
 * timer, compared with its starting value, takes them back. Shot_List holds what is out, while
 * shot only passes the strike being placed to Set_Parents. Leaving the wave clears the list and
 * the timer.
 */
#include "game/towers/lightning_tower.hpp"

#include "game/data/tower_kinds.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/random.hpp"
#include "platform/scene_object.hpp"

namespace nr {

namespace {

// The road of the map in play (none before a map is laid out), when it has a piece to strike.
SceneObject* strike_road(const Ingame_Manager* im) {
    SceneObject* road = im->Current_Road_Parents.get();
    return road && road->child_count() > 0 ? road : nullptr;
}

}  // namespace

void Lightning_Tower::update(float dt) {
    if (!wave_running()) {
        if (!Shot_List.empty()) Delete_Shot();
        // A spent timer makes the first frame of the next wave strike at once.
        count = 0.0f;
        return;
    }
    count -= dt * static_cast<float>(attack_speed);
    if (count <= 0.0f) {
        Creat_Lightning();
        float r = random().range(1.0f, 2.5f);
        count = r;
        lightning_Count = r;
    }
    // With a draw of 2.0 the strikes go back once count is 1.5 or less. A volley placed this frame
    // stays, as count still equals lightning_Count.
    if (count <= lightning_Count - 0.5f && !Shot_List.empty()) Delete_Shot();
}

void Lightning_Tower::Creat_Lightning() {
    Object_Pooling& pools = this->pools();
    // Checked before anything is taken, so no strike leaves the pool without a piece to lie on.
    if (!strike_road(ingame_manager)) return;  // nowhere to strike: this volley is skipped
    play_sfx(services(), row_of(TowerKind::Lightning).shot_sound);
    for (int i = 0; i < strikes_per_volley; ++i) {
        SceneObject* strike = Object_Pooling::take(pools.Lightning_Shot_OP).get();
        if (!strike) return;  // the pool ran out: the volley is smaller
        shot = strike->ref();
        strike->set_active(true);
        strike->set_name(std::string(row_of(TowerKind::Lightning).shot));
        Set_Parents();
        Shot_List.push_back(shot);
    }
}

void Lightning_Tower::Set_Parents() {
    SceneObject* strike = shot.get();
    SceneObject* road = strike_road(ingame_manager);
    if (!strike || !road) return;
    SceneObject* piece = road->child(random().range(0, road->child_count()));
    strike->set_parent(piece);
    strike->set_local_position(Vec3{});
}

void Lightning_Tower::Delete_Shot() {
    Object_Pooling& pools = this->pools();
    while (!Shot_List.empty()) {
        SceneObject* strike = Shot_List.back().get();
        Shot_List.pop_back();
        // A strike that no longer exists is already off the list and is not pooled.
        if (!strike) continue;
        pools.Lightning_Shot_OP.push_back(strike->ref());
        strike->set_parent(&pools.object());
        strike->set_active(false);
        strike->set_local_position(Vec3{});
    }
}

void Lightning_Tower::Return_Strikes() { Delete_Shot(); }

}  // namespace nr
