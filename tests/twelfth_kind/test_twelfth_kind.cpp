// The game with a twelfth kind, added by one row of the kind table (compiled in for this test
// only): it is built on a place through the real building panel, fires, and both kind panels
// lay it out on the canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include <string>

#include "content/main_scene.hpp"
#include "extended_game_assets.hpp"
#include "game/data/saved_keys.hpp"
#include "game/data/tower_kinds.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/towers/single_target_tower.hpp"
#include "platform/button.hpp"
#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "support/scene_holder.hpp"

namespace {

using namespace nr;

static_assert(tower_kind_count == 12, "this program is built with the twelfth kind");

class TwelfthKind : public ::testing::Test {
protected:
    void SetUp() override {
        // The shipped maps, and the shipped texts plus the twelfth kind's: a kind's row and its texts.
        dir = std::filesystem::temp_directory_path() / ("nr_twelfth_kind_" + std::to_string(::getpid()));
        test::write_extended_game_assets(dir);
        build_main_scene(scene, Assets{dir});
        frames(2);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    SceneObject& one(const std::string& suffix) {
        auto found = scene.find_all_by_suffix(suffix);
        if (found.size() != 1) throw std::runtime_error("no unique " + suffix);
        return *found.front();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runner.frame(1.0f / 60.0f);
    }
    bool press(SceneObject& o) {
        const bool pressed = scene.press(o);
        frames(1);
        return pressed;
    }
    bool press(const std::string& suffix) { return press(one(suffix)); }
    std::string text(const std::string& suffix) { return one(suffix).get_component<Label>()->text; }
    Ingame_Manager& im() { return *one("Ingame_Manager").get_component<Ingame_Manager>(); }

    // The scene positions of every button of a kind panel, checked to lie inside `half_width`.
    void expect_laid_out(const std::string& panel, float half_width) {
        SceneObject& p = one(panel);
        ASSERT_EQ(p.child_count(), static_cast<int>(tower_kind_count));
        for (int i = 0; i < p.child_count(); ++i) {
            const SceneObject& b = *p.child(i);
            SCOPED_TRACE(b.name());
            EXPECT_EQ(b.name(), tower_kinds[static_cast<std::size_t>(i)].name);
            EXPECT_LE(std::abs(b.local_position().x) + b.size().x / 2.0f, half_width);
            // Six to a row: the twelfth kind starts no third row.
            EXPECT_FLOAT_EQ(b.local_position().y, p.child(i < 6 ? 0 : 6)->local_position().y);
            for (int j = 0; j < i; ++j) {
                const SceneObject& o = *p.child(j);
                const bool apart = std::abs(o.local_position().x - b.local_position().x) >= b.size().x ||
                                   std::abs(o.local_position().y - b.local_position().y) >= b.size().y;
                EXPECT_TRUE(apart) << "overlaps " << o.name();
            }
        }
    }

    MemorySettings settings;
    test::SceneHolder scene{settings, 5};
    Runner& runner = scene.runner;
};

TEST_F(TwelfthKind, IsBuiltOnAPlaceThroughTheBuildingPanelAndFires) {
    const TowerKindRow& row = row_of(TowerKind::Test);
    ASSERT_TRUE(press("New_Game_Btn"));
    ASSERT_TRUE(press("Map_Parents/Map0"));
    ASSERT_TRUE(press("Game_Start_Btn"));
    ASSERT_EQ(im().Tower_List.size(), 12u);
    EXPECT_EQ(im().Tower_List.back().Name(), "Test Tower");
    EXPECT_EQ(im().Tower_List.back().Shot(), "Test_Shot");

    // Place 1 of the first map is open and next to the road's start.
    SceneObject& place = *im().Current_Tower_Parents->child(1);
    ASSERT_EQ(place.name(), "");
    ASSERT_TRUE(press(place));
    ASSERT_TRUE(one("Tower_UI").active_in_hierarchy());
    ASSERT_TRUE(press("Tower_UI/Test Tower"));

    ASSERT_EQ(place.child_count(), 1);
    SceneObject& tower = *place.child(0);
    EXPECT_EQ(tower.name(), "Test Tower");
    EXPECT_NE(tower.get_component<ShooterTower>(), nullptr);
    EXPECT_EQ(im().Money, 400 - row.price);
    EXPECT_EQ(settings.get_int(keys::tower(1, "Test Tower"), keys::no_tower), 1);
    EXPECT_EQ(text("Tower_Name_Text"), "Test Tower");
    EXPECT_EQ(text("Tower_Power_Text"), "Power : 75");
    EXPECT_EQ(text("Tower_Speed_Text"), "Speed : 0.6s");
    EXPECT_EQ(text("Tower_Sell_Text"), "60");

    // A wave: the tower fires its own shots at the monsters walking past.
    ASSERT_TRUE(press("Start_Btn"));
    bool fired = false;
    for (int i = 0; i < 60 * 120 && !fired; ++i) {
        frames(1);
        for (SceneObject* c : tower.children()) fired = fired || (c->name() == "Test_Shot" && c->active_self());
    }
    EXPECT_TRUE(fired);
}

TEST_F(TwelfthKind, BothKindPanelsLayTwelveKindsOutInTwoRows) {
    expect_laid_out("Tower_UI", 540.0f);
    expect_laid_out("Tower_Stat_Parents", 505.0f);
    // Open from the start, like wood and stone: usable on both panels, no lock.
    EXPECT_TRUE(one("Tower_UI/Test Tower").get_component<Button>()->interactable);
    EXPECT_FALSE(one("Tower_UI/Test Tower/Locked").active_self());
    EXPECT_TRUE(one("Tower_Stat_Parents/Test Tower").get_component<Button>()->interactable);
}

}  // namespace
