/*
 * Keeps a four-bar frame around the selected object. Each update either hides the frame or hands
 * it to frame_around, which lays the bars out again only when the size differs but repositions the
 * frame every time. Bars are found by child index, so make_frame_bars must create them in the
 * order fit_frame_bars reads them.
 */
#include "content/selection_mark.hpp"

#include "game/match/ingame_manager.hpp"
#include "platform/image.hpp"
#include "platform/scene_object.hpp"

namespace nr {

// Lays the bars (top, bottom, left, right) along the edges of a frame of `size`.
void fit_frame_bars(SceneObject& frame, Vec2 size) {
    if (frame.child_count() < 4) return;
    // The top bar's height is the only record of the thickness; the layout below writes the same
    // value back, so repeated fits keep it.
    const float t = frame.child(0)->size().y;
    frame.child(0)->set_local_position({0.0f, size.y / 2 - t / 2, 0.0f});
    frame.child(0)->set_size({size.x, t});
    frame.child(1)->set_local_position({0.0f, -size.y / 2 + t / 2, 0.0f});
    frame.child(1)->set_size({size.x, t});
    frame.child(2)->set_local_position({-size.x / 2 + t / 2, 0.0f, 0.0f});
    // The side bars fit between the top and bottom ones without overlap: height 100 with thickness
    // 4 leaves 92.
    frame.child(2)->set_size({t, size.y - 2 * t});
    frame.child(3)->set_local_position({size.x / 2 - t / 2, 0.0f, 0.0f});
    frame.child(3)->set_size({t, size.y - 2 * t});
}

void make_frame_bars(SceneObject& frame, Vec2 size, float thickness, Color color) {
    frame.set_size(size);
    for (const char* name : {"Top", "Bottom", "Left", "Right"}) {
        SceneObject& bar = frame.create_child(name);
        bar.set_size({thickness, thickness});
        bar.add_component<Image>().color = color;
    }
    fit_frame_bars(frame, size);
}

void SelectionMark::update(float /*dt*/) {
    SceneObject* f = frame.get();
    if (!f) return;
    SceneObject* chosen = ingame ? ingame->current_Place.get() : nullptr;
    if (!chosen || !chosen->active_in_hierarchy()) {
        if (f->active_self()) f->set_active(false);
        return;
    }
    frame_around(*f, *chosen, margin);
}

void frame_around(SceneObject& frame, const SceneObject& target, float margin) {
    const Vec2 size{target.size().x + 2 * margin, target.size().y + 2 * margin};
    if (!(frame.size() == size)) {
        frame.set_size(size);
        fit_frame_bars(frame, size);
    }
    frame.set_scene_position(target.scene_position());
    if (!frame.active_self()) frame.set_active(true);
}

}  // namespace nr
