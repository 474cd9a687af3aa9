/*
 * Works out afresh each frame, from the match's state, which object the player should press next,
 * and puts the pulsing marker on it. update() picks the target through open_place(), kind_button()
 * or the start button, and point_at() moves or hides the marker. Only two steps are remembered:
 * built_ once a tower has been seen, and done_ once the guide is over. start() must run first, as
 * it loads done_ from the settings.
 */
#include "content/first_game_guide.hpp"

#include <cmath>

#include "content/selection_mark.hpp"
#include "game/data/saved_keys.hpp"
#include "game/data/stored_reads.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"
#include "platform/settings.hpp"

namespace nr {

namespace {

bool shown(const SceneObject* o) { return o && o->active_in_hierarchy(); }

}  // namespace

void FirstGameGuide::start() { done_ = stored_guide_done(services().settings()); }

SceneObject* FirstGameGuide::open_place() const {
    SceneObject* places = ingame->Current_Tower_Parents.get();
    if (!shown(places)) return nullptr;
    for (int i = 0; i < places->child_count(); ++i) {
        SceneObject* p = places->child(i);
        const Image* img = p->get_component<Image>();
        // Open or bought, and empty: a tower can go there at once.
        if (p->child_count() == 0 && img && img->picture != ingame->Rock_Image && img->picture != ingame->Cancel)
            return p;
    }
    return nullptr;
}

// Buttons are looked up by the tower's name, so the two must match. Null, which hides the marker,
// means the panel is closed or no affordable kind has a visible, usable button.
SceneObject* FirstGameGuide::kind_button() const {
    SceneObject* panel = ingame->Tower_UI.get();
    if (!shown(panel)) return nullptr;
    // The first kind in catalogue order the player can build now.
    for (const Tower_Information& e : ingame->Tower_List) {
        if (e.Price() > ingame->Money) continue;
        SceneObject* b = panel->find(e.Name());
        const Button* button = b ? b->get_component<Button>() : nullptr;
        if (button && button->interactable && b->active_in_hierarchy()) return b;
    }
    return nullptr;
}

// A child under a place counts as a tower. Unlike open_place(), this also looks while the places
// are hidden.
bool FirstGameGuide::any_tower() const {
    const SceneObject* places = ingame->Current_Tower_Parents.get();
    if (!places) return false;
    for (int i = 0; i < places->child_count(); ++i)
        if (places->child(i)->child_count() > 0) return true;
    return false;
}

void FirstGameGuide::update(float dt) {
    if (!ingame || done_) return point_at(nullptr, dt);
    // built_ stays set even if the tower goes away again, so the key is written once and the guide
    // never returns to the places.
    if (!built_ && any_tower()) {
        built_ = true;
        services().settings().set_int(keys::guide_done, 1);
    }
    if (built_) {
        // The first wave started: the guide is over.
        if (ingame->attack) {
            done_ = true;
            return point_at(nullptr, dt);
        }
        SceneObject* start = ingame->Start_Btn.get();
        return point_at(shown(start) ? start : nullptr, dt);
    }
    const SceneObject* chosen = ingame->current_Place.get();
    // A selection counts only if it sits directly under the current places; anything else sends
    // the marker back to an open place.
    const bool place_chosen = chosen && chosen->parent() == ingame->Current_Tower_Parents.get();
    point_at(place_chosen ? kind_button() : open_place(), dt);
}

void FirstGameGuide::point_at(SceneObject* target, float dt) {
    SceneObject* m = marker.get();
    if (!m) return;
    target_ = target ? target->ref() : ObjectRef{};
    if (!target) {
        if (m->active_self()) m->set_active(false);
        return;
    }
    frame_around(*m, *target, margin);
    // A soft pulse of the bars' strength.
    phase_ = std::fmod(phase_ + dt * pulse_rate, 1.0f);
    // The sine is brought to 0 to 1, so alpha runs from 110 to 255: full at phase 0.25, weakest at
    // 0.75. fmod keeps the phase small, so the sine stays accurate in long matches.
    const float strength = 0.5f + 0.5f * std::sin(phase_ * 6.2831853f);
    const auto alpha = static_cast<unsigned char>(110.0f + 145.0f * strength);
    for (int i = 0; i < m->child_count(); ++i)
        if (Image* bar = m->child(i)->get_component<Image>()) bar->color.a = alpha;
}

}  // namespace nr
