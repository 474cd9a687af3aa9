/*
 * Checks how stat points become tower upgrades, from the pressed button to the labels, the stored
 * settings and the catalogue in Tower_List. A test builds a fresh ShellScene, seeds the settings
 * it needs, calls play() and then drives the panel with select_kind() and press(). Seeds come
 * before play() because the points, unlocks and bonuses are picked up at start. Settings hold the
 * summed bonus and an upgrade count for a kind, not the resulting value, and a kind takes three
 * upgrades. Reads pass -1 as default, so a key nobody wrote differs from one holding 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/image.hpp"
#include "shell_fixture.hpp"

namespace {

using nr::test::kind_colour;
using nr::test::ShellScene;
namespace keys = nr::keys;
using nr::Image;

// The upgrade button greys out (it stays pressable) while no stat point is left to spend.
bool looks_spent(const ShellScene& s) {
    // Only the red channel is compared, with 1 as full brightness. A button without an Image reads
    // as not spent.
    const Image* look = s.upgread_btn->get_component<Image>();
    return look && look->color.r < 1.0f;
}

// Every kind unlocked and `points` to spend.
void unlock_all(ShellScene& s, int points) {
    // Wood and stone, kinds 0 and 1, can be chosen without an unlock key, so this loop matters for
    // the kinds from index 2 on.
    for (auto key : keys::unlock) s.settings.set_int(key, 1);
    s.settings.set_int("stat_point", points);
}

TEST(TowerStat, StartShowsTheStoredPointsAndNoKindCanBeUpgradedYet) {
    ShellScene s;
    s.settings.set_int("stat_point", 3);
    s.play();
    EXPECT_EQ(s.stat->Stat_Point, 3);
    EXPECT_EQ(s.stat_point_text->text, "Stat Point : 3");
    EXPECT_FALSE(ShellScene::usable(s.upgread_btn));
}

TEST(TowerStat, ThreeWoodUpgradesRaiseItsPowerAndUseItUp) {
    ShellScene s;
    s.settings.set_int("stat_point", 4);
    s.play();
    // A kind must be selected before the first press, since the button is unusable until then.
    ASSERT_TRUE(s.select_kind(0));
    EXPECT_EQ(s.stat_name->text, "Wood Tower");
    EXPECT_EQ(s.stat_power->text, "Power : 60");
    EXPECT_EQ(s.stat_speed->text, "Speed : 0.5s");
    EXPECT_EQ(s.stat_image->color, kind_colour(0));

    const char* powers[] = {"Power : 80", "Power : 100", "Power : 120"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(s.press(s.upgread_btn)) << "upgrade " << i + 1;
        EXPECT_EQ(s.stat_power->text, powers[i]);
        EXPECT_EQ(s.settings.get_int("Wood Towerupgread", -1), i + 1);
    }
    // The setting keeps the sum of the bonuses, 3 * 20 = 60. The catalogue adds it to the base
    // power, 60 + 60 = 120.
    EXPECT_EQ(s.settings.get_int("wood_power", -1), 60);
    // The size must stay at eleven: refreshing the catalogue after an upgrade may replace entries
    // but not append a second set.
    EXPECT_EQ(s.im->Tower_List.size(), 11u);
    EXPECT_EQ(s.im->Tower_List[0].Power(), 120);
    EXPECT_EQ(s.im->Tower_List[1].Power(), 350) << "only the upgraded kind changes";
    EXPECT_EQ(s.stat->Stat_Point, 1);
    EXPECT_EQ(s.settings.get_int("stat_point", -1), 1);
    EXPECT_EQ(s.stat_point_text->text, "Stat Point : 1");

    // One of the four points is still unspent here, so it is the cap of three that blocks the
    // button and not a lack of points.
    EXPECT_FALSE(ShellScene::usable(s.upgread_btn));
    EXPECT_FALSE(s.press(s.upgread_btn)) << "a fourth upgrade cannot be pressed";
    ASSERT_TRUE(s.select_kind(0));
    EXPECT_FALSE(ShellScene::usable(s.upgread_btn)) << "selecting it again keeps it used up";
    ASSERT_TRUE(s.select_kind(1));
    EXPECT_TRUE(ShellScene::usable(s.upgread_btn)) << "the stone tower has upgrades left";
}

// Snow's upgrade acts on the duration of its slow, which the panel shows in the power line. The
// bonus lives only in snow_time, so the catalogue entry keeps power 0 and speed 3.
TEST(TowerStat, ThreeSnowUpgradesLengthenTheSlowButLeaveTheCatalogue) {
    ShellScene s;
    s.settings.set_int("snow_rock", 1);
    s.settings.set_int("stat_point", 3);
    s.play();
    ASSERT_TRUE(s.select_kind(2));
    EXPECT_EQ(s.stat_power->text, "Time : 1.5s");
    const char* times[] = {"Time : 1.7s", "Time : 1.9s", "Time : 2.1s"};
    for (const char* t : times) {
        ASSERT_TRUE(s.press(s.upgread_btn));
        EXPECT_EQ(s.stat_power->text, t);
    }
    // Three steps of 0.2 give 0.6, and 1.5 + 0.6 is the 2.1s shown. The sum is built in floats, so
    // it is compared with a tolerance.
    EXPECT_NEAR(s.settings.get_float("snow_time", -1.0f), 0.6f, 1e-6f);
    EXPECT_EQ(s.settings.get_int("Snow Towerupgread", -1), 3);
    EXPECT_FALSE(ShellScene::usable(s.upgread_btn));
    EXPECT_EQ(s.im->Tower_List[2].Power(), 0);
    EXPECT_EQ(s.im->Tower_List[2].Speed(), 3.0f);
}

TEST(TowerStat, OneUpgradeOfEachKindStoresItsStepAndShowsTheNewValue) {
    // One float field carries both sorts of bonus. The integer steps are small whole numbers that
    // a float holds exactly, so the cast back to int loses nothing.
    struct Row {
        std::size_t kind;
        const char* key;
        bool is_float;
        float stored;
        const char* power_line;
        const char* speed_line;
    };
    // Speed bonuses are stored as positive amounts and subtracted from the interval: money goes
    // from 1s to 1 - 0.2 = 0.8s, half from 3s to 2.7s. Power bonuses are added, as in 60 + 20 = 80
    // for wood.
    const Row rows[] = {
        {0, "wood_power", false, 20, "Power : 80", "Speed : 0.5s"},
        {1, "stone_power", false, 50, "Power : 400", "Speed : 1s"},
        {2, "snow_time", true, 0.2f, "Time : 1.7s", "Speed : 3s"},
        {3, "water_power", false, 40, "Power : 390", "Speed : 0.2s"},
        {4, "fire_power", false, 3, "Power : 23", "Speed : 2s"},
        {5, "laser_power", false, 10, "Power : 110", "Speed : 0s"},
        {6, "bomb_power", false, 1500, "Power : 11500", "Speed : 2s"},
        {7, "lightning_power", false, 700, "Power : 5700", "Speed : 1.75s"},
        {8, "random_speed", true, 0.5f, "Power : 0", "Speed : 3.5s"},
        {9, "half_speed", true, 0.3f, "Half : 10%", "Speed : 2.7s"},
        {10, "money_speed", true, 0.2f, "Power : 0", "Speed : 0.8s"},
    };
    // One scene serves all the rows, so a bonus or count leaking from one kind to another would
    // show up in a later row.
    ShellScene s;
    unlock_all(s, 11);
    s.play();
    int points = 11;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        ASSERT_TRUE(s.select_kind(r.kind));
        ASSERT_TRUE(ShellScene::usable(s.upgread_btn));
        ASSERT_TRUE(s.press(s.upgread_btn));
        --points;
        if (r.is_float)
            EXPECT_NEAR(s.settings.get_float(r.key, -1.0f), r.stored, 1e-6f);
        else
            EXPECT_EQ(s.settings.get_int(r.key, -1), static_cast<int>(r.stored));
        EXPECT_EQ(s.stat_power->text, r.power_line);
        EXPECT_EQ(s.stat_speed->text, r.speed_line);
        EXPECT_EQ(s.stat_name->text, keys::tower_names[r.kind]);
        EXPECT_EQ(s.settings.get_int(keys::upgrade_count(keys::tower_names[r.kind]), -1), 1);
        EXPECT_EQ(s.settings.get_int("stat_point", -1), points);
        EXPECT_TRUE(ShellScene::usable(s.upgread_btn)) << "two more upgrades are left";
        // Eleven points pay for eleven rows, so the look may change only on the last one. The
        // button is still usable there, because usability depends on the cap and the colour on the
        // points.
        EXPECT_EQ(looks_spent(s), points == 0) << "greyed once the points are gone";
    }
}

TEST(TowerStat, UpgradeWithoutPointsChangesNothing) {
    ShellScene s;
    s.play();
    ASSERT_TRUE(s.select_kind(0));
    EXPECT_TRUE(looks_spent(s)) << "no point: the button looks spent";
    ASSERT_TRUE(s.press(s.upgread_btn)) << "but is still pressable below the cap";
    EXPECT_EQ(s.stat->Stat_Point, 0);
    // The default of -1 coming back shows that the refused press wrote no key at all, not even a
    // zero.
    EXPECT_EQ(s.settings.get_int("wood_power", -1), -1);
    EXPECT_EQ(s.settings.get_int("Wood Towerupgread", -1), -1);
    EXPECT_EQ(s.settings.get_int("stat_point", -1), -1);
    EXPECT_EQ(s.stat_power->text, "Power : 60");
}

TEST(TowerStat, UpgradeWithNoKindSelectedKeepsThePoint) {
    ShellScene s;
    s.settings.set_int("stat_point", 2);
    s.play();
    EXPECT_FALSE(s.press(s.upgread_btn)) << "the button waits for a kind";
    // Calling the handler directly bypasses the disabled button, so the handler itself has to
    // refuse when no kind is named, and must do so before it takes a point.
    s.stat->Click_Upgread();  // reached some other way, with the name label naming no kind
    EXPECT_EQ(s.stat->Stat_Point, 2);
    EXPECT_EQ(s.settings.get_int("stat_point", -1), 2);
    EXPECT_EQ(s.stat_point_text->text, "Stat Point : 2");
    for (auto name : keys::tower_names) EXPECT_EQ(s.settings.get_int(keys::upgrade_count(name), -1), -1) << name;

    ASSERT_TRUE(s.select_kind(1));
    ASSERT_TRUE(s.press(s.upgread_btn));
    EXPECT_EQ(s.stat->Stat_Point, 1) << "once a kind is chosen the point is spent on it";
    EXPECT_EQ(s.settings.get_int("stone_power", -1), 50);
}

TEST(TowerStat, MoneyTowerPanelShowsItsCataloguePower) {
    ShellScene s;
    s.settings.set_int("money_rock", 1);
    s.play();
    // An odd amount of money is set so that a panel showing the player's money in place of the
    // catalogue power would be noticed.
    s.im->Money = 12345;
    ASSERT_TRUE(s.select_kind(10));
    EXPECT_EQ(s.stat_power->text, "Power : 0");
    EXPECT_EQ(s.stat_speed->text, "Speed : 1s");
}

// Reset recomputes the points from the unlocks instead of refunding what was spent. Snow and water
// are unlocked here, which gives 2. Bonuses are zeroed for all kinds, but counts only for wood,
// stone and the unlocked kinds.
TEST(TowerStat, ResetGivesBackOnePointPerUnlockedKind) {
    ShellScene s;
    s.settings.set_int("snow_rock", 1);
    s.settings.set_int("water_rock", 1);
    s.settings.set_int("stat_point", 2);
    // Left over from elsewhere: values of locked kinds and an old counter of the fire tower.
    s.settings.set_float("half_speed", 0.9f);
    s.settings.set_int("bomb_power", 3000);
    s.settings.set_int("Fire Towerupgread", 2);
    s.play();
    ASSERT_TRUE(s.select_kind(2));
    ASSERT_TRUE(s.press(s.upgread_btn));  // one point spent, one unspent
    ASSERT_EQ(s.settings.get_int("stat_point", -1), 1);
    ASSERT_NEAR(s.settings.get_float("snow_time", -1.0f), 0.2f, 1e-6f);
    // The stored bonus applies even though the kind is locked: 3.0 - 0.9 leaves an interval of
    // about 2.1 until the reset clears it.
    ASSERT_EQ(s.im->Tower_List[9].Speed(), 3.0f - 0.9f);

    ASSERT_TRUE(s.press(s.reset_btn));
    EXPECT_EQ(s.stat->Stat_Point, 2);
    EXPECT_EQ(s.settings.get_int("stat_point", -1), 2);
    EXPECT_EQ(s.stat_point_text->text, "Stat Point : 2");
    // Reset writes zeros and does not remove the keys, otherwise the default -1 would come back.
    // The 3000 seeded for the locked bomb tower has to go as well.
    for (const char* key : {"wood_power", "stone_power", "water_power", "fire_power", "laser_power", "bomb_power",
                            "lightning_power"})
        EXPECT_EQ(s.settings.get_int(key, -1), 0) << key;
    for (const char* key : {"snow_time", "random_speed", "half_speed", "money_speed"})
        EXPECT_EQ(s.settings.get_float(key, -1.0f), 0.0f) << key;
    for (const char* name : {"Wood Tower", "Stone Tower", "Snow Tower", "Water Tower"})
        EXPECT_EQ(s.settings.get_int(keys::upgrade_count(name), -1), 0) << name;
    EXPECT_EQ(s.settings.get_int("Fire Towerupgread", -1), 2) << "a locked kind's counter is left alone";
    EXPECT_EQ(s.im->Tower_List.size(), 11u);
    EXPECT_EQ(s.im->Tower_List[9].Speed(), 3.0f) << "the catalogue is rebuilt";
    // The base power without the seeded 3000, so the catalogue was filled again after the bonuses
    // were cleared and not before.
    EXPECT_EQ(s.im->Tower_List[6].Power(), 10000);
}

TEST(TowerStat, ResetShowsTheKindWithoutItsUpgradesAtOnce) {
    ShellScene s;
    s.settings.set_int("stat_point", 3);
    s.play();
    ASSERT_TRUE(s.select_kind(0));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.press(s.upgread_btn));
    EXPECT_EQ(s.stat_power->text, "Power : 120");
    EXPECT_FALSE(ShellScene::usable(s.upgread_btn));
    // The kind stays selected across the reset, and no select_kind() follows, so the reset itself
    // must refresh both the labels and the button.
    ASSERT_TRUE(s.press(s.reset_btn));
    // No stat button pressed since: the panel already shows the base power and can be upgraded.
    EXPECT_EQ(s.stat_power->text, "Power : 60");
    // Three points were spent and none comes back: wood and stone do not count as unlocked kinds.
    EXPECT_EQ(s.stat->Stat_Point, 0) << "no kind unlocked: no point to give back";
    EXPECT_TRUE(ShellScene::usable(s.upgread_btn)) << "below the cap again";
    EXPECT_TRUE(looks_spent(s)) << "no point to spend";
}

// The upgrade button is usable for a chosen kind below its cap, and greyed while no point is left.
TEST(TowerStat, TheUpgradeButtonLooksSpentWithoutAStatPoint) {
    ShellScene s;
    s.settings.set_int("stat_point", 1);
    s.play();
    EXPECT_FALSE(ShellScene::usable(s.upgread_btn)) << "nothing chosen";
    ASSERT_TRUE(s.select_kind(0));
    EXPECT_TRUE(ShellScene::usable(s.upgread_btn));
    EXPECT_FALSE(looks_spent(s));
    ASSERT_TRUE(s.press(s.upgread_btn));
    EXPECT_EQ(s.stat->Stat_Point, 0);
    EXPECT_TRUE(ShellScene::usable(s.upgread_btn)) << "two more upgrades are left";
    EXPECT_TRUE(looks_spent(s)) << "the last point is spent";
    // A point granted later (an unlock) lights it again for the kind shown.
    s.stat->Stat_Point += 1;
    // Stat_Point is a plain field, so changing it alone is not enough to rely on; the look is
    // checked after Stat_Save().
    s.stat->Stat_Save();
    EXPECT_FALSE(looks_spent(s));
}

}  // namespace
