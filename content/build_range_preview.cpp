#include "content/build_range_preview.hpp"

#include "game/data/tower_kinds.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/match/range_ring.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void BuildRangePreview::update(float /*dt*/) {
    if (!ingame || !ring) return;
    const SceneObject* held = pressed_control();
    int kind = -1;
    for (std::size_t i = 0; held && i < buttons.size() && i < tower_kind_count; ++i)
        if (buttons[i].get() == held && tower_kinds[i].range > 0.0f) kind = static_cast<int>(i);
    const SceneObject* place = ingame->current_Place.get();
    // Only an empty place of the map in play is about to get a tower.
    if (!place || place->child_count() > 0 || place->parent() != ingame->Current_Tower_Parents.get()) kind = -1;
    if (kind == shown_) return;
    shown_ = kind;
    if (kind < 0)
        ring->hide();
    else
        ring->show(*place, tower_kinds[static_cast<std::size_t>(kind)].range);
}

}  // namespace nr
