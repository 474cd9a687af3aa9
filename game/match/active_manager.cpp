#include "game/match/active_manager.hpp"

#include "game/data/saved_keys.hpp"
#include "platform/button.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"

namespace nr {

namespace {

void enable(SceneObject* o) {
    if (!o) return;
    if (auto* b = o->get_component<Button>()) b->interactable = true;
}

void hide(SceneObject* o) {
    if (o) o->set_active(false);
}

SceneObject* child_of(SceneObject* o, int index) { return o ? o->child(index) : nullptr; }

}  // namespace

std::array<ObjectRef, 9> Active_Manager::tower_buttons() const {
    return {Snow_Btn, Water_Btn, Fire_Btn, Laser_Btn, Bomb_Btn, Lightning_Btn, Random_Btn, Half_Btn, Money_Btn};
}

std::array<ObjectRef, 9> Active_Manager::stat_buttons() const {
    return {Snow_Stat_Btn,      Water_Stat_Btn,  Fire_Stat_Btn, Laser_Stat_Btn, Bomb_Stat_Btn,
            Lightning_Stat_Btn, Random_Stat_Btn, Half_Stat_Btn, Money_Stat_Btn};
}

void Active_Manager::start() { Active_Tower_Map(); }

void Active_Manager::Active_Tower_Map() {
    const Settings& s = scene().settings();
    const auto towers = tower_buttons();
    const auto stats = stat_buttons();
    SceneObject* maps = Select_Map_Parents.get();
    for (int k = 0; k < 9; ++k) {
        const auto row = static_cast<std::size_t>(k);
        if (s.get_int(keys::unlock[row], 0) != 1) continue;
        SceneObject* tower_btn = towers[row].get();
        enable(tower_btn);
        enable(stats[row].get());
        hide(child_of(tower_btn, 3));
        if (k < 8) enable(child_of(maps, k + 1));  // the money tower's map is the last one
        hide(child_of(child_of(maps, k), 3));
    }
}

}  // namespace nr
