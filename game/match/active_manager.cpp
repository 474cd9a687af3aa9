#include "game/match/active_manager.hpp"

#include "game/data/saved_keys.hpp"
#include "platform/button.hpp"
#include "platform/scene_object.hpp"
#include "platform/settings.hpp"

namespace nr {

namespace {

// The buttons, the map cards and their overlays are checked when the scene is built.
Button& button(SceneObject& o) { return *o.get_component<Button>(); }
void enable(SceneObject& o) { button(o).interactable = true; }
void hide(SceneObject& o) { o.set_active(false); }

}  // namespace

void Active_Manager::start() { Active_Tower_Map(); }

void Active_Manager::Active_Tower_Map() {
    const Settings& s = settings();
    SceneObject& maps = *Select_Map_Parents.get();
    const int map_count = static_cast<int>(map_unlocks.size());
    for (int k = 0; k < map_count; ++k) {
        const TowerKind kind = map_unlocks[static_cast<std::size_t>(k)].kind;
        if (kind == TowerKind::Count) {
            // A map that offers no kind opens the next one as soon as it is open itself.
            if (button(*maps.child(k)).interactable && k + 1 < map_count) enable(*maps.child(k + 1));
            continue;
        }
        if (s.get_int(row_of(kind).unlock_key, 0) != 1) continue;
        SceneObject& tower_btn = *tower_buttons[index_of(kind)].get();
        enable(tower_btn);
        enable(*stat_buttons[index_of(kind)].get());
        hide(*tower_btn.child(locked_cover));
        if (k + 1 < map_count) enable(*maps.child(k + 1));  // the last map opens none
        hide(*maps.child(k)->child(locked_cover));
    }
}

}  // namespace nr
