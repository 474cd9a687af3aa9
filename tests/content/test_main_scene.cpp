// The main scene: every object the game and the scenario scripts address, every controller field,
// the nine maps from their files, the templates, start states and the button bindings.
#include "content/trigger_layers.hpp"
#include "content/main_scene.hpp"
#include "platform/text_table.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/autoplay_bot.hpp"
#include "content/map_file.hpp"
#include "content/need.hpp"
#include "content/ui_kit.hpp"
#include "game/data/language.hpp"
#include "game/data/saved_keys.hpp"
#include "game/match/active_manager.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/match/range_ring.hpp"
#include "game/progress/tower_stat.hpp"
#include "game/shell/exit.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/select_map.hpp"
#include "game/units/monster.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "platform/physics_world.hpp"
#include "platform/runner.hpp"
#include "platform/slider.hpp"
#include "platform/trigger.hpp"
#include "support/scene_holder.hpp"

namespace {

using namespace nr;

const std::filesystem::path assets_dir{NR_ASSETS_DIR};
// Each frame advances the game by this fixed step, so a frame count is a length of game time: 120
// frames are two seconds, whatever the speed of the machine.
constexpr float frame_time = 1.0f / 60.0f;

// Googletest makes a new fixture object for each test, so each one starts with empty settings and
// a newly built scene. SetUp builds but runs no frame; a test that needs what the first frame does
// calls frames(1) itself.
class MainScene : public ::testing::Test {
protected:
    void SetUp() override { build_main_scene(scene, Assets{assets_dir}); }

    // The one object whose path ends with `suffix`; fails the test when there is not exactly one.
    SceneObject& one(const std::string& suffix) {
        auto found = scene.find_all_by_suffix(suffix);
        // A function that returns a reference cannot use ASSERT, which returns void. The EXPECT
        // records the suffix and the count, and the throw then ends the test before front() is
        // read from an empty result.
        EXPECT_EQ(found.size(), 1u) << suffix;
        if (found.size() != 1) throw std::runtime_error("no unique " + suffix);
        return *found.front();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runner.frame(frame_time);
    }
    void press(const std::string& suffix) {
        // A failed ASSERT leaves only this helper; the test body goes on after the call. A test
        // that depends on the press therefore checks the state it should have led to.
        ASSERT_TRUE(scene.press(one(suffix))) << suffix;
    }
    bool shown(const std::string& suffix) { return one(suffix).active_in_hierarchy(); }
    Ingame_Manager& im() { return *one("Ingame_Manager").get_component<Ingame_Manager>(); }
    Game_Manager& gm() { return *one("Game_Manager").get_component<Game_Manager>(); }

