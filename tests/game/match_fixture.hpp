#pragma once
// A minimal match scene built by hand: the three screens and dialogs, the labels and buttons of
// the match screen, nine roads and place parents, the monster and shot templates, the pools and
// the controllers, wired the way the game's scene wires them.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
#include "platform/runner.hpp"
#include "platform/scene.hpp"
#include "platform/slider.hpp"
#include "platform/text_table.hpp"
#include "platform/trigger.hpp"

namespace nr::test {

/// Counts the contact reports its object gets, by the other object's name.
class ContactCount : public ComponentOf<ContactCount> {
public:
    int enters = 0;
    int stays = 0;
    void on_trigger_enter(Trigger&) override { ++enters; }
    void on_trigger_stay(Trigger&) override { ++stays; }
};

/// The road of map 0, in child order: "S", a piece, "B", a piece, "B", "H", "B", "BB". Long, so
/// that a level-1 monster walks it for more than a minute.
/// What the nine shipped maps offer: map k the k-th locked kind, at level 10 (k + 1).
inline std::vector<MapUnlock> shipped_map_unlocks() {
    std::vector<MapUnlock> out;
    for (std::size_t i = 0; i < tower_kind_count; ++i)
        if (!tower_kinds[i].open_from_start)
            out.push_back(MapUnlock{kind_at(i), 10 * static_cast<int>(out.size() + 1)});
    return out;
}

struct RoadChild {
    const char* name;
    Vec3 at;
};
inline const std::array<RoadChild, 8> map0_road = {{{"S", {-4000, 0, 0}},
                                                     {"Piece", {-3000, 0, 0}},
                                                     {"B", {-2000, 0, 0}},
                                                     {"Piece", {-2000, 1000, 0}},
                                                     {"B", {-2000, 2000, 0}},
                                                     {"H", {0, 2000, 0}},
                                                     {"B", {2000, 2000, 0}},
                                                     {"BB", {2000, 4000, 0}}}};
/// Names of the places of every map, in child order (place index = child index).
inline const std::array<const char*, 6> place_names = {"R", "N", "X", "", "R", "N"};

/// The scene and handles to what the tests look at.
struct MatchScene {
    MemorySettings settings;
    Scene scene;
    Runner runner{scene};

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
    std::array<SceneObject*, 9> roads{};
    std::array<SceneObject*, 9> places{};
    SceneObject* pool_object = nullptr;
    SceneObject* holder = nullptr;
    SceneObject* monster_template = nullptr;
    std::array<SceneObject*, 11> shot_templates{};
    Picture rock, unrock, auto_on, auto_off, money_look, demoney_look;

    Game_Manager* gm = nullptr;
    Ingame_Manager* im = nullptr;
    Object_Pooling* pool = nullptr;
    Exit* exit = nullptr;
    Language* lang = nullptr;
    Select_Map* select = nullptr;

    explicit MatchScene(std::uint32_t seed = 1) : scene(settings, seed) {
        // The game's own texts, as the shipped game has them.
        scene.texts() = TextTable::load(NR_ASSETS_DIR "/text", {"en", "ko"});
        build();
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
        for (int i = 0; i < n; ++i) scene.physics().step();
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
        SceneObject& s = scene.create(std::string(kind));
        auto& t = s.add_component<CircleTrigger>();
        t.layer = trigger_layer::shot;
        t.radius = 10.0f;
        s.set_local_position(at);
        return s;
    }

    /// Presses a button object the way a pointer does.
    bool press(SceneObject* o) { return scene.press(*o); }

private:
    Label& label(SceneObject& parent, const char* name, const char* text = "") {
        SceneObject& o = scene.create(name, &parent);
        auto& l = o.add_component<Label>();
        l.text = text;
        return l;
    }
    SceneObject& panel(SceneObject* parent, const char* name) {
        SceneObject& o = scene.create(name, parent);
        o.set_size({100, 100});
        o.add_component<Image>();
        return o;
    }
    SceneObject& button(SceneObject* parent, const char* name) {
        SceneObject& o = panel(parent, name);
        o.add_component<Button>();
        return o;
    }

