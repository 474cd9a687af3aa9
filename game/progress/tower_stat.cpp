#include "game/progress/tower_stat.hpp"
#include "game/data/saturating.hpp"
#include "game/data/stored_reads.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "game/data/kind_texts.hpp"
#include "game/data/number_text.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/data/tower_panel_text.hpp"
#include "game/data/saved_keys.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/local_text.hpp"
#include "platform/object_ref.hpp"
#include "platform/scene_object.hpp"
#include "platform/settings.hpp"

namespace nr {

namespace {

// What one more upgrade of `kind` gives, as the panel says it.
void show_next_upgrade(Label* label, const TowerKindRow& kind) {
    switch (kind.upgrade_stat) {
        case UpgradeStat::Power:
            show_text(label, "stats.next_power", {std::to_string(kind.upgrade_int_step)});
            return;
        case UpgradeStat::SlowTime:
            show_text(label, "stats.next_time", {float_text(kind.upgrade_float_step)});
            return;
        case UpgradeStat::Speed:
            show_text(label, "stats.next_speed", {float_text(kind.upgrade_float_step)});
            return;
    }
}

}  // namespace

void Tower_Stat::start() {
    Stat_Point = settings().get_int(keys::stat_point, 0);
    show_text(Stat_Point_Text, "stats.points", {std::to_string(Stat_Point)});
    // Nothing is selected yet, so there is nothing to upgrade.
    set_upgrade_interactable(false);
}

void Tower_Stat::Stat_Save() {
    settings().set_int(keys::stat_point, Stat_Point);
    show_text(Stat_Point_Text, "stats.points", {std::to_string(Stat_Point)});
    Refresh_Upgread();
}

void Tower_Stat::Refresh_Upgread() {
    // Upgrading takes a chosen kind below its cap and a point to spend.
    const TowerKind kind = kind_named(selected_);
    if (kind == TowerKind::Count) return set_upgrade_interactable(false);
    const int used = settings().get_int(keys::upgrade_count(row_of(kind).name), 0);
    // Usable while the kind is below its cap; without a point to spend a press keeps everything as it
    // is, and the button only looks spent.
    set_upgrade_interactable(used < row_of(kind).upgrade_cap);
    show_points_look();
}

void Tower_Stat::show_points_look() {
    // The button and its picture are checked when the scene is built.
    Image& look = *Upgread_Btn.get()->get_component<Image>();
    const float v = Stat_Point > 0 ? 1.0f : 0.55f;
    look.color.r = look.color.g = look.color.b = v;
}

void Tower_Stat::set_upgrade_interactable(bool on) {
    Upgread_Btn.get()->get_component<Button>()->interactable = on;
}

void Tower_Stat::Show_Kind(const Tower_Information& e) {
    Tower_Image->color = e.Tower().get()->get_component<Image>()->color;
    selected_ = e.Name();
    show_text(Tower_Name_Text, kind_text_key(e.Name(), "name"));
    // The stat screen is no match: a money tower shows its catalogue power, not the player's money.
    show_tower_power_line(Tower_Power_Text, e, settings(), e.Power());
    show_tower_speed_line(Tower_Speed_Text, e);

    // How far the kind is upgraded, what the next step gives, and whether it can be bought.
    const TowerKind kind = kind_named(e.Name());
    const int cap = kind == TowerKind::Count ? 0 : row_of(kind).upgrade_cap;
    const int count = settings().get_int(keys::upgrade_count(e.Name()), 0);
    show_text(Upgrades_Used_Text, "stats.used", {std::to_string(std::clamp(count, 0, cap)), std::to_string(cap)});
    if (kind == TowerKind::Count || count >= cap)
        show_text(Next_Upgrade_Text, "stats.maxed");
    else
        show_next_upgrade(Next_Upgrade_Text, row_of(kind));
    Refresh_Upgread();
}

void Tower_Stat::Refresh_Selected() {
    if (selected_.empty()) return;
    for (const Tower_Information& e : ingame_manager->Tower_List)
        if (e.Name() == selected_) Show_Kind(e);
}

void Tower_Stat::Click_Tower_Stat_Btn() {
    Ingame_Manager* im = ingame_manager;
    SceneObject* pressed = selected_control().get();
    if (!pressed) return;
    for (const Tower_Information& e : im->Tower_List)
        if (e.Name() == pressed->name()) Show_Kind(e);
}

void Tower_Stat::Click_Upgread() {
    Ingame_Manager* im = ingame_manager;
    if (Stat_Point <= 0) return;
    // The name label shows the kind in the player's language; the selection is kept by name.
    const std::string selected = selected_;
    const TowerKind selected_kind = kind_named(selected);
    // No kind chosen yet: the point is kept.
    if (selected_kind == TowerKind::Count) return;
    const TowerKindRow& kind = row_of(selected_kind);

    --Stat_Point;
    Stat_Save();

    Settings& s = settings();
    if (kind.upgrade_stat == UpgradeStat::Power)
        s.set_int(kind.upgrade_key, saturating_add(s.get_int(kind.upgrade_key, 0), kind.upgrade_int_step));
    else
        s.set_float(kind.upgrade_key, stored_float_stat(s, kind.upgrade_key) + kind.upgrade_float_step);

    im->Tower_List.clear();
    im->Tower_Setting();

    for (const Tower_Information& e : im->Tower_List) {
        if (e.Name() != selected) continue;
        const std::string counter = keys::upgrade_count(e.Name());
        s.set_int(counter, saturating_add(s.get_int(counter, 0), 1));
        // Shown after the counter moved, so the count, the next step and the button agree with it.
        Show_Kind(e);
    }
    Refresh_Upgread();
}

void Tower_Stat::Reset_Stat() {
    Ingame_Manager* im = ingame_manager;
    Settings& s = settings();
    Stat_Point = 0;
    for (const TowerKindRow& kind : tower_kinds) {
        if (kind.upgrade_stat == UpgradeStat::Power)
            s.set_int(kind.upgrade_key, 0);
        else
            s.set_float(kind.upgrade_key, 0.0f);
    }
    // The kinds open from the start are always usable and every other stat button exactly when
    // its kind is unlocked, so this counts the unlocked kinds plus the open ones.
    const SceneObject& parents = *Tower_Stat_Parents.get();
    for (int i = 0; i < parents.child_count(); ++i) {
        const Button* b = parents.child(i)->get_component<Button>();
        if (!b || !b->interactable) continue;
        ++Stat_Point;
        if (i < static_cast<int>(im->Tower_List.size()))
            s.set_int(keys::upgrade_count(im->Tower_List[static_cast<std::size_t>(i)].Name()), 0);
    }
    Stat_Point -= static_cast<int>(open_kind_count);
    Stat_Save();
    im->Tower_List.clear();
    im->Tower_Setting();
    // The panel shows the values without the upgrades at once, not the old ones.
    Refresh_Selected();
}

}  // namespace nr