    // Members are built in the order they are declared: the scene takes the settings, and runner
    // is a reference into the scene. Changing the order would use a member before it exists.
    MemorySettings settings;
    test::SceneHolder scene{settings, 7};
    Runner& runner = scene.runner;
};

// Endings of object paths, spelled exactly as the scene spells them. "Start_Btn" and
// "Game_Start_Btn" can both be unique only because an ending has to match whole path parts, not
// just trailing letters. A bare name such as "Close_Btn" also forbids a second object of that name
// elsewhere in the scene.
const std::vector<std::string> contract_names{
    "Canvas", "Menu", "Load_Btn", "New_Game_Btn", "Language_Btn", "Language_Btn/Lan_Button", "Sound_Btn",
    "Stat_Btn", "Warning", "Warning/Panel/OK_Btn", "Warning/Panel/Cancel_Btn", "Warning_Save_File", "Exit_Back",
    "Select_Map_UI", "Map_Parents", "Map_Parents/Map0", "Map_Parents/Map8", "Game_Start_Btn", "Back_Btn", "Ingame",
    "Start_Btn", "Go_Menu_Btn", "Auto_Btn", "Auto_Btn/Auto_Image", "Money_Text", "Life_Text", "Current_Level_Text",
    "Current_Monster_Text", "Attact_Active_UI", "Fail_Game_UI", "Watch_Btn", "No_Btn", "Tower_UI", "UnRock_UI",
    "place_Price_Text", "Buy_Btn", "Tower_Information_UI", "Tower_Image", "Tower_Name_Text", "Tower_Power_Text",
    "Tower_Speed_Text", "Tower_Sell_Text", "Sell_Btn", "Sell_Tower_UI", "Sell_Tower_Image", "Sell_OK_Btn",
    "Sell_Cancel_Btn", "Null_Place_Text", "UnRock_Tower_UI", "unrock_Tower_Image", "UnRock_Btn", "Stat_UI",
    "Close_Btn", "Tower_Stat_Parents", "Upgread_Btn", "Reset_Btn", "Stat_Point_Text", "Templates", "OP_Parents",
    "Game_Manager", "Ingame_Manager"};

// Adds to the fixed list the names that follow from data: two for each listed map, the map cards,
// and two for each tower kind. A new map file or kind is thus covered without an edit here.
TEST_F(MainScene, EveryContractNameIsExactlyOneObject) {
    std::vector<std::string> names = contract_names;
    for (const std::string& file : read_map_list(assets_dir / "maps")) {
        // The stem is the file name without its extension: Easy0.json gives "Ingame/Easy0_Road"
        // and "Ingame/Easy0_Tower".
        const std::string m = std::filesystem::path(file).stem().string();
        names.push_back("Ingame/" + m + "_Road");
        names.push_back("Ingame/" + m + "_Tower");
    }
    for (int i = 0; i < 9; ++i) names.push_back("Map_Parents/Map" + std::to_string(i));
    // A kind's name appears under both the build panel and the stat panel, so it is unique only
    // together with its parent. Tests that press such a button have to give the parent too.
    for (std::string_view k : keys::tower_names) {
        names.push_back("Tower_UI/" + std::string(k));
        names.push_back("Tower_Stat_Parents/" + std::string(k));
    }
    for (const std::string& n : names) EXPECT_EQ(scene.find_all_by_suffix(n).size(), 1u) << n;
}

// Being non-null is not enough here: a field wired to the wrong object would still be alive. So
// each reference is compared with the name of the object it should hold, or with the object
// itself.
TEST_F(MainScene, ControllerObjectFieldsAreLiveObjects) {
    Ingame_Manager& m = im();
    const std::vector<std::pair<const char*, ObjectRef>> refs{
        {"Ingame", m.Ingame}, {"Menu", m.Menu}, {"Start_Btn", m.Start_Btn}, {"Go_Menu_Btn", m.Go_Menu_Btn},
        {"Auto_Btn", m.Auto_Btn}, {"Attact_Active_UI", m.Attact_Active_UI}, {"UnRock_UI", m.UnRock_UI},
        {"Tower_UI", m.Tower_UI}, {"Tower_Information_UI", m.Tower_Information_UI},
        {"UnRock_Tower_UI", m.UnRock_Tower_UI}, {"Tower_Image_Parents", m.Tower_Image_Parents},
        {"Tower_Image", m.Tower_Image}, {"Sell_Tower_UI", m.Sell_Tower_UI}};
    for (auto& [name, ref] : refs) {
        SceneObject* o = ref.get();
        // Stops before o is used, since going on after a null would crash the run instead of
        // reporting which field is empty.
        ASSERT_NE(o, nullptr) << name;
        EXPECT_EQ(o->name(), name);
    }
    // One template a kind, and a road and place parent a listed map, each under its own name.
    for (std::size_t k = 0; k < tower_kind_count; ++k) {
        SceneObject* o = m.tower_templates[k].get();
        ASSERT_NE(o, nullptr) << k;
        EXPECT_EQ(o->name(), tower_kinds[k].template_name);
    }
    const std::vector<std::string> listed = read_map_list(assets_dir / "maps");
    // Roads, places and the map list share one index, so entry i has to mean the same map in all
    // three. The sizes are asserted first because the loop below indexes both vectors by the
    // list's length.
    ASSERT_EQ(m.Road_Parents_List.size(), listed.size());
    ASSERT_EQ(m.Tower_Place_Parents_List.size(), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const std::string stem = std::filesystem::path(listed[i]).stem().string();
        ASSERT_NE(m.Road_Parents_List[i].get(), nullptr) << stem;
        ASSERT_NE(m.Tower_Place_Parents_List[i].get(), nullptr) << stem;
        EXPECT_EQ(m.Road_Parents_List[i]->name(), stem + "_Road");
        EXPECT_EQ(m.Tower_Place_Parents_List[i]->name(), stem + "_Tower");
    }
    Game_Manager& g = gm();
    for (auto& [name, ref] : std::vector<std::pair<const char*, ObjectRef>>{
             {"Select_Map_UI", g.Select_Map_UI}, {"Menu", g.Menu}, {"Ingame", g.Ingame}, {"Warning", g.Warning},
             {"Warning_Save_File", g.Warning_Save_File}, {"Fail_Game_UI", g.Fail_Game_UI}}) {
        ASSERT_NE(ref.get(), nullptr) << name;
        EXPECT_EQ(ref->name(), name);
    }
    Exit& e = *one("Game_Manager").get_component<Exit>();
    // Here the addresses are compared, which is stricter than the names above: a second object
    // with the right name would not pass.
    EXPECT_EQ(e.Exit_Back.get(), &one("Exit_Back"));
    EXPECT_EQ(e.Select_Map.get(), &one("Select_Map_UI"));
    EXPECT_EQ(e.Menu.get(), &one("Menu"));
    EXPECT_EQ(e.Ingame.get(), &one("Ingame"));
    // The three controllers name the same three screens.
    EXPECT_EQ(g.Menu, m.Menu);
    EXPECT_EQ(g.Ingame, m.Ingame);
    EXPECT_EQ(g.Select_Map_UI, e.Select_Map);
    Select_Map* sm = one("Select_Map_UI").get_component<Select_Map>();
    ASSERT_NE(sm, nullptr);
    EXPECT_EQ(sm->Map_Parents.get(), &one("Map_Parents"));
}

// Covers the pointers to components and pictures, where the test above covers references to
// objects. Two labels wired the wrong way round would both be valid pointers, so each is compared
// with the component found on the object of that name.
TEST_F(MainScene, ControllerComponentAndLabelFieldsPointIntoTheScene) {
    Ingame_Manager& m = im();
    Game_Manager& g = gm();
    // The two controllers point at each other, so both links are checked.
    EXPECT_EQ(m.game_manager, &g);
    EXPECT_EQ(g.ingame_manager, &m);
    EXPECT_EQ(g.Exit_Manager, one("Game_Manager").get_component<Exit>());
    EXPECT_EQ(g.select_map, one("Select_Map_UI").get_component<Select_Map>());
    EXPECT_EQ(g.language, one("Game_Manager").get_component<Language>());
    ASSERT_NE(g.OP_Parents, nullptr);
    EXPECT_EQ(g.OP_Parents, m.OP_Parents);
    EXPECT_EQ(m.Monster, one("Templates/Monster").get_component<Monster>());

    const std::vector<std::pair<const char*, Label*>> labels{
        {"Money_Text", m.Money_Text}, {"Life_Text", m.Life_Text}, {"Current_Level_Text", m.Current_Level_Text},
        {"Tower_Name_Text", m.Tower_Name_Text}, {"Tower_Power_Text", m.Tower_Power_Text},
        {"Tower_Speed_Text", m.Tower_Speed_Text}, {"Tower_Sell_Text", m.Tower_Sell_Text},
        {"Null_Place_Text", m.Null_Place_Text}, {"place_Price_Text", m.place_Price_Text},
        {"Current_Monster_Text", m.Current_Monster_Text}};
    for (auto& [name, label] : labels) EXPECT_EQ(label, one(name).get_component<Label>()) << name;
    const std::vector<std::pair<const char*, Image*>> images{{"unrock_Tower_Image", m.unrock_Tower_Image},
                                                             {"Auto_Image", m.Auto_Image},
                                                             {"Sell_Tower_Image", m.Sell_Tower_Image}};
    for (auto& [name, image] : images) EXPECT_EQ(image, one(name).get_component<Image>()) << name;
    EXPECT_NE(one("Tower_Image").get_component<Image>(), nullptr);
    ASSERT_NE(m.range_ring, nullptr);
    EXPECT_EQ(&m.range_ring->object(), &one("Ingame/Range_Ring"));
    EXPECT_EQ(m.range_ring->panel, m.Tower_Information_UI);

    Resources& res = scene.services.resources();
    // The expected picture is loaded again by its path, so the comparison relies on two loads of
    // one path giving equal Picture values.
    EXPECT_EQ(m.Auto_ON, res.load_picture("Image/UI/Auto_ON"));
    EXPECT_EQ(m.Auto_OFF, res.load_picture("Image/UI/Auto_OFF"));
    EXPECT_EQ(m.Rock_Image, res.load_picture("Image/Place/Rock"));
    EXPECT_EQ(m.UnRock_Image, res.load_picture("Image/Place/UnRock"));
    EXPECT_EQ(m.Cancel, res.load_picture("Image/Place/Cancel"));
    EXPECT_EQ(m.Auto_Image->picture, m.Auto_OFF);
}

// Button arrays, stat buttons and key names all run in the order of the tower kinds, so index k
// must lead to the button named keys::tower_names[k] in both panels.
TEST_F(MainScene, UnlockAndStatControllersKnowTheirButtons) {
    Ingame_Manager& m = im();
    ASSERT_NE(m.Ac_Manager, nullptr);
    Active_Manager& ac = *m.Ac_Manager;
    EXPECT_EQ(ac.Select_Map_Parents.get(), &one("Map_Parents"));
    for (std::size_t k = 0; k < tower_kind_count; ++k) {
        std::string name(keys::tower_names[k]);
        EXPECT_EQ(ac.tower_buttons[k].get(), &one("Tower_UI/" + name));
        EXPECT_EQ(ac.stat_buttons[k].get(), &one("Tower_Stat_Parents/" + name));
    }
    // The shipped maps offer the locked kinds in catalogue order, at 10, 20, ... 90.
    ASSERT_EQ(ac.map_unlocks.size(), keys::unlock.size());
    for (std::size_t k = 0; k < keys::unlock.size(); ++k) {
        // The map's kind is looked up in the catalogue and its unlock key compared with entry k of
        // the key list. Reordering either the maps or the keys alone breaks the match.
        EXPECT_EQ(row_of(ac.map_unlocks[k].kind).unlock_key, keys::unlock[k]);
        // k counts from zero: the first map unlocks at 10 * (0 + 1) = 10 and the ninth at 10 * (8
        // + 1) = 90.
        EXPECT_EQ(ac.map_unlocks[k].level, 10 * static_cast<int>(k + 1));
        // The match controller holds its own list of these unlocks, which has to agree with the
        // unlock controller's at each index.
        EXPECT_EQ(m.map_unlocks[k].kind, ac.map_unlocks[k].kind);
    }

    ASSERT_NE(m.Tower_Stat, nullptr);
    Tower_Stat& ts = *m.Tower_Stat;
    EXPECT_EQ(ts.Tower_Image, one("Stat_Tower_Image").get_component<Image>());
    EXPECT_EQ(ts.Tower_Name_Text, one("Stat_Name_Text").get_component<Label>());
    EXPECT_EQ(ts.Tower_Power_Text, one("Stat_Power_Text").get_component<Label>());
    EXPECT_EQ(ts.Tower_Speed_Text, one("Stat_Speed_Text").get_component<Label>());
    EXPECT_EQ(ts.Stat_Point_Text, one("Stat_Point_Text").get_component<Label>());
    EXPECT_EQ(ts.Upgread_Btn.get(), &one("Upgread_Btn"));
    EXPECT_EQ(ts.Tower_Stat_Parents.get(), &one("Tower_Stat_Parents"));
    EXPECT_TRUE(ts.object().active_self()) << "its points load at start-up";
}

TEST_F(MainScene, AStoredUnlockOpensItsControlsAtStartUp) {
    // Stored after the scene is built but before its first frame, so the test passes only if the
    // stored unlocks are read once frames run, not while building.
    settings.set_int("snow_rock", 1);
    frames(2);
    SceneObject& snow = one("Tower_UI/Snow Tower");
    EXPECT_TRUE(snow.get_component<Button>()->interactable);
    EXPECT_FALSE(snow.child(3)->active_self());
    EXPECT_TRUE(one("Tower_Stat_Parents/Snow Tower").get_component<Button>()->interactable);
    // A neighbour without a stored key has to stay locked, which rules out one unlock opening the
    // whole row.
    EXPECT_FALSE(one("Tower_UI/Water Tower").get_component<Button>()->interactable);
    // Map 0 is won (its overlay gone), map 1 is open, map 2 still locked.
    EXPECT_FALSE(one("Map_Parents/Map0").child(3)->active_self());
    EXPECT_TRUE(one("Map_Parents/Map1").get_component<Button>()->interactable);
    // The locks drawn over stat and map buttons follow as soon as their screen shows.
    press("Stat_Btn");
    frames(1);
    EXPECT_FALSE(shown("Tower_Stat_Parents/Snow Tower/Lock"));
    EXPECT_TRUE(shown("Tower_Stat_Parents/Water Tower/Lock"));
    press("Close_Btn");
    press("New_Game_Btn");
    frames(1);
    EXPECT_FALSE(shown("Map_Parents/Map1/Lock"));
    EXPECT_TRUE(shown("Map_Parents/Map2/Lock"));
}

TEST_F(MainScene, StatButtonsShowTheirKind) {
    frames(1);
    press("Stat_Btn");
    // No frame runs between this press and the checks, so the button's own action has to fill the
    // name and the picture.
    press("Tower_Stat_Parents/Stone Tower");
    EXPECT_EQ(one("Stat_Name_Text").get_component<Label>()->text, "Stone Tower");
    EXPECT_EQ(one("Stat_Tower_Image").get_component<Image>()->picture,
              scene.services.resources().load_picture("Image/Tower/Stone"));
}

// The position in this_Text decides which text a label receives, so the order is part of the
// wiring. Two swapped entries would still be valid labels but would show each other's sentence.
TEST_F(MainScene, LanguageGetsTheSixLabelsInTextOrder) {
    Language& lan = *one("Game_Manager").get_component<Language>();
    EXPECT_EQ(lan.Lan_Button, one("Language_Btn/Lan_Button").get_component<Label>());
    const std::vector<std::string> owners{"Exit_Back/Text", "Warning/Panel/Title", "Warning/Panel/Text",
                                          "Warning_Save_File/Text", "Fail_Game_UI/Panel/Text", "Null_Place_Text"};
    ASSERT_EQ(lan.this_Text.size(), owners.size());
    for (std::size_t i = 0; i < owners.size(); ++i)
        EXPECT_EQ(lan.this_Text[i], one(owners[i]).get_component<Label>()) << "text " << i;

    // After the first frame they show the texts; the third keeps its empty line.
    frames(1);
    EXPECT_EQ(lan.this_Text[1]->text, "Warning");
    // Two line breaks in a row make the empty line. The test looks for them anywhere in the text,
    // so the wording around them may change.
    EXPECT_NE(lan.this_Text[2]->text.find("\n\n"), std::string::npos);
    EXPECT_EQ(lan.this_Text[5]->text, "Please select a place to install.");
}

// First checks that the pool component refers to the templates themselves, then that one frame is
// enough to have the copies in place.
TEST_F(MainScene, PoolsCopyTheTemplates) {
    Object_Pooling& p = *im().OP_Parents;
    EXPECT_EQ(p.object().get_component<Object_Pooling>(), &p);
    ASSERT_NE(p.OP_Parents.get(), nullptr);
    // The copies hang under a child of the pool's object, not under the object itself, so the
    // total further down is counted on that child.
    EXPECT_EQ(p.OP_Parents->parent(), &p.object());
    EXPECT_EQ(p.Monster.get(), &one("Templates/Monster"));
    const std::vector<std::pair<const char*, ObjectRef>> shots{
        {"Wood_Shot", p.Wood_Shot},           {"Stone_Shot", p.Stone_Shot},   {"Snow_Shot", p.Snow_Shot},
        {"Water_Shot", p.Water_Shot},         {"Fire_Shot", p.Fire_Shot},     {"Laser_Shot", p.Laser_Shot},
        {"Bomb_Shot", p.Bomb_Shot},           {"Lightning_Shot", p.Lightning_Shot}, {"Random_Shot", p.Random_Shot},
        {"Half_Shot", p.Half_Shot},           {"Money_Shot", p.Money_Shot}};
    for (auto& [name, ref] : shots) EXPECT_EQ(ref.get(), &one(std::string("Templates/") + name)) << name;

    frames(1);
    EXPECT_EQ(p.Monster_OP.size(), 100u);
    EXPECT_EQ(p.Fire_Shot_OP.size(), 200u);
    EXPECT_EQ(p.Lightning_Shot_OP.size(), 100u);
    // The three sizes above make 100 + 200 + 100 = 400, which leaves 1100 for the other nine shot
    // kinds. Changing the size of one pool changes this total as well.
    EXPECT_EQ(p.OP_Parents->child_count(), 1500);
}

// Reads each map file again and compares it with the objects built from it, so moving a road piece
// or a place in a file needs no change here. The number of maps is fixed, though: a tenth one has
// to be added to the counts.
TEST_F(MainScene, NineMapsFollowTheirFiles) {
    Ingame_Manager& m = im();
    const std::vector<ObjectRef>& roads = m.Road_Parents_List;
    const std::vector<ObjectRef>& places = m.Tower_Place_Parents_List;
    const std::vector<std::string> listed = read_map_list(assets_dir / "maps");
    ASSERT_EQ(roads.size(), 9u);
    Picture rock = scene.services.resources().load_picture("Image/Place/Rock");
    Picture cancel = scene.services.resources().load_picture("Image/Place/Cancel");
    for (std::size_t i = 0; i < 9; ++i) {
        const MapData data = load_map_file(assets_dir / "maps" / listed[i]);
        SCOPED_TRACE(data.name);
        SceneObject& road = *roads[i].get();
        SceneObject& place_parent = *places[i].get();
        // Both parents sit unmoved and unturned in the match screen. With an offset here, the
        // local positions compared below would still equal the file's numbers while the map as a
        // whole was drawn elsewhere.
        for (SceneObject* parent : {&road, &place_parent}) {
            EXPECT_EQ(parent->parent(), m.Ingame.get());
            EXPECT_EQ(parent->local_position(), (Vec3{}));
            EXPECT_EQ(parent->local_rotation(), 0.0f);
        }

        // Points keep their order among themselves; pieces keep theirs and their size.
        using Entry = std::tuple<std::string, Vec2, Vec2>;
        auto is_point = [](const std::string& n) { return n == "S" || n == "SS" || n == "B" || n == "BB"; };
        // Points and pieces are gathered in separate lists because their order is only fixed
        // within each group; the scene may put one group before the other. A point's size is left
        // as an empty Vec2 on both sides, so for points only the name and the position count.
        std::vector<Entry> want_points, got_points, want_pieces, got_pieces;
        for (const MapPiece& piece : data.road) {
            if (is_point(piece.name))
                want_points.emplace_back(piece.name, Vec2{piece.x, piece.y}, Vec2{});
            else
                want_pieces.emplace_back(piece.name, Vec2{piece.x, piece.y}, Vec2{piece.w, piece.h});
        }
        // Equal counts show that nothing was added or dropped. The ASSERT also ends the test here
        // when the two differ.
        ASSERT_EQ(road.child_count(), static_cast<int>(data.road.size()));
        for (SceneObject* c : road.children()) {
            EXPECT_NE(c->get_component<Image>(), nullptr) << c->name();
            if (is_point(c->name()))
                got_points.emplace_back(c->name(), c->local_position().xy(), Vec2{});
            else
                got_pieces.emplace_back(c->name(), c->local_position().xy(), c->size());
        }
        EXPECT_EQ(got_points, want_points);
        EXPECT_EQ(got_pieces, want_pieces);
        ASSERT_FALSE(got_points.empty());
        EXPECT_EQ(std::get<0>(got_points.front()), "S");
        // The last child of the road, pieces included, has to be a BB, and this is the one
        // carrying the trigger on the road_end layer. Appending another child to a road would
        // break this.
        SceneObject* end = road.child(road.child_count() - 1);
        ASSERT_EQ(end->name(), "BB");
        auto* end_trigger = end->get_component<CircleTrigger>();
        ASSERT_NE(end_trigger, nullptr);
        EXPECT_EQ(end_trigger->layer(), trigger_layer::road_end);
        EXPECT_EQ(end_trigger->radius(), 40.0f);

        ASSERT_EQ(place_parent.child_count(), static_cast<int>(data.places.size()));
        for (std::size_t k = 0; k < data.places.size(); ++k) {
            SceneObject& pl = *place_parent.child(static_cast<int>(k));
            EXPECT_EQ(pl.name(), data.places[k].name);
            EXPECT_EQ(pl.local_position().xy(), (Vec2{data.places[k].x, data.places[k].y}));
            EXPECT_EQ(pl.size(), (Vec2{120.0f, 120.0f}));
            EXPECT_EQ(pl.child_count(), 0) << "a place's only child is its tower";
            ASSERT_NE(pl.get_component<Button>(), nullptr);
            // Exactly one action: a second binding would make a single press run twice.
            EXPECT_EQ(pl.get_component<Button>()->action_count(), 1u);
            Picture look = pl.get_component<Image>()->picture;
            const std::string& n = data.places[k].name;
            // Three looks are told apart by the place's name: R and N show the rock, X shows the
            // cancel picture, and the rest need a picture of their own that is neither of these. A
            // place without a picture fails the last branch.
            if (n == "R" || n == "N")
                EXPECT_EQ(look, rock);
            else if (n == "X")
                EXPECT_EQ(look, cancel);
            else
                EXPECT_TRUE(look && look != rock && look != cancel);
        }
    }
}

// Goes through each ordered pair of layers, so the relation is checked in both directions. Shot
// with monster has to meet either way round, while shot with shot and monster with monster must
// not.
TEST_F(MainScene, OnlyMonstersMeetAndTheyMeetWhatHurtsThem) {
    PhysicsWorld& w = scene.services.physics();
    const std::set<LayerBits> hurts{trigger_layer::tower_range, trigger_layer::shot, trigger_layer::road_end, trigger_layer::beam, trigger_layer::strike};
    for (int a = 0; a < max_trigger_layers; ++a)
        for (int b = 0; b < max_trigger_layers; ++b) {
            // A layer is a single bit, so the loop index becomes a layer by shifting: index 3
            // gives 1 << 3 = 8.
            const auto la = static_cast<LayerBits>(1u << a), lb = static_cast<LayerBits>(1u << b);
            bool want = (la == trigger_layer::monster && hurts.count(lb)) || (lb == trigger_layer::monster && hurts.count(la));
            EXPECT_EQ(w.layers_meet(la, lb), want) << a << " " << b;
        }
}

TEST_F(MainScene, TemplatesAreInactiveAndShapedForTheirRules) {
    SceneObject& templates = one("Templates");
    EXPECT_FALSE(templates.active_self());
    // The templates hang under a root object of their own that is switched off, apart from the
    // screens, so opening or closing a screen does not touch them.
    EXPECT_EQ(templates.parent(), nullptr);

    SceneObject& monster = one("Templates/Monster");
    EXPECT_NE(monster.get_component<Monster>(), nullptr);
    EXPECT_NE(monster.get_component<Image>(), nullptr);
    auto* body = monster.get_component<CircleTrigger>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->layer(), trigger_layer::monster);
    // The label is taken by index and the bar by name, so the label has to stay the first child
    // while the bar may move among the children.
    ASSERT_NE(monster.child(0), nullptr);
    EXPECT_NE(monster.child(0)->get_component<Label>(), nullptr);
    ASSERT_NE(monster.find("HP"), nullptr);
    EXPECT_NE(monster.find("HP")->get_component<Slider>(), nullptr);
    EXPECT_GT(monster.find("HP")->local_position().y, 0.0f) << "the bar sits above the monster";
    Monster& mc = *monster.get_component<Monster>();
    EXPECT_EQ(mc.Money_Image, scene.services.resources().load_picture("Image/Monster/Money"));
    EXPECT_EQ(mc.DeMoney_Image, scene.services.resources().load_picture("Image/Monster/DeMoney"));

