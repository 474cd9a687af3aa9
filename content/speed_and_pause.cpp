/*
 * Holds the chosen speed and the pause flag and pushes both to the labels, the banner and the
 * frame loop. Clicks only change the state; apply does all the output and runs at start, after
 * each click and on every update. An open modal dialog also stops the loop, without touching the
 * pause flag, so closing it restores what the player had chosen.
 */
#include "content/speed_and_pause.hpp"

#include <string_view>

#include "content/need.hpp"
#include "game/data/same_text.hpp"
#include "platform/label.hpp"
#include "platform/local_text.hpp"
#include "platform/runner.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

namespace {

constexpr const char* pause_button_path = "Canvas/Ingame/Top_Bar/Pause_Btn";

}  // namespace

void SpeedAndPause::start() { apply(); }

void SpeedAndPause::Click_Speed() {
    // Wraps from the last speed back to the first.
    index_ = (index_ + 1) % speeds.size();
    apply();
}

void SpeedAndPause::Click_Pause() {
    paused_ = !paused_;
    apply();
}

void SpeedAndPause::update(float /*dt*/) {
    SceneObject* m = match.get();
    // A pause never outlives the match screen: the menus would stand still too.
    if (paused_ && !(m && m->active_in_hierarchy())) paused_ = false;
    // Needed without a click too, since the match screen or a dialog can open or close in between.
    apply();
}

bool SpeedAndPause::held_by_dialog() const {
    for (ObjectRef d : modal_dialogs)
        if (const SceneObject* o = d.get(); o && o->active_in_hierarchy()) return true;
    return false;
}

void SpeedAndPause::apply() {
    SceneObject* m = match.get();
    const bool in_match = m && m->active_in_hierarchy();
    if (speed_text) {
        // "x1", "x2", "x4": every speed is one digit.
        const char want[] = {'x', static_cast<char>('0' + speed())};
        static_assert(speeds.back() < 10);
        // The array has no terminator, so both the comparison and the assignment need its length.
        if (std::string_view(speed_text->text) != std::string_view(want, sizeof want)) speed_text->text.assign(want, sizeof want);
    }
    if (pause_text) {
        const char* want = paused_ ? "\xE2\x96\xB6" : "II";  // ▶ resumes
        if (!same_text(pause_text->text, want)) pause_text->text = want;
    }
    if (SceneObject* b = paused_banner.get(); b && b->active_self() != paused_) b->set_active(paused_);
    if (paused_hint) {
        const char* want = services().input().keyboard_used ? "pause.hint_key" : "pause.hint";
        // The hint's text part is looked for once a frame only until there is one.
        if (hint_label_ != paused_hint || !hint_text_) {
            hint_label_ = paused_hint;
            hint_text_ = paused_hint->object().get_component<LocalText>();
        }
        // Until a LocalText is found there is no key to compare, so the hint is set on each pass.
        if (!hint_text_ || !same_text(hint_text_->key, want)) show_text(paused_hint, want);
    }
    if (runner) {
        // Outside the match the loop goes back to speed 1 and unpaused, while the chosen speed
        // stays stored for the next match.
        runner->set_speed(in_match ? speed() : 1);
        runner->set_paused(in_match && (paused_ || held_by_dialog()));
    }
}

std::optional<Vec2> pause_key_target(const Scene& scene) {
    // A scene without the button yields no target instead of a WiringError.
    const SceneObject* b = find_in(scene, pause_button_path);
    if (!b || !b->active_in_hierarchy()) return std::nullopt;
    const Vec3 p = b->scene_position();
    return Vec2{p.x, p.y};
}

}  // namespace nr
