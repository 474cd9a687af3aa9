/*
 * Equips tower and shot templates with their behaviour components. A tower's catalogue name is
 * resolved to a TowerKind, which picks a dedicated class or the shared ShooterTower, and the
 * template's button is bound to that component's click. For a shot, the kind is found from the
 * object's own name and decides only whether a bullet is added.
 */
#include "game/towers/tower_behaviours.hpp"

#include <stdexcept>
#include <string>

#include "game/data/tower_kinds.hpp"
#include "game/towers/area_tower_kinds.hpp"
#include "game/towers/bullet.hpp"
#include "game/towers/laser_tower.hpp"
#include "game/towers/lightning_tower.hpp"
#include "game/towers/single_target_kinds.hpp"
#include "platform/button.hpp"
#include "platform/scene_object.hpp"

namespace nr {

namespace {

// The click method is a template argument, so the handler needs no captures and holds no pointer
// to the template's own component.
template <class T, void (T::*click)()>
void attach(SceneObject& tmpl) {
    tmpl.add_component<T>();
    Button* b = tmpl.get_component<Button>();
    if (!b) b = &tmpl.add_component<Button>();
    b->on_click([](SceneObject& self) {
        if (T* tower = self.get_component<T>()) (tower->*click)();
    });
}

// The shipped kinds keep their own behaviour class; a kind added by one row gets the shared
// class of its behaviour.
void attach_kind(SceneObject& t, TowerKind kind) {
    switch (kind) {
        case TowerKind::Wood: return attach<Wood_Tower, &Wood_Tower::Wood_Tower_Click>(t);
        case TowerKind::Stone: return attach<Stone_Tower, &Stone_Tower::Stone_Tower_Click>(t);
        case TowerKind::Snow: return attach<Snow_Tower, &Snow_Tower::Snow_Tower_Click>(t);
        case TowerKind::Water: return attach<Water_Tower, &Water_Tower::Water_Tower_Click>(t);
        case TowerKind::Fire: return attach<Fire_Tower, &Fire_Tower::Fire_Tower_Click>(t);
        case TowerKind::Laser: return attach<Laser_Tower, &Laser_Tower::Laser_Tower_Click>(t);
        case TowerKind::Bomb: return attach<Bomb_Tower, &Bomb_Tower::Bomb_Tower_Click>(t);
        case TowerKind::Lightning: return attach<Lightning_Tower, &Lightning_Tower::Lightning_Tower_Click>(t);
        case TowerKind::Random: return attach<Random_Tower, &Random_Tower::Random_Tower_Click>(t);
        case TowerKind::Half: return attach<Half_Tower, &Half_Tower::Half_Tower_Click>(t);
        case TowerKind::Money: return attach<Money_Tower, &Money_Tower::Money_Tower_Click>(t);
        default: break;
    }
    // Reached only by kinds without a case above. The check comes before anything is added, so a
    // throw leaves the template unchanged.
    if (row_of(kind).behaviour != KindBehaviour::SingleTarget)
        throw std::logic_error("tower kind \"" + std::string(row_of(kind).name) +
                               "\": only the single-target behaviour is shared; this one needs a class of its own");
    // One class serves several kinds here, so the kind goes in through the constructor; it later
    // selects the row for shot, pool and cooldown.
    t.add_component<ShooterTower>(kind);
    Button* b = t.get_component<Button>();
    if (!b) b = &t.add_component<Button>();
    b->on_click([](SceneObject& self) {
        if (auto* tower = self.get_component<ShooterTower>()) tower->click();
    });
}

}  // namespace

bool add_tower_behaviour(SceneObject& tower_template, std::string_view name) {
    const TowerKind kind = kind_named(name);
    if (kind == TowerKind::Count) return false;
    attach_kind(tower_template, kind);
    return true;
}

void add_shot_behaviour(SceneObject& shot_template) {
    // Beams and strikes do not fly.
    const TowerKind kind = kind_of_shot(shot_template.name());
    // Count means the name is no kind's shot; it is tested first so that row_of is not asked about
    // it. Such a name still gets a bullet.
    if (kind != TowerKind::Count &&
        (row_of(kind).behaviour == KindBehaviour::Beam || row_of(kind).behaviour == KindBehaviour::Strike))
        return;
    if (!shot_template.get_component<bullet>()) shot_template.add_component<bullet>();
}

}  // namespace nr