    // Pairs a shot template with the layer its trigger must be on. Nine kinds use the common shot
    // layer; the lightning and the laser have layers of their own, strike and beam.
    struct ShotCase {
        const char* name;
        LayerBits layer;
    };
    for (const ShotCase& c : std::vector<ShotCase>{{"Wood_Shot", trigger_layer::shot},       {"Stone_Shot", trigger_layer::shot},
                                                   {"Snow_Shot", trigger_layer::shot},       {"Water_Shot", trigger_layer::shot},
                                                   {"Fire_Shot", trigger_layer::shot},       {"Bomb_Shot", trigger_layer::shot},
                                                   {"Random_Shot", trigger_layer::shot},     {"Half_Shot", trigger_layer::shot},
                                                   {"Money_Shot", trigger_layer::shot},      {"Lightning_Shot", trigger_layer::strike},
                                                   {"Laser_Shot", trigger_layer::beam}}) {
        SceneObject& s = one(std::string("Templates/") + c.name);
        // Some shots carry a round trigger and some a box. Either will do here, since only the
        // layer, which both share through Trigger, is compared.
        const Trigger* t = s.get_component<CircleTrigger>();
        if (!t) t = s.get_component<BoxTrigger>();
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->layer(), c.layer) << c.name;
        EXPECT_NE(s.get_component<Image>(), nullptr) << c.name;
    }
    // The beam lies along an "H" piece unturned.
    auto* beam = one("Templates/Laser_Shot").get_component<BoxTrigger>();
    ASSERT_NE(beam, nullptr);
    EXPECT_GT(beam->half_size().x, beam->half_size().y);

    Ingame_Manager& m = im();
    for (const ObjectRef& t : m.tower_templates) {
        SceneObject& tower = *t.get();
        SCOPED_TRACE(tower.name());
        EXPECT_EQ(tower.parent(), &templates);
        // No shot under a template; a single-target kind carries its aim, the pointer it turns.
        const auto kind = kind_at(static_cast<std::size_t>(&t - m.tower_templates.data()));
        const bool aims = row_of(kind).behaviour == KindBehaviour::SingleTarget;
        // The count is exact, so a template that gains an extra child fails even if its aim is
        // right.
        EXPECT_EQ(tower.child_count(), aims ? 1 : 0);
        if (aims) EXPECT_NE(tower.find("Aim/Barrel"), nullptr);
        EXPECT_NE(tower.get_component<Image>(), nullptr);
        EXPECT_NE(tower.get_component<Button>(), nullptr);
        // Laser and Lightning must have no range circle at all, while each of the other kinds
        // needs one with a radius of at least 200. A new kind without a circle has to be added to
        // this condition.
        bool beam_kind = t == m.tower_templates[index_of(TowerKind::Laser)] ||
                         t == m.tower_templates[index_of(TowerKind::Lightning)];
        auto* range = tower.get_component<CircleTrigger>();
        if (beam_kind) {
            EXPECT_EQ(range, nullptr);
        } else {
            ASSERT_NE(range, nullptr);
            EXPECT_EQ(range->layer(), trigger_layer::tower_range);
            EXPECT_GE(range->radius(), 200.0f);
        }
    }
}

