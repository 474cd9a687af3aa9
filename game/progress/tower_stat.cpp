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
#include "game/data/saved_keys.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/local_text.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"

namespace nr {

namespace {

// What one upgrade of a kind buys, in catalogue order.
struct Upgrade {
    std::string_view name;
    std::string_view key;
    bool is_float;
    int int_step;
    float float_step;
};

constexpr std::array<Upgrade, 11> upgrades = {{
    {"Wood Tower", "wood_power", false, 20, 0.0f},
    {"Stone Tower", "stone_power", false, 50, 0.0f},
    {"Snow Tower", "snow_time", true, 0, 0.2f},
    {"Water Tower", "water_power", false, 40, 0.0f},
    {"Fire Tower", "fire_power", false, 3, 0.0f},
    {"Laser Tower", "laser_power", false, 10, 0.0f},
    {"Bomb Tower", "bomb_power", false, 1500, 0.0f},
    {"Lightning Tower", "lightning_power", false, 700, 0.0f},
    {"Random Tower", "random_speed", true, 0, 0.5f},
    {"Half Tower", "half_speed", true, 0, 0.3f},
    {"Money Tower", "money_speed", true, 0, 0.2f},
}};


constexpr int max_upgrades = 3;

const Upgrade* upgrade_of(std::string_view name) {
    for (const Upgrade& u : upgrades)
        if (u.name == name) return &u;
    return nullptr;
}

// What one more upgrade of `u` gives, as the panel says it.
void show_next_upgrade(Label* label, const Upgrade& u) {
    if (!u.is_float)
        show_text(label, "stats.next_power", {std::to_string(u.int_step)});
    else if (u.key == keys::snow_time)
        show_text(label, "stats.next_time", {float_text(u.float_step)});
    else
        show_text(label, "stats.next_speed", {float_text(u.float_step)});
}

}  // namespace

void Tower_Stat::start() {
    Stat_Point = scene().settings().get_int(keys::stat_point, 0);
    show_text(Stat_Point_Text, "stats.points", {std::to_string(Stat_Point)});
    // Nothing is selected yet, so there is nothing to upgrade.
    Set_Upgread_Interactable(false);
}

void Tower_Stat::Stat_Save() {
    scene().settings().set_int(keys::stat_point, Stat_Point);
    show_text(Stat_Point_Text, "stats.points", {std::to_string(Stat_Point)});
}

void Tower_Stat::Set_Upgread_Interactable(bool on) {
    SceneObject* o = Upgread_Btn.get();
    if (Button* b = o ? o->get_component<Button>() : nullptr) b->interactable = on;
}

void Tower_Stat::Show_Kind(const Tower_Information& e) {
    SceneObject* tmpl = e.Tower().get();
    const Image* look = tmpl ? tmpl->get_component<Image>() : nullptr;
    if (Tower_Image && look) Tower_Image->color = look->color;
    selected_ = e.Name();
    show_text(Tower_Name_Text, kind_text_key(e.Name(), "name"));
    if (e.Name() == "Snow Tower") {
        const float slow = stored_float_stat(scene().settings(), keys::snow_time) + 1.5f;
        show_text(Tower_Power_Text, "panel.time", {float_text(slow)});
    } else if (e.Name() == "Half Tower") {
        show_text(Tower_Power_Text, "panel.half", {std::to_string(e.Power())});
    } else {
        show_text(Tower_Power_Text, "panel.power", {std::to_string(e.Power())});
    }
    show_text(Tower_Speed_Text, "panel.speed", {float_text(e.Speed())});

    // How far the kind is upgraded, what the next step gives, and whether it can be bought.
    const int used = std::clamp(scene().settings().get_int(keys::upgrade_count(e.Name()), 0), 0, max_upgrades);
    show_text(Upgrades_Used_Text, "stats.used", {std::to_string(used)});
    const Upgrade* u = upgrade_of(e.Name());
    if (used >= max_upgrades || !u)
        show_text(Next_Upgrade_Text, "stats.maxed");
    else
        show_next_upgrade(Next_Upgrade_Text, *u);
    Set_Upgread_Interactable(used < max_upgrades);
}

void Tower_Stat::Refresh_Selected() {
    Ingame_Manager* im = Ingame_Manager::Instance();
    if (!im || selected_.empty()) return;
    for (const Tower_Information& e : im->Tower_List)
        if (e.Name() == selected_) Show_Kind(e);
}

void Tower_Stat::Click_Tower_Stat_Btn() {
    Ingame_Manager* im = Ingame_Manager::Instance();
    SceneObject* pressed = scene().selected_control().get();
    if (!im || !pressed) return;
    for (const Tower_Information& e : im->Tower_List) {
        if (e.Name() != pressed->name()) continue;
        Show_Kind(e);
    }
}

void Tower_Stat::Click_Upgread() {
    Ingame_Manager* im = Ingame_Manager::Instance();
    if (!im || Stat_Point <= 0) return;
    const std::string selected = selected_;
    const Upgrade* kind = upgrade_of(selected);
    // No kind chosen yet: the point is kept.
    if (!kind) return;

    --Stat_Point;
    Stat_Save();

    Settings& s = scene().settings();
    if (kind->is_float)
        s.set_float(kind->key, stored_float_stat(s, kind->key) + kind->float_step);
    else
        s.set_int(kind->key, saturating_add(s.get_int(kind->key, 0), kind->int_step));

    im->Tower_List.clear();
    im->Tower_Setting();

    for (const Tower_Information& e : im->Tower_List) {
        if (e.Name() != selected) continue;
        const std::string counter = keys::upgrade_count(e.Name());
        s.set_int(counter, saturating_add(s.get_int(counter, 0), 1));
        // Shown after the counter moved, so "Upgrades: n of 3" and the button agree with it.
        Show_Kind(e);
    }
}

void Tower_Stat::Reset_Stat() {
    Ingame_Manager* im = Ingame_Manager::Instance();
    Settings& s = scene().settings();
    Stat_Point = 0;
    for (const Upgrade& u : upgrades) {
        if (u.is_float)
            s.set_float(u.key, 0.0f);
        else
            s.set_int(u.key, 0);
    }
    // Wood and stone are always usable and every other stat button exactly when its kind is
    // unlocked, so this counts the unlocked kinds plus two.
    if (SceneObject* parents = Tower_Stat_Parents.get()) {
        for (int i = 0; i < parents->child_count(); ++i) {
            const Button* b = parents->child(i)->get_component<Button>();
            if (!b || !b->interactable) continue;
            ++Stat_Point;
            if (im && i < static_cast<int>(im->Tower_List.size()))
                s.set_int(keys::upgrade_count(im->Tower_List[static_cast<std::size_t>(i)].Name()), 0);
        }
    }
    Stat_Point -= 2;
    Stat_Save();
    if (im) {
        im->Tower_List.clear();
        im->Tower_Setting();
    }
    // The panel shows the values without the upgrades at once, not the old ones.
    Refresh_Selected();
}

}  // namespace nr
