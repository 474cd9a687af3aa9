/*
 * Builds a ring of dots as child objects and lays them out on a circle around a tower. The dots
 * are kept between uses, so a later show merely moves them. show remembers the tower, and update
 * calls hide once the panel or that tower is gone or inactive.
 */
#include "game/match/range_ring.hpp"

#include <cmath>
#include <numbers>

#include "platform/image.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void RangeRing::show(const SceneObject& tower, float radius) {
    SceneObject& ring = object();
    // The dots are made once, the first time a ring is shown.
    while (ring.child_count() < dot_count) {
        SceneObject& dot = ring.create_child("Dot");
        dot.add_component<Image>().color = rim_color;
        dot.set_size({dot_size + 2.0f * rim, dot_size + 2.0f * rim});
        SceneObject& core = dot.create_child("Core");
        core.add_component<Image>().color = dot_color;
        core.set_size({dot_size, dot_size});
    }
    // With 48 dots the step is 360 / 48 = 7.5 degrees: dot 0 lies at (radius, 0), dot 12 at (0,
    // radius).
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(dot_count);
    for (int i = 0; i < dot_count; ++i) {
        float a = step * static_cast<float>(i);
        ring.child(i)->set_local_position({radius * std::cos(a), radius * std::sin(a), 0.0f});
    }
    ring.set_size({2.0f * radius, 2.0f * radius});
    ring.set_scene_position(tower.scene_position());
    tower_ = tower.ref();
    radius_ = radius;
    ring.set_active(true);
}

void RangeRing::hide() {
    tower_ = ObjectRef();
    object().set_active(false);
}

void RangeRing::update(float /*dt*/) {
    SceneObject* p = panel.get();
    SceneObject* t = tower_.get();
    if (!p || !p->active_in_hierarchy() || !t || !t->active_in_hierarchy()) hide();
}

}  // namespace nr