// Checks the state right after building, before a frame has run. It asks active_self, the object's
// own flag, so a panel that is hidden merely because its parent is hidden does not pass.
TEST_F(MainScene, ControlsStartAsTheGameExpects) {
    for (const char* hidden : {"Warning", "Warning_Save_File", "Fail_Game_UI", "Exit_Back", "Null_Place_Text",
                               "UnRock_UI", "Tower_Information_UI", "Sell_Tower_UI", "UnRock_Tower_UI", "Stat_UI",
                               "Current_Monster_Text", "Attact_Active_UI"})
        EXPECT_FALSE(one(hidden).active_self()) << hidden;
    EXPECT_TRUE(one("Tower_UI").active_self());

    // Describes one row of kind buttons. The overlay flag says whether the button's child 3 is a
    // lock to be checked in this test, which holds for the build panel but not for the stat panel.
    struct Row {
        const char* parent;
        bool overlay;
    };
    for (const Row& row : {Row{"Tower_UI", true}, Row{"Tower_Stat_Parents", false}}) {
        SceneObject& parent = one(row.parent);
        ASSERT_EQ(parent.child_count(), 11) << row.parent;
        for (int i = 0; i < 11; ++i) {
            SceneObject& b = *parent.child(i);
            SCOPED_TRACE(std::string(row.parent) + "/" + b.name());
            EXPECT_EQ(b.name(), keys::tower_names[static_cast<std::size_t>(i)]);
            ASSERT_NE(b.get_component<Button>(), nullptr);
            // Only indexes 0 and 1 start open. The other nine of the eleven wait for an unlock,
            // which matches the nine maps that each offer one kind.
            EXPECT_EQ(b.get_component<Button>()->interactable, i < 2);
            if (row.overlay) {
                ASSERT_GE(b.child_count(), 4);
                EXPECT_EQ(b.child(3)->active_self(), i >= 2) << "the lock overlay at child 3";
            }
        }
    }
    SceneObject& maps = one("Map_Parents");
    ASSERT_EQ(maps.child_count(), 9);
    for (int i = 0; i < 9; ++i) {
        SceneObject& card = *maps.child(i);
        EXPECT_EQ(card.name(), "Map" + std::to_string(i));
        // Only the first card can be chosen at first. The button and the overlay are separate
        // states: card 0 can be pressed and still shows its overlay.
        EXPECT_EQ(card.get_component<Button>()->interactable, i == 0);
        ASSERT_GE(card.child_count(), 4);
        EXPECT_NE(card.child(0)->get_component<Label>(), nullptr);
        EXPECT_TRUE(card.child(3)->active_self()) << "the overlay stays until the map's tower is unlocked";
    }
    EXPECT_FALSE(one("Upgread_Btn").get_component<Button>()->interactable);
}

