#include "content/tower_facts.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "game/data/damage_rate.hpp"
#include "game/data/kind_texts.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/bit_copy.hpp"
#include "platform/local_text.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"
#include "platform/trigger.hpp"

namespace nr {

namespace {

// A rate short enough for its column: 1750, 125K, 2.5M (the money tower with a fortune).
std::string compact(double v) {
    const long long n = std::llround(v);
    if (n < 100'000) return std::to_string(n);
    if (n < 10'000'000) return std::to_string(n / 1000) + "K";
    const long long tenths = n / 100'000;  // millions to one decimal
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "M";
}

}  // namespace

void TowerFacts::on_enable() { show(); }

void TowerFacts::update(float /*dt*/) {
    if (!ingame) return;
    if (!shown_once_ || shown_ != ingame->current_Place || shown_money_ != ingame->Money ||
        shown_version_ != services().texts().version())
        show();
}

void TowerFacts::show() {
    if (!ingame) return;
    shown_once_ = true;
    shown_ = ingame->current_Place;
    shown_money_ = ingame->Money;
    shown_version_ = services().texts().version();
    const SceneObject* tower = shown_.get();
    if (!tower) return;
    for (const Tower_Information& entry : ingame->Tower_List) {
        if (entry.Name() != tower->name()) continue;
        // The range is the tower's own trigger; the beam and strike towers reach the whole road.
        const CircleTrigger* reach = tower->get_component<CircleTrigger>();
        const int range_shown = reach && reach->radius() > 0.0f ? static_cast<int>(std::lround(reach->radius())) : -1;
        const std::optional<float> dps = damage_per_second(entry, ingame->Money, physics_step);
        // The money changes on every kill and, for most kinds, changes none of the lines.
        const Facts facts{shown_, range_shown, dps ? std::optional(bit_copy<std::uint32_t>(*dps)) : std::nullopt, shown_version_};
        if (lines_ && *lines_ == facts && lines_name_ == entry.Name()) return;
        lines_ = facts;
        lines_name_ = entry.Name();
        show_text(about, kind_text_key(entry.Name(), "about"));
        if (range_shown >= 0)
            show_text(range, "panel.range", {std::to_string(range_shown)});
        else
            show_text(range, "panel.range_road");
        if (dps)
            show_text(damage, "panel.dps", {compact(*dps)});
        else
            show_text(damage, "panel.dps_none");
        return;
    }
}

}  // namespace nr
