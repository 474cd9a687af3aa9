/*
 * Compares the eleven records of Tower_List with tables of expected prices, powers, speeds and
 * shot names. Templates are put into the match first; play() then builds the catalogue, and the
 * records are compared by index. Stored upgrades must be set before play(), or before a direct
 * call of Tower_Setting, to show in the records. A power upgrade is added to the base value, while
 * a speed upgrade is subtracted from it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include <string>

#include "match_fixture.hpp"

namespace {

using nr::test::MatchScene;

// One expected record; its index in the table is the kind of the tower.
struct Entry {
    const char* name;
    int price;
    int power;
    float speed;
    const char* shot;
};

void expect_catalogue(const MatchScene& m, const Entry (&want)[11]) {
    // Stops before the loop could index past a short list. In a helper this leaves only the
    // helper, not the calling test.
    ASSERT_EQ(m.im->Tower_List.size(), 11u);
    const auto& templates = m.im->tower_templates;
    for (std::size_t i = 0; i < 11; ++i) {
        const nr::Tower_Information& t = m.im->Tower_List[i];
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(t.Name(), want[i].name);
        EXPECT_EQ(t.Price(), want[i].price);
        EXPECT_EQ(t.Power(), want[i].power);
        // Upgraded speeds come from a float subtraction, so a few units of rounding are allowed.
        EXPECT_FLOAT_EQ(t.Speed(), want[i].speed);
        EXPECT_EQ(t.Shot(), want[i].shot);
        EXPECT_EQ(t.Tower(), templates[i]);
    }
}

// Tower templates the scene would give; the catalogue only refers to them.
void give_templates(MatchScene& m) {
    for (std::size_t i = 0; i < 11; ++i) {
        nr::SceneObject& t = m.create("Tower" + std::to_string(i));
        // Inactive, so the templates themselves take no part in the match.
        t.set_active(false);
        m.im->tower_templates[i] = &t;
    }
}

}  // namespace

TEST(TowerCatalogue, BaseValuesWithoutUpgrades) {
    MatchScene m;
    give_templates(m);
    m.play();
    const Entry want[11] = {
        {"Wood Tower", 100, 60, 0.5f, "Wood_Shot"},          {"Stone Tower", 350, 350, 1.0f, "Stone_Shot"},
        {"Snow Tower", 1000, 0, 3.0f, "Snow_Shot"},          {"Water Tower", 2000, 350, 0.2f, "Water_Shot"},
        {"Fire Tower", 5000, 20, 2.0f, "Fire_Shot"},         {"Laser Tower", 6000, 100, 0.0f, "Laser_Shot"},
        {"Bomb Tower", 7000, 10000, 2.0f, "Bomb_Shot"},      {"Lightning Tower", 9000, 5000, 1.75f, "Lightning_Shot"},
        {"Random Tower", 15000, 0, 4.0f, "Random_Shot"},     {"Half Tower", 35000, 10, 3.0f, "Half_Shot"},
        {"Money Tower", 70000, 0, 1.0f, "Money_Shot"},
    };
    expect_catalogue(m, want);
}

TEST(TowerCatalogue, ThreeUpgradesOfEveryKind) {
    MatchScene m;
    give_templates(m);
    auto& s = m.settings;
    // Added to the base power: wood has 60 + 60 = 120.
    s.set_int("wood_power", 60);
    s.set_int("stone_power", 150);
    s.set_int("water_power", 120);
    s.set_int("fire_power", 9);
    s.set_int("laser_power", 30);
    s.set_int("bomb_power", 4500);
    s.set_int("lightning_power", 2100);
    // Taken off the base speed: 4.0 - 1.5 = 2.5, a shorter wait between shots.
    s.set_float("random_speed", 1.5f);
    // Summed like three steps of 0.3 instead of written as 0.9f, so the stored value carries the
    // rounding of repeated addition.
    s.set_float("half_speed", 0.3f + 0.3f + 0.3f);
    s.set_float("money_speed", 0.2f + 0.2f + 0.2f);
    s.set_float("snow_time", 0.6f);  // not part of the catalogue
    m.play();
    const Entry want[11] = {
        {"Wood Tower", 100, 120, 0.5f, "Wood_Shot"},         {"Stone Tower", 350, 500, 1.0f, "Stone_Shot"},
        {"Snow Tower", 1000, 0, 3.0f, "Snow_Shot"},          {"Water Tower", 2000, 470, 0.2f, "Water_Shot"},
        {"Fire Tower", 5000, 29, 2.0f, "Fire_Shot"},         {"Laser Tower", 6000, 130, 0.0f, "Laser_Shot"},
        {"Bomb Tower", 7000, 14500, 2.0f, "Bomb_Shot"},      {"Lightning Tower", 9000, 7100, 1.75f, "Lightning_Shot"},
        {"Random Tower", 15000, 0, 2.5f, "Random_Shot"},     {"Half Tower", 35000, 10, 2.1f, "Half_Shot"},
        {"Money Tower", 70000, 0, 0.4f, "Money_Shot"},
    };
    expect_catalogue(m, want);
}

TEST(TowerCatalogue, RebuildReplacesTheElevenRecordsAndAppliesNoBounds) {
    MatchScene m;
    give_templates(m);
    m.play();
    // 350 - 400 gives the -50 expected below, and the money speed goes from 1.0 to 1.0 - 2.0 =
    // -1.0.
    m.settings.set_int("stone_power", -400);
    m.settings.set_float("money_speed", 2.0f);
    m.settings.set_int("half_power", 999);  // no such upgrade: the half tower stays at 10
    // play() has already built the list with the old settings, so it is emptied and built again to
    // take in the new keys.
    m.im->Tower_List.clear();
    m.im->Tower_Setting();
    ASSERT_EQ(m.im->Tower_List.size(), 11u);
    EXPECT_EQ(m.im->Tower_List[1].Power(), -50);
    EXPECT_FLOAT_EQ(m.im->Tower_List[10].Speed(), -1.0f);
    EXPECT_EQ(m.im->Tower_List[9].Power(), 10);
    EXPECT_EQ(m.im->Tower_List[0].Power(), 60);  // the others unchanged
    // A caller that forgot to empty the list still gets eleven records.
    m.im->Tower_Setting();
    EXPECT_EQ(m.im->Tower_List.size(), 11u);
}

// Upgrade keys are stored values: at the int limit the power is held there rather than wrapping
// round to a negative one, and a speed key that is no number counts as no upgrade.
TEST(TowerCatalogue, StoredUpgradesAtTheLimitsOrNoNumber) {
    MatchScene m;
    give_templates(m);
    m.settings.set_int("wood_power", INT_MAX);
    // INT_MIN + 350 still fits in an int, so here the plain sum is expected; only wood's 60 +
    // INT_MAX has to be held.
    m.settings.set_int("stone_power", INT_MIN);
    m.settings.set_float("random_speed", NAN);
    // Subtracting minus infinity would make the wait endless; the base 3.0 must stay.
    m.settings.set_float("half_speed", -INFINITY);
    m.settings.set_float("money_speed", 0.7f);
    m.play();
    EXPECT_EQ(m.im->Tower_List[0].Power(), INT_MAX);
    EXPECT_EQ(m.im->Tower_List[1].Power(), INT_MIN + 350) << "no wrap, and no bound either";
    EXPECT_FLOAT_EQ(m.im->Tower_List[8].Speed(), 4.0f);
    EXPECT_FLOAT_EQ(m.im->Tower_List[9].Speed(), 3.0f);
    EXPECT_NEAR(m.im->Tower_List[10].Speed(), 0.3f, 1e-6) << "finite values are still used unbounded";
}