// Buttons whose operations come with later work; every other button must do something.
TEST_F(MainScene, EveryButtonIsBoundExceptTheOnesStillToCome) {
    // Buttons are left out by plain name, so an entry here excuses each button of that name
    // wherever it sits. A button that gets its action should leave the set, or losing that action
    // later would go unnoticed.
    const std::set<std::string> later{"Sound_Btn", "Watch_Btn"};
    std::vector<std::string> unbound;
    scene.walk([&](SceneObject& o) {
        if (auto* b = o.get_component<Button>(); b && b->action_count() == 0 && !later.count(o.name()))
            unbound.push_back(o.full_path());
        return true;
    });
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(unbound.empty()) << unbound.front();
}

TEST_F(MainScene, MenuDialogButtonsOpenAndCloseTheirPanels) {
    frames(1);
    press("Stat_Btn");
    EXPECT_TRUE(shown("Stat_UI"));
    press("Stat_UI/Panel/Close_Btn");
    EXPECT_FALSE(shown("Stat_UI"));

    settings.set_int(keys::load, 1);
    // A saved game is set up in both places, the stored key and the controller's field, because a
    // frame has already run. New_Game_Btn then has to ask through the Warning panel instead of
    // going on to the map selection.
    gm().Load = 1;
    press("New_Game_Btn");
    EXPECT_TRUE(shown("Warning"));
    // Written while the warning is open, so a Cancel that reset the store or wrote old values back
    // would be caught by the check at the end.
    settings.set_int(keys::money, 1234);
    press("Cancel_Btn");
    EXPECT_FALSE(shown("Warning"));
    EXPECT_TRUE(shown("Menu"));
    EXPECT_EQ(settings.get_int(keys::money, 0), 1234) << "cancel keeps the saved game";
}

