#pragma once
// The game's scene (match_fixture.hpp) with handles to what unlocking and upgrading use: the tower
// templates, the tower-building buttons, the unlock offer dialog, the map buttons, the stat screen
// with its buttons, and the Active_Manager and Tower_Stat components.
#include <array>
#include <string>
#include <vector>

#include "game/data/saved_keys.hpp"
#include "game/data/tower_kinds.hpp"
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
    std::array<SceneObject*, tower_kind_count> tower_templates{};
    std::array<SceneObject*, tower_kind_count> tower_buttons{};  // in the tower-building panel
    std::array<SceneObject*, tower_kind_count> stat_buttons{};   // under Tower_Stat_Parents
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

    explicit ShellScene(std::uint32_t seed = 1) : MatchScene(seed) { find_shell(); }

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
    void find_shell() {
        am = im->Ac_Manager;
        stat = im->Tower_Stat;
        for (std::size_t i = 0; i < tower_kind_count; ++i) {
            tower_templates[i] = &need(im->tower_templates[i], "Ingame_Manager::tower_templates");
            // Each template in a colour of its own, so that the tint a panel takes tells the kind.
            need<Image>(*tower_templates[i]).color = kind_colour(i);
            tower_buttons[i] = &need(am->tower_buttons[i], "Active_Manager::tower_buttons");
            stat_buttons[i] = &need(am->stat_buttons[i], "Active_Manager::stat_buttons");
        }
        unrock_tower_ui = &need(im->UnRock_Tower_UI, "Ingame_Manager::UnRock_Tower_UI");
        unrock_image = im->unrock_Tower_Image;
        unrock_btn = &need(*unrock_tower_ui, "Panel/UnRock_Btn");
        stat_ui = &need(*menu, "Stat_UI");
        // The stat screen open, as its menu button opens it, so that its buttons can be pressed.
        stat_ui->set_active(true);
        upgread_btn = &need(stat->Upgread_Btn, "Tower_Stat::Upgread_Btn");
        reset_btn = &need(*stat_ui, "Panel/Reset_Btn");
        stat_image = stat->Tower_Image;
        stat_name = stat->Tower_Name_Text;
        stat_power = stat->Tower_Power_Text;
        stat_speed = stat->Tower_Speed_Text;
        stat_point_text = stat->Stat_Point_Text;
    }
};

}  // namespace nr::test
