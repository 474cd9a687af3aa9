#include "game/towers/tower_behaviours.hpp"

#include "game/towers/area_tower_kinds.hpp"
#include "game/towers/bullet.hpp"
#include "game/towers/laser_tower.hpp"
#include "game/towers/lightning_tower.hpp"
#include "game/towers/single_target_kinds.hpp"
#include "platform/button.hpp"
#include "platform/scene_object.hpp"

namespace nr {

namespace {

template <class T, void (T::*click)()>
void attach(SceneObject& tmpl) {
    tmpl.add_component<T>();
    Button* b = tmpl.get_component<Button>();
    if (!b) b = &tmpl.add_component<Button>();
    b->on_click([](SceneObject& self) {
        if (T* tower = self.get_component<T>()) (tower->*click)();
    });
}

struct Behaviour {
    std::string_view name;
    void (*attach)(SceneObject&);
};

// Catalogue order.
constexpr Behaviour behaviours[] = {
    {"Wood Tower", attach<Wood_Tower, &Wood_Tower::Wood_Tower_Click>},
    {"Stone Tower", attach<Stone_Tower, &Stone_Tower::Stone_Tower_Click>},
    {"Snow Tower", attach<Snow_Tower, &Snow_Tower::Snow_Tower_Click>},
    {"Water Tower", attach<Water_Tower, &Water_Tower::Water_Tower_Click>},
    {"Fire Tower", attach<Fire_Tower, &Fire_Tower::Fire_Tower_Click>},
    {"Laser Tower", attach<Laser_Tower, &Laser_Tower::Laser_Tower_Click>},
    {"Bomb Tower", attach<Bomb_Tower, &Bomb_Tower::Bomb_Tower_Click>},
    {"Lightning Tower", attach<Lightning_Tower, &Lightning_Tower::Lightning_Tower_Click>},
    {"Random Tower", attach<Random_Tower, &Random_Tower::Random_Tower_Click>},
    {"Half Tower", attach<Half_Tower, &Half_Tower::Half_Tower_Click>},
    {"Money Tower", attach<Money_Tower, &Money_Tower::Money_Tower_Click>},
};

}  // namespace

bool add_tower_behaviour(SceneObject& tower_template, std::string_view name) {
    for (const Behaviour& b : behaviours) {
        if (b.name != name) continue;
        b.attach(tower_template);
        return true;
    }
    return false;
}

void add_shot_behaviour(SceneObject& shot_template) {
    const std::string& n = shot_template.name();
    if (n == "Laser_Shot" || n == "Lightning_Shot") return;
    if (!shot_template.get_component<bullet>()) shot_template.add_component<bullet>();
}

}  // namespace nr
