/*
 * Recolours the icons and prices of the building buttons from the money at hand, and swings a
 * refused price sideways. shake() only stamps a start time on the matching entry; update() turns
 * that stamp into an offset and clears it when the time is up.
 */
#include "content/affordability_look.hpp"

#include <cmath>
#include <numbers>

#include "content/ui_kit.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

namespace {

constexpr Color icon_normal{255, 255, 255, 255};
constexpr Color icon_short{90, 90, 100, 255};

}  // namespace

// A press during a running shake overwrites the stamp, so the swing restarts at full strength.
void AffordabilityLook::shake(const SceneObject* pressed) {
    for (Entry& e : entries)
        if (pressed && e.button.get() == pressed) e.shake_started = services().real_time();
}

void AffordabilityLook::update(float /*dt*/) {
    if (!ingame) return;
    const double now = services().real_time();
    for (Entry& e : entries) {
        const SceneObject* b = e.button.get();
        const Button* button = b ? b->get_component<Button>() : nullptr;
        if (!button) continue;
        const auto& list = ingame->Tower_List;
        // A kind outside the list counts as affordable, which also keeps the index in range.
        const bool short_of_money = e.kind < list.size() && ingame->Money < list[e.kind].Price();
        // A locked kind has its own look; only an open one is told apart by the money.
        const bool dim = button->interactable && short_of_money;
        if (e.icon) {
            const Color want = dim ? icon_short : icon_normal;
            if (!(e.icon->color == want)) e.icon->color = want;
        }
        if (!e.price) continue;
        const Color want = dim ? palette::danger : palette::gold;
        if (!(e.price->color == want)) e.price->color = want;
        // Starting from the rest position each time keeps offsets from adding up.
        Vec3 at = e.price_home;
        if (e.shake_started >= 0.0) {
            const double t = now - e.shake_started;
            if (t < shake_seconds) {
                // A quick side-to-side that dies away.
                const double fade = 1.0 - t / shake_seconds;
                // Nine swings a second: at t = 0.1 fade is 0.75 and the sine about -0.59, giving
                // roughly -5.3 units.
                at.x += shake_reach * static_cast<float>(fade * std::sin(t * 2.0 * std::numbers::pi * 9.0));
            } else {
                e.shake_started = -1.0;
            }
        }
        if (!(e.price->object().local_position() == at)) e.price->object().set_local_position(at);
    }
}

}  // namespace nr
