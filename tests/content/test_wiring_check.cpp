// The scene's build ends by checking what every game component needs; one missing piece stops it
// with the piece's name.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/main_scene.hpp"
#include "content/map_file.hpp"
#include "content/need.hpp"
#include "content/wiring_check.hpp"
#include "game/match/active_manager.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/progress/tower_stat.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/sound_manager.hpp"
#include "game/towers/bullet.hpp"
#include "game/towers/tower_behaviour.hpp"
#include "game/units/monster.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/memory_settings.hpp"
#include "support/scene_holder.hpp"

namespace {

using nr::Scene;
using nr::WiringError;

// One read-only value shared by the tests; NR_ASSETS_DIR has to be defined when this file is
// compiled.
const nr::Assets assets{NR_ASSETS_DIR};

// The error check_wiring gives for the scene, or "" when it passes.
std::string wiring_error(const Scene& scene) {
    try {
        nr::check_wiring(scene);
    } catch (const WiringError& e) {
        // The text is copied into the returned string before the exception is destroyed. An
        // exception of another type passes through, and gtest reports it as a failure.
        return e.what();
    }
    return "";
}

TEST(WiringCheck, TheGamesOwnSceneHasEverythingItsComponentsNeed) {
    nr::MemorySettings settings;
    nr::test::SceneHolder scene(settings, 1);
    // ASSERT, because after a failed build the check below would only judge a half-built scene.
    ASSERT_NO_THROW(nr::build_main_scene(scene, assets));
    EXPECT_EQ(wiring_error(scene), "");
}

TEST(WiringCheck, OneMissingPieceIsNamed) {
    struct Row {
        const char* piece;
        // std::function, because some rows capture the `im` helper, and a capturing lambda does
        // not convert to a plain function pointer.
        std::function<void(Scene&)> take_away;
        const char* error;
    };
    // Looks the controller up in the scene it is given, as each row runs on its own scene. The
    // spelled-out reference return type matters: without it the lambda would return by value, and
    // a row would not change the scene's controller.
    auto im = [](Scene& s) -> nr::Ingame_Manager& { return nr::main_scene_controllers(s).ingame_manager; };
    // A row either empties a field, which is reported as Type::field with a zero-based index for a
    // list, or renames an object, which is reported by the path where it was expected.
    const Row rows[] = {
        {"a label of the match controller", [&](Scene& s) { im(s).Money_Text = nullptr; },
         "scene wiring: Ingame_Manager::Money_Text is not wired"},
        {"one map's road", [&](Scene& s) { im(s).Road_Parents_List[2] = nr::ObjectRef(); },
         "scene wiring: Ingame_Manager::Road_Parents_List[2] is not wired"},
        {"the shell controller's map buttons",
         [](Scene& s) { nr::main_scene_controllers(s).game_manager.select_map = nullptr; },
         "scene wiring: Game_Manager::select_map is not wired"},
        {"the stat screen's upgrade button", [&](Scene& s) { im(s).Tower_Stat->Upgread_Btn = nr::ObjectRef(); },
         "scene wiring: Tower_Stat::Upgread_Btn is not wired"},
        {"a shot template of the pools", [&](Scene& s) { im(s).OP_Parents->shot_templates[5] = nr::ObjectRef(); },
         "scene wiring: Object_Pooling::shot_templates[5] is not wired"},
        {"the monster template's match",
         [](Scene& s) { nr::need<nr::Monster>(s, "Templates/Monster").ingame_manager = nullptr; },
         "scene wiring: Monster::ingame_manager is not wired"},
        {"the monster template's health bar", [](Scene& s) { nr::need(s, "Templates/Monster/HP").set_name("Bar"); },
         "scene wiring: missing object Templates/Monster/HP"},
        {"a flying shot's pools", [](Scene& s) { nr::need<nr::bullet>(s, "Templates/Stone_Shot").pools = nullptr; },
         "scene wiring: bullet::pools is not wired"},
        {"a tower template's match",
         [](Scene& s) { nr::need<nr::TowerBehaviour>(s, "Templates/fire_Tower").ingame_manager = nullptr; },
         "scene wiring: TowerBehaviour::ingame_manager is not wired"},
        {"a shooter's aim", [](Scene& s) { nr::need(s, "Templates/wood_Tower/Aim").set_name("Barrel"); },
         "scene wiring: missing object Templates/wood_Tower/Aim"},
        {"a building button's lock cover",
         [&](Scene& s) {
             nr::SceneObject& b = *im(s).Ac_Manager->tower_buttons[4].get();
             // The button itself stays wired and only its child is detached, so the expected
             // message gives the button's path and a child number instead of a field.
             b.child(nr::Active_Manager::locked_cover)->set_parent(nullptr);
         },
         "scene wiring: Canvas/Ingame/Bottom_Bar/Tower_UI/Fire Tower has no lock cover (child 3)"},
        {"the music switch", [](Scene& s) { nr::need<nr::Sound_Manager>(s, "Sound_Manager").Sound_Btn = nr::ObjectRef(); },
         "scene wiring: Sound_Manager::Sound_Btn is not wired"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.piece);
        // Settings and scene are made anew for each row, so a piece taken away in one row is still
        // there in the next. The settings come first because the scene holder is given them and
        // must be destroyed before them.
        nr::MemorySettings settings;
        nr::test::SceneHolder scene(settings, 1);
        nr::build_main_scene(scene, assets);
        // Only after the build, whose own check needs the scene complete; the check is then run
        // again by hand.
        r.take_away(scene);
        // A check that overlooks the piece gives "", which matches no row. EXPECT lets the
        // remaining rows run after a mismatch.
        EXPECT_EQ(wiring_error(scene), r.error);
    }
}

TEST(WiringCheck, TheBuildItselfStopsOnAMissingPiece) {
    // A map list that gives the match no map at all: the build cannot wire a road, and says so.
    nr::MemorySettings settings;
    nr::test::SceneHolder scene(settings, 1);
    try {
        nr::build_main_scene(scene, assets, std::vector<nr::MapData>{});
        // Reached only when nothing was thrown; without it a build that accepts the empty list
        // would pass the test.
        ADD_FAILURE() << "a scene without maps was built";
    } catch (const WiringError& e) {
        // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(e.what(), "scene wiring: Ingame_Manager needs a road, a place parent and an unlock for every map");
    }
}

}  // namespace
