/*
 * Checks how finishing a wave leads to the offer of a new tower kind and what accepting it
 * changes. resume_at() places the game on a map at a level, finish_wave() raises the level by one,
 * and pressing unrock_btn accepts the offer. Map k offers kind k + 2 at level 10 * (k + 1) and
 * stores the unlock under keys::unlock[k]. Accepting also adds a stat point, enables the kind's
 * building and stat buttons and opens map k + 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell_fixture.hpp"

namespace {

using nr::test::kind_colour;
using nr::test::ShellScene;
namespace keys = nr::keys;

// Map k offers its kind at this level.
int offer_level(int map) { return 10 * (map + 1); }

TEST(TowerUnlocking, MapZeroAtLevelTenOffersTheSnowTowerAndAcceptingUnlocksIt) {
    ShellScene s;
    // The offer is tied to reaching level 10, so the scene starts one level below and finishes a
    // single wave.
    s.resume_at(0, 9);
    ASSERT_FALSE(s.unrock_tower_ui->active_self());
    s.finish_wave();
    ASSERT_EQ(s.im->Current_Level, 10);

    EXPECT_TRUE(s.unrock_tower_ui->active_in_hierarchy());
    EXPECT_EQ(s.unrock_image->color, kind_colour(2)) << "the offer shows the snow tower's colour";
    // The default is 0 here, so a missing key and a stored 0 both count as locked.
    EXPECT_EQ(s.settings.get_int("snow_rock", 0), 0) << "nothing is stored before the offer is accepted";
    EXPECT_FALSE(ShellScene::usable(s.tower_buttons[2]));

    ASSERT_TRUE(s.press(s.unrock_btn));
    EXPECT_EQ(s.settings.get_int("snow_rock", -1), 1);
    EXPECT_FALSE(s.unrock_tower_ui->active_self());
    EXPECT_TRUE(ShellScene::usable(s.tower_buttons[2]));
    EXPECT_TRUE(ShellScene::usable(s.stat_buttons[2]));
    EXPECT_FALSE(s.tower_buttons[2]->child(3)->active_self()) << "the tower button's overlay goes";
    EXPECT_TRUE(ShellScene::usable(s.map_button(1))) << "map 1 can be chosen";
    EXPECT_FALSE(s.map_button(0)->child(3)->active_self());
    // Being selectable and having no overlay are separate states: a map becomes usable through the
    // previous map's unlock, but loses its overlay only through its own.
    EXPECT_TRUE(s.map_button(1)->child(3)->active_self()) << "map 1 keeps its overlay until its own unlock";
    EXPECT_FALSE(ShellScene::usable(s.map_button(2)));
    for (std::size_t i = 3; i < 11; ++i) EXPECT_FALSE(ShellScene::usable(s.tower_buttons[i])) << i;
    EXPECT_EQ(s.stat->Stat_Point, 1);
    EXPECT_EQ(s.settings.get_int("stat_point", -1), 1);
    EXPECT_EQ(s.stat_point_text->text, "Stat Point : 1");
}

TEST(TowerUnlocking, NoOfferOffItsMapOrLevelOrWhenUnlocked) {
    struct Row {
        const char* why;
        int map;
        int start_level;  // the wave of this level is finished
        bool snow_unlocked;
    };
    // Each row misses one condition. Map 1 offers at 20 and map 2 at 30, so level 10 means nothing
    // there, and a game resumed at 11 goes on to 12 without meeting 10 again.
    const Row rows[] = {
        {"level 10 on map 1 (its kind comes at 20)", 1, 9, false},
        {"map 0 with the snow tower already unlocked", 0, 9, true},
        {"map 0 resumed at level 11: 10 has passed", 0, 11, false},
        {"map 0 reaching level 20", 0, 19, false},
        {"map 2 reaching level 10", 2, 9, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        ShellScene s;
        if (r.snow_unlocked) {
            // An earlier unlock would have left one point behind, so both keys are seeded together
            // and the total must still be 1 afterwards.
            s.settings.set_int("snow_rock", 1);
            s.settings.set_int("stat_point", 1);
        }
        s.resume_at(r.map, r.start_level);
        s.finish_wave();
        ASSERT_EQ(s.im->Current_Level, r.start_level + 1);
        EXPECT_FALSE(s.unrock_tower_ui->active_self());
        EXPECT_EQ(s.settings.get_int("stat_point", 0), r.snow_unlocked ? 1 : 0) << "no further point";
    }
}

TEST(TowerUnlocking, EveryMapOffersItsOwnKindAndOpensTheNextMap) {
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE("map " + std::to_string(k));
        // A new scene for each map keeps earlier unlocks out, so the buttons found usable come
        // from this map's offer alone.
        ShellScene s;
        s.resume_at(k, offer_level(k) - 1);
        s.finish_wave();
        ASSERT_TRUE(s.unrock_tower_ui->active_self());
        // Maps count from 0 and the first two kinds need no unlock, hence the shift by two. Map 4,
        // for example, offers kind 6 at level 50, and map 8 offers kind 10 at level 90.
        const auto kind = static_cast<std::size_t>(k + 2);
        EXPECT_EQ(s.unrock_image->color, kind_colour(kind));
        ASSERT_TRUE(s.press(s.unrock_btn));
        EXPECT_EQ(s.settings.get_int(keys::unlock[static_cast<std::size_t>(k)], -1), 1);
        EXPECT_TRUE(ShellScene::usable(s.tower_buttons[kind]));
        EXPECT_TRUE(ShellScene::usable(s.stat_buttons[kind]));
        EXPECT_FALSE(s.map_button(k)->child(3)->active_self());
        // Exactly the next map opens; the money tower's map 8 opens none.
        for (int j = 1; j < 9; ++j) EXPECT_EQ(ShellScene::usable(s.map_button(j)), j == k + 1) << "map button " << j;
        EXPECT_EQ(s.settings.get_int("stat_point", -1), 1);
    }
}

TEST(TowerUnlocking, StoredUnlocksAreAppliedAtStartAndKeptByANewGame) {
    ShellScene s;
    // water_rock is entry 1 of the unlock keys, so it enables kind 3 and map 2; half_rock is entry
    // 7 and enables kind 9 and map 8.
    s.settings.set_int("water_rock", 1);
    s.settings.set_int("half_rock", 1);
    s.settings.set_int("bomb_rock", 2);  // only exactly 1 means unlocked
    s.play();
    EXPECT_TRUE(ShellScene::usable(s.tower_buttons[3]));
    EXPECT_TRUE(ShellScene::usable(s.stat_buttons[9]));
    EXPECT_TRUE(ShellScene::usable(s.map_button(2)));
    EXPECT_TRUE(ShellScene::usable(s.map_button(8)));
    EXPECT_FALSE(ShellScene::usable(s.tower_buttons[6]));
    EXPECT_FALSE(ShellScene::usable(s.map_button(5)));
    EXPECT_TRUE(s.map_button(4)->child(3)->active_self());

    // A control enabled some other way is never locked again.
    s.tower_buttons[4]->get_component<nr::Button>()->interactable = true;
    // Starting a new game must leave the stored unlocks alone. Kind 4 has no stored unlock, so its
    // button stays usable only if applying the unlocks enables controls and does not disable any.
    s.gm->Game_Start_Btn();
    EXPECT_EQ(s.settings.get_int("water_rock", -1), 1);
    EXPECT_EQ(s.settings.get_int("half_rock", -1), 1);
    EXPECT_TRUE(ShellScene::usable(s.tower_buttons[3]));
    EXPECT_TRUE(ShellScene::usable(s.tower_buttons[4]));
}

TEST(TowerUnlocking, AnUnlockAddsToTheStoredStatPoints) {
    ShellScene s;
    s.settings.set_int("stat_point", 4);
    s.resume_at(0, 9);
    s.finish_wave();
    ASSERT_TRUE(s.press(s.unrock_btn));
    // The point is added to the stored total, 4 + 1 = 5, and does not replace it.
    EXPECT_EQ(s.settings.get_int("stat_point", -1), 5);
}

// A stored map number outside the nine plays map 0 (see the restore guards), so the offer made
// there and its acceptance are map 0's: the player gets the kind that was shown.
TEST(TowerUnlocking, AStoredMapOutsideTheNineUnlocksMapZerosKind) {
    ShellScene s;
    s.play();
    // The number is written after play() and UnRock_Tower() is called directly, with no offer on
    // screen, so the acceptance has to fall back to map 0 by itself. Valid maps are 0 to 8.
    s.settings.set_int("gamelevel", 9);
    s.im->UnRock_Tower();
    EXPECT_EQ(s.settings.get_int("snow_rock", -1), 1);
    // Entry 0 is snow_rock, which is expected to be written, so the search for stray writes starts
    // at 1.
    for (std::size_t i = 1; i < keys::unlock.size(); ++i)
        EXPECT_EQ(s.settings.get_int(keys::unlock[i], -1), -1) << keys::unlock[i] << " was written";
    EXPECT_EQ(s.settings.get_int("stat_point", -1), 1);
}

}  // namespace