    void build() {
        Resources& res = scene.resources();
        rock = res.load_picture("Image/Place/Rock");
        unrock = res.load_picture("Image/Place/UnRock");
        auto_on = res.load_picture("Image/UI/Auto_ON");
        auto_off = res.load_picture("Image/UI/Auto_OFF");
        money_look = res.load_picture("Image/Monster/Money");
        demoney_look = res.load_picture("Image/Monster/DeMoney");

        PhysicsWorld& physics = scene.physics();
        physics.set_layers_meet(trigger_layer::monster, trigger_layer::shot, true);
        physics.set_layers_meet(trigger_layer::monster, trigger_layer::road_end, true);

        // Screens and dialogs. They start apart; Exit's Initialize centres them.
        menu = &panel(nullptr, "Menu");
        menu->set_local_position({0, 3000, 0});
        button(menu, "Load_Btn");
        button(menu, "New_Game_Btn");
        SceneObject& lan = button(menu, "Language_Btn");
        lan_button = &label(lan, "Lan_Button");
        exit_back = &panel(menu, "Exit_Back");
        texts[0] = &label(*exit_back, "Text");
        exit_back->set_active(false);
        warning = &panel(menu, "Warning");
        texts[1] = &label(*warning, "Title");
        texts[2] = &label(*warning, "Text");
        button(warning, "OK_Btn");
        warning->set_active(false);
        warning_save_file = &panel(menu, "Warning_Save_File");
        texts[3] = &label(*warning_save_file, "Text");
        warning_save_file->set_active(false);

        select_map_ui = &panel(nullptr, "Select_Map_UI");
        select_map_ui->set_local_position({3000, 0, 0});
        map_parents = &scene.create("Map_Parents", select_map_ui);
        for (int i = 0; i < 9; ++i) {
            std::string n = "Map" + std::to_string(i);
            SceneObject& b = button(map_parents, n.c_str());
            label(b, "Text", n.c_str());
        }
        button(select_map_ui, "Game_Start_Btn");

        ingame = &panel(nullptr, "Ingame");
        ingame->set_local_position({-3000, 0, 0});
        start_btn = &button(ingame, "Start_Btn");
        go_menu_btn = &button(ingame, "Go_Menu_Btn");
        auto_btn = &button(ingame, "Auto_Btn");
        attact_active_ui = &panel(ingame, "Attact_Active_UI");
        attact_active_ui->set_active(false);
        money_text = &label(*ingame, "Money_Text");
        life_text = &label(*ingame, "Life_Text");
        level_text = &label(*ingame, "Current_Level_Text");
        monster_text = &label(*ingame, "Current_Monster_Text");
        monster_text->object().set_active(false);
        tower_ui = &panel(ingame, "Tower_UI");
        unrock_ui = &panel(ingame, "UnRock_UI");
        tower_information_ui = &panel(ingame, "Tower_Information_UI");
        Label& null_place = label(*ingame, "Null_Place_Text");
        texts[5] = &null_place;

        static const char* road_names[9] = {"Easy0_Road",   "Easy1_Road", "Easy2_Road", "Normal0_Road", "Normal1_Road",
                                            "Normal2_Road", "Hard0_Road", "Hard1_Road", "Hard2_Road"};
        static const char* place_parent_names[9] = {"Easy0_Tower",   "Easy1_Tower", "Easy2_Tower",
                                                    "Normal0_Tower", "Normal1_Tower", "Normal2_Tower",
                                                    "Hard0_Tower",   "Hard1_Tower", "Hard2_Tower"};
        for (int i = 0; i < 9; ++i) {
            SceneObject& road = scene.create(road_names[i], ingame);
            roads[static_cast<std::size_t>(i)] = &road;
            if (i == 0) {
                for (const RoadChild& c : map0_road) scene.create(c.name, &road).set_local_position(c.at);
            } else {
                // A second start point after the first; monsters appear at the first only.
                float x = 100.0f * static_cast<float>(i);
                scene.create("S", &road).set_local_position({x, -500, 0});
                scene.create("B", &road).set_local_position({x, 0, 0});
                scene.create("SS", &road).set_local_position({-x, -500, 0});
                scene.create("H", &road).set_local_position({x, 250, 0});
                scene.create("BB", &road).set_local_position({x, 500, 0});
            }
            for (SceneObject* c : road.children()) {
                if (c->name() != "BB") continue;
                auto& t = c->add_component<CircleTrigger>();
                t.layer = trigger_layer::road_end;
                t.radius = 20.0f;
            }
            SceneObject& parent = scene.create(place_parent_names[i], ingame);
            places[static_cast<std::size_t>(i)] = &parent;
            for (std::size_t p = 0; p < place_names.size(); ++p) {
                SceneObject& place = button(&parent, place_names[p]);
                place.set_local_position({static_cast<float>(p) * 150.0f, -1500, 0});
            }
        }

        fail_game_ui = &panel(nullptr, "Fail_Game_UI");
        texts[4] = &label(*fail_game_ui, "Text");
        button(fail_game_ui, "Watch_Btn");
        button(fail_game_ui, "No_Btn");
        fail_game_ui->set_active(false);

        // Templates, kept inactive.
        monster_template = &scene.create("Monster");
        monster_template->add_component<Image>();
        auto& mt = monster_template->add_component<Monster>();
        mt.Money_Image = money_look;
        mt.DeMoney_Image = demoney_look;
        auto& body = monster_template->add_component<CircleTrigger>();
        body.layer = trigger_layer::monster;
        body.radius = 40.0f;
        label(*monster_template, "Name");  // child 0
        scene.create("HP", monster_template).add_component<Slider>();
        monster_template->set_active(false);
        for (std::size_t i = 0; i < shot_templates.size(); ++i) {
            static const char* kinds[11] = {"Wood_Shot",   "Stone_Shot",     "Snow_Shot",   "Water_Shot",
                                            "Fire_Shot",   "Laser_Shot",     "Bomb_Shot",   "Lightning_Shot",
                                            "Random_Shot", "Half_Shot",      "Money_Shot"};
            SceneObject& s = scene.create(kinds[i]);
            auto& t = s.add_component<CircleTrigger>();
            t.layer = trigger_layer::shot;
            t.radius = 10.0f;
            s.set_active(false);
            shot_templates[i] = &s;
        }

        pool_object = &scene.create("Object_Pooling");
        holder = &scene.create("Holder", pool_object);
        pool = &pool_object->add_component<Object_Pooling>();
        pool->Monster = monster_template;
        for (std::size_t i = 0; i < 11; ++i) pool->shot_templates[i] = shot_templates[i];
        pool->OP_Parents = holder;

        // Controllers.
        SceneObject& managers = scene.create("Managers");
        exit = &managers.add_component<Exit>();
        exit->Exit_Back = exit_back;
        exit->Select_Map = select_map_ui;
        exit->Menu = menu;
        exit->Ingame = ingame;

        lang = &managers.add_component<Language>();
        lang->Lan_Button = lan_button;
        lang->this_Text.assign(texts.begin(), texts.end());

        select = &select_map_ui->add_component<Select_Map>();
        select->Map_Parents = map_parents;

        im = &managers.add_component<Ingame_Manager>();
        im->Ingame = ingame;
        im->Menu = menu;
        for (std::size_t i = 0; i < 9; ++i) {
            im->Road_Parents_List.push_back(roads[i]);
            im->Tower_Place_Parents_List.push_back(places[i]);
        }
        im->map_unlocks = shipped_map_unlocks();
        im->Start_Btn = start_btn;
        im->Go_Menu_Btn = go_menu_btn;
        im->Auto_Btn = auto_btn;
        im->Attact_Active_UI = attact_active_ui;
        im->UnRock_UI = unrock_ui;
        im->Tower_UI = tower_ui;
        im->Tower_Information_UI = tower_information_ui;
        im->Auto_Image = auto_btn->get_component<Image>();
        im->Auto_ON = auto_on;
        im->Auto_OFF = auto_off;
        im->Money_Text = money_text;
        im->Life_Text = life_text;
        im->Current_Level_Text = level_text;
        im->Current_Monster_Text = monster_text;
        im->Null_Place_Text = texts[5];
        im->Rock_Image = rock;
        im->UnRock_Image = unrock;
        im->OP_Parents = pool;

        gm = &managers.add_component<Game_Manager>();
        gm->Exit_Manager = exit;
        gm->Select_Map_UI = select_map_ui;
        gm->Menu = menu;
        gm->Ingame = ingame;
        gm->Warning = warning;
        gm->Warning_Save_File = warning_save_file;
        gm->Fail_Game_UI = fail_game_ui;
        gm->ingame_manager = im;
        gm->select_map = select;
        gm->OP_Parents = pool;
        gm->language = lang;
        im->game_manager = gm;
        exit->game_manager = gm;
        mt.ingame_manager = im;

        // The buttons of the menus, as the scene binds them.
        Game_Manager* g = gm;
        Ingame_Manager* m = im;
        Select_Map* sm = select;
        menu->find("Load_Btn")->get_component<Button>()->on_click([g] { g->Load_Game(); });
        menu->find("New_Game_Btn")->get_component<Button>()->on_click([g] { g->New_Game(); });
        lan.get_component<Button>()->on_click([g] { g->Change_Language(); });
        warning->find("OK_Btn")->get_component<Button>()->on_click([g] { g->Warning_OK_Btn(); });
        select_map_ui->find("Game_Start_Btn")->get_component<Button>()->on_click([g] { g->Game_Start_Btn(); });
        for (SceneObject* b : map_parents->children()) b->get_component<Button>()->on_click([sm] { sm->Click_Map(); });
        start_btn->get_component<Button>()->on_click([m] { m->Click_Start(); });
        auto_btn->get_component<Button>()->on_click([m] { m->Click_Auto_Btn(); });
        fail_game_ui->find("No_Btn")->get_component<Button>()->on_click([g] { g->Click_No_Restart(); });
        fail_game_ui->find("Watch_Btn")->get_component<Button>()->on_click([g] { g->Click_Buy_Restart(); });
    }
};

}  // namespace nr::test
