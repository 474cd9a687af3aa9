#include "game/match/active_manager.hpp"

#include "game/data/saved_keys.hpp"
#include "platform/button.hpp"
#include "platform/scene_object.hpp"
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

void Active_Manager::start() { Active_Tower_Map(); }

void Active_Manager::Active_Tower_Map() {
    const Settings& s = settings();
    SceneObject* maps = Select_Map_Parents.get();
    const int map_count = static_cast<int>(map_unlocks.size());
    for (int k = 0; k < map_count; ++k) {
        const TowerKind kind = map_unlocks[static_cast<std::size_t>(k)].kind;
        if (kind == TowerKind::Count) {
            // A map that offers no kind opens the next one as soon as it is open itself.
            const Button* own = child_of(maps, k) ? child_of(maps, k)->get_component<Button>() : nullptr;
            if (own && own->interactable && k + 1 < map_count) enable(child_of(maps, k + 1));
            continue;
        }
        if (s.get_int(row_of(kind).unlock_key, 0) != 1) continue;
        SceneObject* tower_btn = tower_buttons[index_of(kind)].get();
        enable(tower_btn);
        enable(stat_buttons[index_of(kind)].get());
        hide(child_of(tower_btn, 3));
        if (k + 1 < map_count) enable(child_of(maps, k + 1));  // the last map opens none
        hide(child_of(child_of(maps, k), 3));
    }
}

}  // namespace nr
