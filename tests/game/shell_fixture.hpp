#pragma once
// The match scene of match_fixture.hpp plus what unlocking and upgrading need: the eleven tower
// templates in colours of their own, the tower-building buttons with their overlays, the unlock
// offer dialog, the map buttons' overlays, the stat screen with its eleven buttons, and the
// Active_Manager and Tower_Stat components, wired and bound the way the game's scene does it.
#include <array>
#include <string>
#include <vector>

#include "game/data/saved_keys.hpp"
#include "game/match/active_manager.hpp"
#include "game/progress/tower_stat.hpp"
#include "match_fixture.hpp"
#include "platform/debug_log.hpp"
#include "platform/image.hpp"

namespace nr::test {

/// A distinct colour per catalogue index, so a tint tells the kind.
inline Color kind_colour(std::size_t i) {
    return Color{static_cast<std::uint8_t>(20 + 20 * i), static_cast<std::uint8_t>(230 - 15 * i),
                 static_cast<std::uint8_t>(100 + 7 * i), 255};
}

/// The shell scene and handles to what the tests look at.
struct ShellScene : MatchScene {
    std::array<SceneObject*, 11> tower_templates{};
    std::array<SceneObject*, 11> tower_buttons{};  // in the tower-building panel
    std::array<SceneObject*, 11> stat_buttons{};   // under Tower_Stat_Parents
    SceneObject* unrock_tower_ui = nullptr;
    SceneObject* unrock_btn = nullptr;
    Image* unrock_image = nullptr;
    SceneObject* stat_ui = nullptr;
    SceneObject* upgread_btn = nullptr;
    SceneObject* reset_btn = nullptr;
    Image* stat_image = nullptr;
    Label* stat_name = nullptr;
    Label* stat_power = nullptr;
    Label* stat_speed = nullptr;
    Label* stat_point_text = nullptr;

    Active_Manager* am = nullptr;
    Tower_Stat* stat = nullptr;

    explicit ShellScene(std::uint32_t seed = 1) : MatchScene(seed) { build_shell(); }

    /// A saved game on map `map` at `level`, resumed from the main menu.
    void resume_at(int map, int level) {
        settings.set_int(keys::load, 1);
        settings.set_int(keys::gamelevel, map);
        settings.set_int(keys::current_level, level);
        play();
        gm->Load_Game();
    }
    /// Plays the current level's wave to its end, removing every monster as soon as it is sent.
    void finish_wave() {
        im->Click_Start();
        for (int guard = 0; im->attack && guard < 10000; ++guard) {
            frames(1, 0.5f);
            std::vector<ObjectRef> list = im->Monster_List;
            for (ObjectRef r : list) unit(*r.get()).Death();
        }
    }
    /// Whether the button on `o` can be pressed.
    static bool usable(const SceneObject* o) { return o->get_component<Button>()->interactable; }
    /// Map button k.
    SceneObject* map_button(int k) const { return map_parents->child(k); }
    /// Presses the stat button of catalogue index i.
    bool select_kind(std::size_t i) { return press(stat_buttons[i]); }

private:
    SceneObject& plain(SceneObject* parent, const std::string& name) {
        SceneObject& o = scene.create(name, parent);
        o.set_size({100, 100});
        o.add_component<Image>();
        return o;
    }
    SceneObject& pressable(SceneObject* parent, const std::string& name, bool on) {
        SceneObject& o = plain(parent, name);
        o.add_component<Button>().interactable = on;
        return o;
    }
    Label& text(SceneObject* parent, const std::string& name) {
        return scene.create(name, parent).add_component<Label>();
    }

    void build_shell() {
        // Templates, inactive; only their colour matters here.
        SceneObject& templates = scene.create("tower_templates");
        templates.set_active(false);
        for (std::size_t i = 0; i < 11; ++i) {
            SceneObject& t = scene.create(std::string(keys::tower_names[i]), &templates);
            t.add_component<Image>().color = kind_colour(i);
            tower_templates[i] = &t;
            im->tower_templates[i] = &t;
        }

        // Tower-building buttons: kinds 2..10 locked, each with an overlay as child 3.
        for (std::size_t i = 0; i < 11; ++i) {
            SceneObject& b = pressable(tower_ui, std::string(keys::tower_names[i]), i < 2);
            text(&b, "Name");
            text(&b, "Price");
            plain(&b, "Picture");
            plain(&b, "Locked");  // child 3
            tower_buttons[i] = &b;
        }
        // Map buttons: 1..8 closed; every one gets an overlay at child 3.
        for (int k = 0; k < 9; ++k) {
            SceneObject* b = map_button(k);
            b->get_component<Button>()->interactable = k == 0;
            plain(b, "Preview");
            plain(b, "Stars");
            plain(b, "Overlay");  // child 3
        }

        // The unlock offer dialog.
        unrock_tower_ui = &plain(ingame, "UnRock_Tower_UI");
        unrock_image = plain(unrock_tower_ui, "unrock_Tower_Image").get_component<Image>();
        unrock_btn = &pressable(unrock_tower_ui, "UnRock_Btn", true);
        unrock_tower_ui->set_active(false);
        im->UnRock_Tower_UI = unrock_tower_ui;
        im->unrock_Tower_Image = unrock_image;
        Ingame_Manager* m = im;
        unrock_btn->get_component<Button>()->on_click([m] { m->UnRock_Tower(); });

        // The stat screen, open so that its buttons can be pressed.
        stat_ui = &plain(nullptr, "Stat_UI");
        SceneObject& parents = scene.create("Tower_Stat_Parents", stat_ui);
        for (std::size_t i = 0; i < 11; ++i)
            stat_buttons[i] = &pressable(&parents, std::string(keys::tower_names[i]), i < 2);
        stat_image = plain(stat_ui, "Tower_Image").get_component<Image>();
        stat_name = &text(stat_ui, "Tower_Name_Text");
        stat_name->text = "Choose a tower";
        stat_power = &text(stat_ui, "Tower_Power_Text");
        stat_speed = &text(stat_ui, "Tower_Speed_Text");
        stat_point_text = &text(stat_ui, "Stat_Point_Text");
        upgread_btn = &pressable(stat_ui, "Upgread_Btn", true);
        upgread_btn->add_component<Image>();
        upgread_btn->add_component<Image>();
        reset_btn = &pressable(stat_ui, "Reset_Btn", true);

        SceneObject& managers = *scene.find("Managers");
        am = &managers.add_component<Active_Manager>();
        am->Select_Map_Parents = map_parents;
        for (std::size_t k = 0; k < 11; ++k) {
            am->tower_buttons[k] = tower_buttons[k];
            am->stat_buttons[k] = stat_buttons[k];
        }
        am->map_unlocks = im->map_unlocks;
        im->Ac_Manager = am;

        stat = &managers.add_component<Tower_Stat>();
        stat->Tower_Image = stat_image;
        stat->Tower_Name_Text = stat_name;
        stat->Tower_Power_Text = stat_power;
        stat->Tower_Speed_Text = stat_speed;
        stat->Stat_Point_Text = stat_point_text;
        stat->Upgread_Btn = upgread_btn;
        stat->Tower_Stat_Parents = &parents;
        stat->ingame_manager = im;
        im->Tower_Stat = stat;
        Tower_Stat* st = stat;
        for (SceneObject* b : stat_buttons) b->get_component<Button>()->on_click([st] { st->Click_Tower_Stat_Btn(); });
        upgread_btn->get_component<Button>()->on_click([st] { st->Click_Upgread(); });
        reset_btn->get_component<Button>()->on_click([st] { st->Reset_Stat(); });
    }
};

}  // namespace nr::test
