#include "game/progress/tower_stat.hpp"
#include "game/data/saturating.hpp"
#include "game/data/stored_reads.hpp"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "game/data/number_text.hpp"
#include "game/data/saved_keys.hpp"
#include "game/match/ingame_manager.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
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


void set_text(Label* label, std::string text) {
    if (label) label->text = std::move(text);
}

constexpr int max_upgrades = 3;

}  // namespace

void Tower_Stat::start() {
    Stat_Point = scene().settings().get_int(keys::stat_point, 0);
    show_number(Stat_Point_Text, "Stat Point : ", Stat_Point);
    // Nothing is selected yet, so there is nothing to upgrade.
    Set_Upgread_Interactable(false);
}

void Tower_Stat::Stat_Save() {
    scene().settings().set_int(keys::stat_point, Stat_Point);
    show_number(Stat_Point_Text, "Stat Point : ", Stat_Point);
}

void Tower_Stat::Set_Upgread_Interactable(bool on) {
    SceneObject* o = Upgread_Btn.get();
    if (Button* b = o ? o->get_component<Button>() : nullptr) b->interactable = on;
}

void Tower_Stat::Show_Kind(const Tower_Information& e) {
    SceneObject* tmpl = e.Tower().get();
    const Image* look = tmpl ? tmpl->get_component<Image>() : nullptr;
    if (Tower_Image && look) Tower_Image->color = look->color;
    set_text(Tower_Name_Text, e.Name());
    if (e.Name() == "Snow Tower") {
        const float slow = stored_float_stat(scene().settings(), keys::snow_time) + 1.5f;
        set_text(Tower_Power_Text, "Time : " + float_text(slow) + "s");
    } else if (e.Name() == "Half Tower") {
        set_text(Tower_Power_Text, "Half : " + std::to_string(e.Power()) + "%");
    } else {
        set_text(Tower_Power_Text, "Power : " + std::to_string(e.Power()));
    }
    set_text(Tower_Speed_Text, "Speed : " + float_text(e.Speed()) + "s");
}

void Tower_Stat::Click_Tower_Stat_Btn() {
    Ingame_Manager* im = ingame_manager;
    SceneObject* pressed = scene().selected_control().get();
    if (!im || !pressed) return;
    const Settings& s = scene().settings();
    for (const Tower_Information& e : im->Tower_List) {
        if (e.Name() != pressed->name()) continue;
        Show_Kind(e);
        Set_Upgread_Interactable(s.get_int(keys::upgrade_count(e.Name()), 0) < max_upgrades);
    }
}

void Tower_Stat::Click_Upgread() {
    Ingame_Manager* im = ingame_manager;
    if (!im || Stat_Point <= 0) return;
    const std::string selected = Tower_Name_Text ? Tower_Name_Text->text : std::string();
    const Upgrade* kind = nullptr;
    for (const Upgrade& u : upgrades)
        if (u.name == selected) {
            kind = &u;
            break;
        }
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
        Show_Kind(e);
        const std::string counter = keys::upgrade_count(e.Name());
        const int count = saturating_add(s.get_int(counter, 0), 1);
        s.set_int(counter, count);
        if (count >= max_upgrades) Set_Upgread_Interactable(false);
    }
}

void Tower_Stat::Reset_Stat() {
    Ingame_Manager* im = ingame_manager;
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
}

}  // namespace nr
