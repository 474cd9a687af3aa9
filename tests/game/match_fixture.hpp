#pragma once
// The game's own scene, built by content/'s builders as the game builds it, with handles to what
// the tests look at. Map 0 is a test map of its own (see test_map0), built through the same map
// builders; maps 1 and up are the shipped ones.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/assets.hpp"
#include "content/main_scene.hpp"
#include "content/map_file.hpp"
#include "content/need.hpp"
#include "content/trigger_layers.hpp"
#include "game/data/language.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/shell/exit.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/select_map.hpp"
#include "game/units/level_name.hpp"
#include "game/units/monster.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "platform/physics_world.hpp"
#include "platform/slider.hpp"
#include "platform/trigger.hpp"
#include "support/scene_holder.hpp"

namespace nr::test {

/// Counts the contact reports its object gets.
class ContactCount : public ComponentOf<ContactCount> {
public:
    int enters = 0;
    int stays = 0;
    void on_trigger_enter(Trigger&) override { ++enters; }
    void on_trigger_stay(Trigger&) override { ++stays; }
};

/// The test map's road, in child order: "S", a piece, "B", a piece, "B", "H", "B", "BB". Long, so
/// that a level-1 monster walks it for more than a minute, and far from the places, so that no
/// tower reaches a monster on it unless a test puts one there.
inline const std::array<MapPiece, 8> map0_road = {{{"S", -4000, 0, 0, 0},
                                                   {"V", -3000, 0, 100, 100},
                                                   {"B", -2000, 0, 0, 0},
                                                   {"V", -2000, 1000, 100, 100},
                                                   {"B", -2000, 2000, 0, 0},
                                                   {"H", 0, 2000, 100, 100},
                                                   {"B", 2000, 2000, 0, 0},
                                                   {"BB", 2000, 4000, 0, 0}}};
/// Names of the test map's places, in child order (place index = child index): one of each kind.
inline const std::array<const char*, 6> place_names = {"R", "N", "X", "", "R", "N"};

/// Map 0 of the test scene: the shipped map 0's name and unlock, with map0_road and a row of the
/// places of place_names, 150 apart at y = -1500.
inline MapData test_map0(const MapData& shipped) {
    MapData m;
    m.name = shipped.name;
    m.difficulty = shipped.difficulty;
    m.unlock = shipped.unlock;
    m.road.assign(map0_road.begin(), map0_road.end());
    for (std::size_t p = 0; p < place_names.size(); ++p)
        m.places.push_back(MapPlace{place_names[p], static_cast<float>(p) * 150.0f, -1500.0f});
    return m;
}

/// The shipped maps with map 0 replaced by the test map.
inline std::vector<MapData> test_maps() {
    std::vector<MapData> maps = load_maps(std::filesystem::path(NR_ASSETS_DIR) / "maps");
    maps.at(0) = test_map0(maps.at(0));
    return maps;
}

/// The scene and handles to what the tests look at.
struct MatchScene : SceneHolder {
    SceneObject* menu = nullptr;
    SceneObject* select_map_ui = nullptr;
    SceneObject* map_parents = nullptr;
    SceneObject* ingame = nullptr;
    SceneObject* warning = nullptr;
    SceneObject* warning_save_file = nullptr;
    SceneObject* fail_game_ui = nullptr;
    SceneObject* exit_back = nullptr;
    SceneObject* start_btn = nullptr;
    SceneObject* go_menu_btn = nullptr;
    SceneObject* auto_btn = nullptr;
    SceneObject* attact_active_ui = nullptr;
    SceneObject* tower_ui = nullptr;
    SceneObject* unrock_ui = nullptr;
    SceneObject* tower_information_ui = nullptr;
    Label* money_text = nullptr;
    Label* life_text = nullptr;
    Label* level_text = nullptr;
    Label* monster_text = nullptr;
    Label* lan_button = nullptr;
    std::array<Label*, 6> texts{};
    /// Road and place parents in map-number order.
    std::vector<SceneObject*> roads;
    std::vector<SceneObject*> places;
    SceneObject* pool_object = nullptr;
    SceneObject* holder = nullptr;
    SceneObject* monster_template = nullptr;
    std::array<SceneObject*, tower_kind_count> shot_templates{};
    Picture rock, unrock, auto_on, auto_off, money_look, demoney_look;

    Game_Manager* gm = nullptr;
    Ingame_Manager* im = nullptr;
    Object_Pooling* pool = nullptr;
    Exit* exit = nullptr;
    Language* lang = nullptr;
    Select_Map* select = nullptr;

    explicit MatchScene(std::uint32_t seed = 1) : MatchScene(seed, test_maps()) {}
    /// The scene on maps of the test's own.
    MatchScene(std::uint32_t seed, const std::vector<MapData>& maps) : SceneHolder(seed) {
        build_main_scene(scene, Assets{NR_ASSETS_DIR}, maps);
        find_parts();
    }

    /// Stores every kind as unlocked, which opens every map too (a player far into the game).
    /// Call before the first frame.
    void unlock_every_kind() {
        for (const TowerKindRow& k : tower_kinds)
            if (!k.open_from_start) settings.set_int(k.unlock_key, 1);
    }