// The back key, the map selection's Back button and the match screen's MENU button all step back
// through the one screen stack: each way leads to the same screens and the same stored map.
TEST_F(MainScene, TheBackKeyAndTheBackButtonsStepBackAlike) {
    enum class Way { Key, Button };
    // Each way gets its own settings and scene, so the second pass starts from the same state as
    // the first. The scene built by the fixture is not used here.
    for (Way way : {Way::Key, Way::Button}) {
        SCOPED_TRACE(way == Way::Key ? "back key" : "buttons");
        MemorySettings store;
        test::SceneHolder sc(store, 7);
        Runner& r = sc.runner;
        build_main_scene(sc, Assets{assets_dir});
        auto find = [&sc](const std::string& suffix) -> SceneObject& {
            auto found = sc.find_all_by_suffix(suffix);
            if (found.size() != 1) throw std::runtime_error("no unique " + suffix);
            return *found.front();
        };
        // Does one step back in the chosen way and then runs one frame. The key is only a flag on
        // the input that needs the frame to be acted on; the button gets the same frame so that
        // both ways are compared at the same moment.
        auto back = [&](const char* button) {
            if (way == Way::Key)
                sc.services.input().back_pressed = true;
            else
                ASSERT_TRUE(sc.press(find(button))) << button;
            r.frame(frame_time);
        };
        r.frame(frame_time);
        // Stands for the map of a saved match. Choosing Map0 overwrites it with 0, as the assert
        // below shows, and stepping back without starting has to bring the 4 back.
        store.set_int(keys::gamelevel, 4);
        ASSERT_TRUE(sc.press(find("New_Game_Btn")));
        ASSERT_TRUE(sc.press(find("Map_Parents/Map0")));
        ASSERT_EQ(store.get_int(keys::gamelevel, -1), 0);
        back("Select_Map_UI/Back_Btn");
        EXPECT_TRUE(find("Menu").active_self());
        EXPECT_FALSE(find("Select_Map_UI").active_self());
        EXPECT_EQ(store.get_int(keys::gamelevel, -1), 4) << "leaving keeps the saved match's map";
        EXPECT_FALSE(find("Exit_Back").active_self()) << "no notice on the way back";

        ASSERT_TRUE(sc.press(find("New_Game_Btn")));
        ASSERT_TRUE(sc.press(find("Game_Start_Btn")));
        ASSERT_TRUE(find("Ingame").active_self());
        back("Go_Menu_Btn");
        EXPECT_TRUE(find("Menu").active_self());
        EXPECT_FALSE(find("Ingame").active_self()) << "back from the match skips the map selection";
        EXPECT_FALSE(find("Select_Map_UI").active_self());
    }
}

// Covers leaving the map selection and then going through with it. After the start only the chosen
// map's road and places may be visible; Hard2 serves as the sample for the maps that have to stay
// hidden.
TEST_F(MainScene, MapSelectionStartsTheChosenMapAndBackReturnsToTheMenu) {
    frames(1);
    press("New_Game_Btn");
    ASSERT_TRUE(shown("Select_Map_UI"));
    press("Back_Btn");
    EXPECT_TRUE(shown("Menu"));
    EXPECT_FALSE(shown("Select_Map_UI"));

    press("New_Game_Btn");
    press("Map_Parents/Map0");
    EXPECT_TRUE(shown("Map_Highlight"));
    press("Game_Start_Btn");
    frames(1);
    EXPECT_TRUE(shown("Ingame"));
    EXPECT_TRUE(shown("Ingame/Easy0_Road"));
    EXPECT_TRUE(shown("Ingame/Easy0_Tower"));
    EXPECT_FALSE(shown("Ingame/Hard2_Road"));
}

TEST_F(MainScene, MenuButtonOfTheMatchLeavesOnlyBetweenWaves) {
    frames(1);
    press("New_Game_Btn");
    press("Game_Start_Btn");
    frames(1);
    press("Start_Btn");
    // Two seconds of game time, long enough for the wave to be running with monsters on the road,
    // which the checks below need.
    frames(120);
    ASSERT_TRUE(im().attack);
    // Hidden during a wave, and pressing it anyway does nothing.
    SceneObject& menu_btn = one("Go_Menu_Btn");
    EXPECT_FALSE(menu_btn.active_in_hierarchy());
    // Runs the button's actions directly, without going through the scene's press, as the button
    // is hidden. That way the action itself has to refuse during a wave, and hiding the button is
    // not the only guard.
    menu_btn.get_component<Button>()->invoke_actions();
    EXPECT_TRUE(shown("Ingame"));
    // Monsters go under the match screen; the dialogs stay drawn over them.
    SceneObject& ingame = one("Ingame");
    EXPECT_FALSE(im().Monster_List.empty());
    EXPECT_EQ(ingame.child(ingame.child_count() - 1)->name(), "Dialogs");

    // Puts the match between two waves by hand instead of playing the wave out. No frame runs
    // before the press, so the controller cannot change either value first.
    im().attack = false;
    menu_btn.set_active(true);
    press("Go_Menu_Btn");
    EXPECT_TRUE(shown("Menu"));
    EXPECT_FALSE(shown("Ingame"));
}

TEST_F(MainScene, AToweredPressShowsItsPictureInThePanels) {
    frames(1);
    press("New_Game_Btn");
    press("Game_Start_Btn");
    frames(1);
    // The first open place of Easy0, then a stone tower on it.
    SceneObject* open = nullptr;
    for (SceneObject* c : one("Ingame/Easy0_Tower").children())
        if (c->name().empty()) {
            open = c;
            break;
        }
    ASSERT_NE(open, nullptr);
    // Pressed through the object found above, since this place has no name that a path ending
    // could give.
    ASSERT_TRUE(scene.press(*open));
    press("Tower_UI/Stone Tower");
    frames(1);
    Picture stone = scene.services.resources().load_picture("Image/Tower/Stone");
    EXPECT_EQ(one("Tower_Image").get_component<Image>()->picture, stone);
    press("Sell_Btn");
    // The sell dialog has an image of its own, so it is checked apart from the one in the
    // information panel.
    EXPECT_EQ(im().Sell_Tower_Image->picture, stone);
    press("Sell_Cancel_Btn");
    EXPECT_FALSE(shown("Sell_Tower_UI"));
}

// A bot that never builds, whatever the project's bot later learns.
class BareBot : public AutoplayBot {
public:
    using AutoplayBot::AutoplayBot;

protected:
    // Replaces only the spending step; the rest of the bot's behaviour is inherited. With no tower
    // built, no monster is killed and the money stays as it was, which makes the first report
    // predictable.
    void spend_money() override {}
};

// Plays a whole match with the bot that never builds, then checks the text it wrote line by line:
// wave lines, defeat lines and a summary.
TEST_F(MainScene, AutoplayReportsWavesAndGivesUpAfterTheRetry) {
    std::ostringstream out;
    BareBot bot(scene, 0, 30, out);
    // The limit is 108000 frames, thirty minutes of game time, so a bot that never finishes fails
    // the test instead of hanging it. The bot acts before each frame, so the frame already runs
    // with what it did.
    for (int f = 0; f < 60 * 60 * 30 && !bot.done(); ++f) {
        bot.before_frame();
        runner.frame(frame_time);
    }
    ASSERT_TRUE(bot.done()) << out.str();
    EXPECT_TRUE(bot.gave_up());
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    // With no tower all 11 monsters get through and each costs one life: 100 - 11 = 89. The 400 is
    // the starting money, untouched.
    EXPECT_EQ(line, "wave 1 sent 11 killed 0 leaked 11 life 89 money 400");
    // Life and money may carry a minus sign; the other numbers may not. The whole line has to
    // match, so an extra word in the report would make the line go uncounted.
    const std::regex wave(R"(wave (\d+) sent (\d+) killed (\d+) leaked (\d+) life (-?\d+) money (-?\d+))");
    // Waves start at one because the first line was already read above.
    int waves = 1, defeats = 0;
    bool summary = false;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_match(line, m, wave)) {
            ++waves;
            // Wave n sends n + 10 monsters: 11 in the first wave, 12 in the second. In the next
            // check killed and leaked together have to account for all of them.
            EXPECT_EQ(std::stoi(m[2]), std::stoi(m[1]) + 10) << line;
            EXPECT_EQ(std::stoi(m[3]) + std::stoi(m[4]), std::stoi(m[2])) << line;
        } else if (line.rfind("defeat wave ", 0) == 0) {
            ++defeats;
        } else if (line.rfind("summary ", 0) == 0) {
            summary = true;
            EXPECT_NE(line.find(" result defeated"), std::string::npos) << line;
        }
    }
    // One defeat, one retry, and a second defeat that ends the run.
    EXPECT_EQ(defeats, 2);
    EXPECT_TRUE(summary);
    EXPECT_EQ(bot.waves_finished(), waves);
    // The default is 1, so a key that was never written would fail as well: the bot's run has to
    // have stored the 0.
    EXPECT_EQ(settings.get_int(keys::load, 1), 0) << "giving up marks the game as gone";
}

// A broken copy of the maps folder: the build stops naming the file, the field and the reason.
class BrokenMaps : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so the tests of this fixture do not share one. A
        // folder left over from an earlier run is removed first, as copy_file fails on a file that
        // already exists.
        dir = std::filesystem::temp_directory_path() /
              ("nr_maps_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "maps");
        // Only the maps are copied. The map tests therefore rely on the map files being checked
        // before something else absent from this folder stops the build with a different error.
        for (auto& f : std::filesystem::directory_iterator(assets_dir / "maps"))
            std::filesystem::copy_file(f.path(), dir / "maps" / f.path().filename());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Builds a new scene from the broken folder and returns the message of the map error, or an
    // empty string when the build went through. An exception of another type is not caught and
    // fails the test.
    std::string build_error() {
        MemorySettings settings;
        test::SceneHolder scene(settings, 1);
        try {
            build_main_scene(scene, Assets{dir});
        } catch (const MapFileError& e) {
            return e.what();
        }
        return "";
    }
    // Parses the map, lets the caller change it and writes it back over the same file. Both
    // streams are temporaries that close at the end of their statement, so reading is over before
    // writing starts and the text is complete when the build reads it.
    void edit(const std::string& map, const std::function<void(nlohmann::json&)>& change) {
        std::filesystem::path file = dir / "maps" / (map + ".json");
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
        change(doc);
        std::ofstream(file) << doc.dump(2);
    }
    std::filesystem::path dir;
};

TEST_F(BrokenMaps, ABadFieldNamesFileFieldAndReason) {
    // A word where a number belongs: the field is there but has the wrong type. Indexes in the
    // message count from zero, so road[2] is the third entry.
    edit("Normal1", [](nlohmann::json& d) { d["road"][2]["x"] = "far"; });
    std::string what = build_error();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the file and the field. The reason after them is left free.
    EXPECT_EQ(what.rfind("Normal1.json: road[2].x: ", 0), 0u) << what;
    EXPECT_GT(what.size(), std::string("Normal1.json: road[2].x: ").size()) << "a reason follows";
}

TEST_F(BrokenMaps, AMissingFileStopsTheBuild) {
    // The list of maps still names the file, so the build goes looking for it. With no field to
    // blame, the message has "file" in its place.
    std::filesystem::remove(dir / "maps" / "Hard2.json");
    std::string what = build_error();
    EXPECT_EQ(what.rfind("Hard2.json: file: ", 0), 0u) << what;
}