    /// The first frame (no time passes): creation and preparation steps, pools filled.
    void play() { runner.frame(0.0f); }
    /// The first frame, then a new game on the stored map (the match screen shown, the road read).
    void play_new_game() {
        play();
        gm->Game_Start_Btn();
    }
    /// Runs n frames of dt seconds.
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) runner.frame(dt);
    }
    /// One physics step only: contacts, no walking, no timers.
    void step_physics(int n = 1) {
        for (int i = 0; i < n; ++i) services.physics().step();
    }

    /// Sends one monster through Summon_Monster and turns it into level k at `at` (a wave of one
    /// more monster, so the wave counters stay consistent).
    SceneObject& spawn(int k, Vec3 at) {
        ++im->monster_Count;
        ++im->Current_Monster;
        const std::size_t before = im->Monster_List.size();
        im->Summon_Monster();
        if (im->Monster_List.size() != before + 1) throw std::runtime_error("monster pool is empty");
        SceneObject& m = *im->Monster_List.back().get();
        m.set_name(level_name(k));
        m.get_component<Image>()->picture = im->Monster_Picture(k);
        m.get_component<Monster>()->Monster_Setting();
        m.set_local_position(at);
        return m;
    }
    /// The monster component of a monster object.
    static Monster& unit(SceneObject& m) { return *m.get_component<Monster>(); }
    /// HP of a monster object.
    static float hp(SceneObject& m) { return unit(m).HP->value(); }

    /// A shot object named after its kind, with its trigger, at a scene position.
    SceneObject& shot(std::string_view kind, Vec3 at) {
        SceneObject& s = create(std::string(kind));
        auto& t = s.add_component<CircleTrigger>();
        t.set_layer(trigger_layer::shot);
        t.set_radius(10.0f);
        s.set_local_position(at);
        return s;
    }

    using SceneHolder::press;
    /// Presses a button object the way a pointer does.
    bool press(SceneObject* o) { return SceneHolder::press(*o); }

private:
    void find_parts() {
        MainSceneControllers c = main_scene_controllers(scene);
        gm = &c.game_manager;
        im = &c.ingame_manager;
        exit = gm->Exit_Manager;
        lang = gm->language;
        select = gm->select_map;
        pool = gm->OP_Parents;

        menu = &need(gm->Menu, "Game_Manager::Menu");
        select_map_ui = &need(gm->Select_Map_UI, "Game_Manager::Select_Map_UI");
        map_parents = &need(select->Map_Parents, "Select_Map::Map_Parents");
        ingame = &need(gm->Ingame, "Game_Manager::Ingame");
        warning = &need(gm->Warning, "Game_Manager::Warning");
        warning_save_file = &need(gm->Warning_Save_File, "Game_Manager::Warning_Save_File");
        fail_game_ui = &need(gm->Fail_Game_UI, "Game_Manager::Fail_Game_UI");
        exit_back = &need(exit->Exit_Back, "Exit::Exit_Back");
        start_btn = &need(im->Start_Btn, "Ingame_Manager::Start_Btn");
        go_menu_btn = &need(im->Go_Menu_Btn, "Ingame_Manager::Go_Menu_Btn");
        auto_btn = &need(im->Auto_Btn, "Ingame_Manager::Auto_Btn");
        attact_active_ui = &need(im->Attact_Active_UI, "Ingame_Manager::Attact_Active_UI");
        tower_ui = &need(im->Tower_UI, "Ingame_Manager::Tower_UI");
        unrock_ui = &need(im->UnRock_UI, "Ingame_Manager::UnRock_UI");
        tower_information_ui = &need(im->Tower_Information_UI, "Ingame_Manager::Tower_Information_UI");
        money_text = im->Money_Text;
        life_text = im->Life_Text;
        level_text = im->Current_Level_Text;
        monster_text = im->Current_Monster_Text;
        lan_button = lang->Lan_Button;
        for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = lang->this_Text.at(i);
        for (ObjectRef r : im->Road_Parents_List) roads.push_back(&need(r, "Ingame_Manager::Road_Parents_List"));
        for (ObjectRef r : im->Tower_Place_Parents_List)
            places.push_back(&need(r, "Ingame_Manager::Tower_Place_Parents_List"));
        holder = &need(pool->OP_Parents, "Object_Pooling::OP_Parents");
        pool_object = &pool->object();
        monster_template = &need(pool->Monster, "Object_Pooling::Monster");
        for (std::size_t i = 0; i < tower_kind_count; ++i)
            shot_templates[i] = &need(pool->shot_templates[i], "Object_Pooling::shot_templates");
        rock = im->Rock_Image;
        unrock = im->UnRock_Image;
        auto_on = im->Auto_ON;
        auto_off = im->Auto_OFF;
        money_look = need<Monster>(*monster_template).Money_Image;
        demoney_look = need<Monster>(*monster_template).DeMoney_Image;
    }
};

}  // namespace nr::test