// A text table that lacks a key a label or a component needs stops the start, naming the key:
// one language lacking it, both lacking one the game writes while playing, both lacking a label's.
TEST_F(BrokenMaps, ATextMissingFromTheTablesStopsTheBuild) {
    // One case: the languages to take the key out of, the key, and a piece of the message that
    // must then appear.
    struct Case {
        std::vector<const char*> files;
        const char* key;
        const char* says;
    };
    for (const Case& c : {Case{{"ko"}, "menu.load", "ko.json: no text for \"menu.load\""},
                          Case{{"en", "ko"}, "panel.speed", "en: \"panel.speed\""},
                          Case{{"en", "ko"}, "menu.tagline", "no text for \"menu.tagline\""}}) {
        // Each case starts from a full set of texts, so the key removed by the case before is
        // back. The old folder has to go first, because copying onto existing files is an error.
        std::filesystem::remove_all(dir / "text");
        std::filesystem::copy(assets_dir / "text", dir / "text");
        for (const char* f : c.files) {
            const std::filesystem::path file = dir / "text" / (std::string(f) + ".json");
            nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
            // The key is one flat name that contains a dot, not a path into nested objects, so
            // erasing it takes out a single entry.
            doc.erase(c.key);
            std::ofstream(file) << doc.dump(2);
        }
        MemorySettings settings;
        test::SceneHolder scene(settings, 1);
        try {
            build_main_scene(scene, Assets{dir});
            // Reached only when the build did not throw. Without this line a build that accepted
            // the missing text would pass.
            ADD_FAILURE() << "the build must stop without " << c.key;
        } catch (const TextTableError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST_F(BrokenMaps, APlaceWithoutAPositionStopsTheBuild) {
    // Here the field is absent, where the road test gives it a wrong type. Both have to be
    // reported under the field's own name.
    edit("Easy0", [](nlohmann::json& d) { d["places"][0].erase("y"); });
    std::string what = build_error();
    EXPECT_EQ(what.rfind("Easy0.json: places[0].y: ", 0), 0u) << what;
}

// Two games in one process (tests, the wave forecast): each scene has its own controllers, and
// what happens in one never reaches the other.
TEST(TwoMainScenes, PlayInOneProcessWithoutSharingState) {
    // A complete game with its own settings, scene and runner. The order of the members matters as
    // in the fixture above: settings first, then the scene that takes them, then the reference
    // into the scene.
    struct Game {
        MemorySettings settings;
        test::SceneHolder scene{settings, 3};
        Runner& runner = scene.runner;
        Game() { build_main_scene(scene, Assets{assets_dir}); }
        SceneObject& one(const std::string& suffix) {
            auto found = scene.find_all_by_suffix(suffix);
            if (found.size() != 1) throw std::runtime_error("no unique " + suffix);
            return *found.front();
        }
        void press(const std::string& suffix) { ASSERT_TRUE(scene.press(one(suffix))) << suffix; }
        void frames(int n) {
            for (int i = 0; i < n; ++i) runner.frame(frame_time);
        }
    };
    // Both games stay alive for the whole test, and both get the same seed, so a difference
    // between them comes from what is pressed in each.
    Game a, b;
    Ingame_Manager& ima = main_scene_controllers(a.scene).ingame_manager;
    Ingame_Manager& imb = main_scene_controllers(b.scene).ingame_manager;
    ASSERT_NE(&ima, &imb);
    a.frames(1);
    b.frames(1);
    for (Game* g : {&a, &b}) {
        g->press("New_Game_Btn");
        g->press("Game_Start_Btn");
    }
    // Only a builds a tower and starts a wave.
    a.press("Easy0_Tower/#2");
    a.press("Tower_UI/Wood Tower");
    a.press("Start_Btn");
    a.frames(90);
    // Runs while a's wave is still going, so anything the two shared, such as a monster list or
    // the attack flag, would show up in b.
    b.frames(90);

    EXPECT_TRUE(ima.attack);
    EXPECT_FALSE(imb.attack);
    EXPECT_FALSE(ima.Monster_List.empty());
    EXPECT_TRUE(imb.Monster_List.empty());
    EXPECT_LT(ima.Money, 400) << "the tower was paid in a";
    EXPECT_EQ(imb.Money, 400);
    // The default of -1 tells a stored 400 apart from a key that was never written.
    EXPECT_EQ(b.settings.get_int("money", -1), 400);
    EXPECT_EQ(b.one("Easy0_Tower/#2").child_count(), 0);
    EXPECT_EQ(a.one("Easy0_Tower/#2").child_count(), 1);
    // Each tower, monster and shot works for the match of its own scene.
    for (ObjectRef r : ima.Monster_List) EXPECT_EQ(&r.get()->scene(), &a.scene.scene);
    EXPECT_EQ(b.one("Current_Monster_Text").active_in_hierarchy(), false);

    // The back key in b leaves its match screen; a's wave keeps it on the match screen.
    a.scene.services.input().back_pressed = true;
    b.scene.services.input().back_pressed = true;
    a.frames(1);
    b.frames(1);
    EXPECT_TRUE(a.one("Ingame").active_self());
    EXPECT_FALSE(b.one("Ingame").active_self());
    EXPECT_TRUE(b.one("Menu").active_self());
}

// Goes through the start-up checks one by one and compares the full text of each error, so a
// change of wording has to be made here too. ADD_FAILURE marks the cases where no error came.
TEST(Wiring, AMissingPartIsAStartUpErrorThatNamesItsPath) {
    MemorySettings settings;
    test::SceneHolder scene(settings, 1);
    build_main_scene(scene, Assets{assets_dir});
    // The controllers are found by their objects; a scene without them is named as such.
    EXPECT_NO_THROW(main_scene_controllers(scene));
    test::SceneHolder empty(settings, 1);
    try {
        main_scene_controllers(empty);
        ADD_FAILURE() << "no error for a scene without controllers";
    } catch (const WiringError& e) {
        EXPECT_STREQ(e.what(), "scene wiring: missing object Game_Manager");
    }
    // Adds the object that the first error asked for, but without its component. The lookup now
    // gets one step further and has to complain about the component instead.
    SceneObject& lonely = empty.create("Game_Manager");
    try {
        main_scene_controllers(empty);
        ADD_FAILURE() << "no error for an object without its controller";
    } catch (const WiringError& e) {
        EXPECT_STREQ(e.what(), "scene wiring: Game_Manager has no nr::Game_Manager");
    }
    try {
        // The message joins the path of the starting object with the path asked for, so it shows
        // where in the scene the part was expected.
        need(lonely, "Panel/OK_Btn");
        ADD_FAILURE() << "no error for a missing child";
    } catch (const WiringError& e) {
        EXPECT_STREQ(e.what(), "scene wiring: missing object Game_Manager/Panel/OK_Btn");
    }
    // The builders' own helpers check too: a button that is not one, a field left empty.
    try {
        button_of(lonely);
        ADD_FAILURE() << "no error for an object without a button";
    } catch (const WiringError& e) {
        EXPECT_STREQ(e.what(), "scene wiring: Game_Manager has no nr::Button");
    }
    try {
        // An empty reference has no object to take a name from, so the caller passes the field's
        // name, which the message repeats.
        need(ObjectRef(), "Ingame_Manager::Tower_Image");
        ADD_FAILURE() << "no error for a field not wired";
    } catch (const WiringError& e) {
        EXPECT_STREQ(e.what(), "scene wiring: Ingame_Manager::Tower_Image is not wired");
    }
}

}  // namespace
