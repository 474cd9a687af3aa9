/*
 * Follows single monsters through their life: set up from the level in their name, walking the
 * waypoints, hit by shots, and leaving by a kill or by reaching the road's end. A typical test
 * spawns a monster, lays a shot over it and runs a physics step; the contact then changes health,
 * speed and flags as well as the match's money, life and enemy counter. Some tests call update()
 * or Random_Shot_Effect() directly to leave the contact out. Upgrade keys are stored before the
 * game starts.
 */
#include "game/units/monster.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include <string>
#include <vector>

#include "game/data/saved_keys.hpp"
#include "match_fixture.hpp"

namespace {

using nr::SceneObject;
using nr::test::ContactCount;
using nr::test::MatchScene;

const nr::Vec3 away{0, -3000, 0};  // far from the road's end and the start point

// A seed whose first draw from 0..9 is r, so a contact's random outcome can be chosen.
std::uint32_t seed_drawing(int r) {
    // Tries seeds upward from 1 until one fits. The loop has no other exit, so r must lie in 0 to
    // 9; any other value would never be drawn.
    for (std::uint32_t s = 1;; ++s)
        if (nr::Random(s).range(0, 10) == r) return s;
}

// Brings a shot of `kind` into contact with the monster and runs one physics step.
SceneObject& hit(MatchScene& m, SceneObject& monster, const char* kind) {
    // The shot is put on the monster's own scene position so that the two surely overlap. It stays
    // active there, so a caller that runs more steps has to switch it off first or expect further
    // contact reports.
    SceneObject& s = m.shot(kind, monster.scene_position());
    m.step_physics();
    return s;
}

}  // namespace

TEST(Monster, SettingTakesHealthAndSpeedFromTheLevelName) {
    struct Row {
        int level;
        float hp;
        float speed;
    };
    // Health is 100 times the level squared and speed is 100 plus 10 times the level. Level 5
    // gives 2500 and 150, and level 49, the highest, gives 240100 and 590.
    const Row rows[] = {{1, 100, 110},    {2, 400, 120},    {5, 2500, 150},   {10, 10000, 200},
                        {20, 40000, 300}, {30, 90000, 400}, {40, 160000, 500}, {49, 240100, 590}};
    MatchScene m;
    m.play_new_game();
    for (const Row& r : rows) {
        SceneObject& mon = m.spawn(r.level, away);
        nr::Monster& u = MatchScene::unit(mon);
        EXPECT_FLOAT_EQ(u.HP->max_value(), r.hp) << r.level;
        EXPECT_FLOAT_EQ(u.HP->value(), r.hp) << r.level;
        EXPECT_FLOAT_EQ(u.speed, r.speed) << r.level;
        // Gives the monster back before the next row, so the rows can share one scene.
        u.Death();
    }
}

TEST(Monster, SettingClearsTheFlagsAndANameThatIsNoLevelChangesNothingElse) {
    MatchScene m;
    m.play_new_game();
    SceneObject& mon = m.spawn(3, away);
    nr::Monster& u = MatchScene::unit(mon);
    // The fields are set to values no level would produce, so it is visible which of them
    // Monster_Setting() touches.
    u.current_BP = 2;
    u.snow = u.money = u.demoney = true;
    u.speed = 42.0f;
    u.snow_count = 0.7f;
    u.HP->set_value(5.0f);
    // Levels end at 49, so this name yields no level. The waypoint index and the three flags are
    // still cleared, but health, speed and the slow's remaining time are left alone.
    mon.set_name("Lv50");
    u.Monster_Setting();
    EXPECT_EQ(u.current_BP, 0);
    EXPECT_FALSE(u.snow);
    EXPECT_FALSE(u.money);
    EXPECT_FALSE(u.demoney);
    EXPECT_FLOAT_EQ(u.speed, 42.0f);
    EXPECT_FLOAT_EQ(u.HP->value(), 5.0f);
    EXPECT_FLOAT_EQ(u.snow_count, 0.7f);
}

TEST(Monster, WalksWaypointToWaypointWithoutCarryingTheRestOfAStep) {
    MatchScene m;
    m.play_new_game();
    SceneObject& mon = m.spawn(1, m.im->Start_Transfrom[0]);
    nr::Monster& u = MatchScene::unit(mon);
    u.speed = 300.0f;  // 75 a quarter second; the first leg is 2000 long
    // 26 frames of 75 make 1950, which takes the monster from -4000 to -2050, 50 short of the
    // waypoint.
    m.frames(26, 0.25f);
    EXPECT_NEAR(mon.local_position().x, -2050.0f, 1e-2f);
    EXPECT_EQ(u.current_BP, 0);
    m.frames(1, 0.25f);
    EXPECT_EQ(mon.local_position(), (nr::Vec3{-2000, 0, 0}));  // lands exactly, only 50 that frame
    EXPECT_EQ(u.current_BP, 1);
    // The 25 left over from the frame before were dropped, so this frame climbs a plain 75 from
    // the waypoint itself.
    m.frames(1, 0.25f);
    EXPECT_NEAR(mon.local_position().x, -2000.0f, 1e-3f);
    EXPECT_NEAR(mon.local_position().y, 75.0f, 1e-2f);
}

TEST(Monster, StaysOnTheLastWaypoint) {
    MatchScene m;
    m.play_new_game();
    SceneObject& mon = m.spawn(1, away);
    nr::Monster& u = MatchScene::unit(mon);
    const int last = static_cast<int>(m.im->BP_Transfrom.size()) - 1;
    u.current_BP = last;
    mon.set_local_position(m.im->BP_Transfrom.back());
    // update() is called directly, so no physics step runs and the road's end cannot report an
    // arrival. That is why the monster stays active and no life is lost.
    for (int i = 0; i < 5; ++i) u.update(0.25f);  // the walk alone, before any contact is reported
    EXPECT_EQ(u.current_BP, last);
    EXPECT_EQ(mon.local_position(), m.im->BP_Transfrom.back());
    EXPECT_TRUE(mon.active_self());
    EXPECT_EQ(m.im->Life, 100);
}

TEST(Monster, EachShotKindOnEntering) {
    struct Row {
        const char* shot;
        float hp_loss;  // of a level-20 monster (40000 HP), with 400 money held
        float speed;    // level 20 walks at 300
        bool snow;
    };
    // Without upgrades the loss is the shot's base power. Snow_Shot does no damage but halves the
    // speed from 300 to 150, and Money_Shot hits for the 400 money held. The last two rows are
    // names that are no shot and must change nothing.
    const Row rows[] = {
        {"Wood_Shot", 60, 300, false},        {"Stone_Shot", 350, 300, false},   {"Snow_Shot", 0, 150, true},
        {"Water_Shot", 350, 300, false},      {"Fire_Shot", 20, 300, false},     {"Laser_Shot", 100, 300, false},
        {"Bomb_Shot", 10000, 300, false},     {"Lightning_Shot", 5000, 300, false},
        {"Money_Shot", 400, 300, false},      {"Tower_Range", 0, 300, false},    {"H", 0, 300, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shot);
        MatchScene m;
        m.play_new_game();
        SceneObject& mon = m.spawn(20, away);
        SceneObject& s = hit(m, mon, r.shot);
        // The shot has not been moved or used up by the contact, and this holds for every kind in
        // the table.
        EXPECT_EQ(s.scene_position(), mon.scene_position());
        EXPECT_FLOAT_EQ(MatchScene::hp(mon), 40000.0f - r.hp_loss);
        EXPECT_FLOAT_EQ(MatchScene::unit(mon).speed, r.speed);
        EXPECT_EQ(MatchScene::unit(mon).snow, r.snow);
        EXPECT_EQ(m.im->Money, 400);
        EXPECT_EQ(m.settings.get_int("money", -1), 400);
        EXPECT_TRUE(mon.active_self());
    }
}

TEST(Monster, FireAndLaserKeepHurtingOncePerReport) {
    for (const char* kind : {"Fire_Shot", "Laser_Shot"}) {
        SCOPED_TRACE(kind);
        MatchScene m;
        m.settings.set_int("fire_power", 3);
        m.settings.set_int("laser_power", 10);
        m.play_new_game();
        // The stored upgrade is added to the base power: 20 + 3 for fire and 100 + 10 for laser.
        const float power = std::string(kind) == "Fire_Shot" ? 23.0f : 110.0f;
        SceneObject& mon = m.spawn(20, away);
        SceneObject& s = m.shot(kind, mon.scene_position());
        // The counter sits on the shot and records the reports really delivered, so the expected
        // damage follows from them and not from an assumed number of steps.
        auto& seen = s.add_component<ContactCount>();
        m.step_physics(5);
        ASSERT_EQ(seen.enters, 1);
        ASSERT_GE(seen.stays, 4);
        // The entering hit once, then one hit per continuing report.
        EXPECT_FLOAT_EQ(MatchScene::hp(mon), 40000.0f - power * static_cast<float>(1 + seen.stays));
    }
}

TEST(Monster, AKillPaysLevelPlusSixAndGoesBackToThePool) {
    struct Row {
        int level;
        int pay;
    };
    for (const Row& r : {Row{1, 7}, Row{7, 13}, Row{49, 55}}) {
        SCOPED_TRACE(r.level);
        MatchScene m;
        m.play_new_game();
        // A bystander outside the shot's reach, there to show that the kill removes the right
        // entry from Monster_List and leaves the other.
        SceneObject& other = m.spawn(1, {500, -3000, 0});
        SceneObject& mon = m.spawn(r.level, away);
        // 50 is less than the 60 a wood shot takes, so even the level 49 monster falls to one hit.
        MatchScene::unit(mon).HP->set_value(50.0f);
        // Set by hand because no wave was started; the kill should lower it by exactly one.
        m.im->Current_Monster = 5;
        hit(m, mon, "Wood_Shot");
        EXPECT_EQ(m.im->Money, 400 + r.pay);
        EXPECT_EQ(m.settings.get_int("money", -1), 400 + r.pay);
        EXPECT_EQ(m.money_text->text, std::to_string(400 + r.pay));
        EXPECT_FALSE(mon.active_self());
        EXPECT_EQ(mon.parent(), m.pool_object);
        EXPECT_EQ(mon.local_position(), (nr::Vec3{0, 0, 0}));
        EXPECT_EQ(m.pool->Monster_OP.back(), nr::ObjectRef(&mon));
        EXPECT_EQ(m.im->Current_Monster, 4);
        EXPECT_EQ(m.monster_text->text, "Enemy  4");
        ASSERT_EQ(m.im->Monster_List.size(), 1u);
        EXPECT_EQ(m.im->Monster_List[0], nr::ObjectRef(&other));
        // Removing it again counts nothing twice.
        MatchScene::unit(mon).Death();
        EXPECT_EQ(m.im->Current_Monster, 4);
        EXPECT_EQ(m.pool->Monster_OP.size(), 99u);
    }
}

TEST(Monster, ReachingTheEndCostsItsLevelInLifeAndPaysNothing) {
    MatchScene m;
    m.play_new_game();
    SceneObject& mon = m.spawn(12, away);
    // Keeps Monster_List from running empty when the first monster arrives.
    m.spawn(1, {500, -3000, 0});
    mon.set_local_position(m.im->BP_Transfrom.back());
    m.step_physics();
    EXPECT_EQ(m.im->Life, 88);
    EXPECT_EQ(m.settings.get_int("life", -1), 88);
    EXPECT_EQ(m.life_text->text, "88");
    EXPECT_EQ(m.im->Money, 400);
    EXPECT_FALSE(mon.active_self());
    EXPECT_FALSE(m.fail_game_ui->active_self());

    SceneObject& strong = m.spawn(49, away);
    // 40 - 49 = -9: the life passes 0 without ever equalling it, and the defeat must be recognised
    // all the same.
    m.im->Life = 40;
    strong.set_local_position(m.im->BP_Transfrom.back());
    m.step_physics();
    EXPECT_EQ(m.im->Life, -9);
    EXPECT_TRUE(m.fail_game_ui->active_self());
    EXPECT_FALSE(m.im->attack);
}

TEST(Monster, SnowSlowsOnceAndLastsItsTime) {
    // The slow lasts 1.5 s plus the stored upgrade. 1.5 s is twelve frames of an eighth of a
    // second, so it still holds after 11 and ends on the 12th; 2.1 s is 16.8 frames, so it holds
    // after 16 and ends on the 17th.
    struct Row {
        float snow_time;  // stored upgrade
        int slowed_frames;  // eighth-second frames during which it is still slowed
    };
    for (const Row& r : {Row{0.0f, 11}, Row{0.6f, 16}}) {
        SCOPED_TRACE(r.snow_time);
        MatchScene m;
        if (r.snow_time > 0) m.settings.set_float("snow_time", r.snow_time);
        m.play_new_game();
        SceneObject& mon = m.spawn(1, away);
        nr::Monster& u = MatchScene::unit(mon);
        SceneObject& first = hit(m, mon, "Snow_Shot");
        // The shot is switched off at once, so that the hit further down is the only other contact
        // to restart the time.
        first.set_active(false);
        EXPECT_FLOAT_EQ(u.speed, 55.0f);
        EXPECT_FLOAT_EQ(u.snow_count, r.snow_time + 1.5f);
        // A second hit does not slow further; it starts the time anew.
        m.frames(4, 0.125f);
        hit(m, mon, "Snow_Shot").set_active(false);
        // The speed stays at half of 110. Halving it again would give 27.5, and the doubling at
        // the end could not bring back the full speed.
        EXPECT_FLOAT_EQ(u.speed, 55.0f);
        EXPECT_FLOAT_EQ(u.snow_count, r.snow_time + 1.5f);
        m.frames(r.slowed_frames, 0.125f);
        EXPECT_TRUE(u.snow);
        EXPECT_FLOAT_EQ(u.speed, 55.0f);
        m.frames(1, 0.125f);
        EXPECT_FALSE(u.snow);
        EXPECT_FLOAT_EQ(u.speed, 110.0f);
    }
}

TEST(Monster, RandomShotEffectsByDraw) {
    // Each row gives the state after one draw. Draw 0 turns health and maximum to 100 and speeds
    // the monster up, 1 almost stops it, 7 and 8 set a money flag with its picture, 9 takes all
    // health, and 2 to 6 do nothing.
    struct Row {
        int r;
        float max_hp, hp, speed;
        bool money, demoney;
        const char* picture;  // "" keeps the level's own
    };
    // A level-30 monster (90000 HP, speed 400) with 50 HP left.
    const Row rows[] = {
        {0, 100, 100, 500, false, false, "Image/Monster/Lv1"},
        {1, 90000, 50, 10, false, false, ""},
        {2, 90000, 50, 400, false, false, ""},
        {3, 90000, 50, 400, false, false, ""},
        {4, 90000, 50, 400, false, false, ""},
        {5, 90000, 50, 400, false, false, ""},
        {6, 90000, 50, 400, false, false, ""},
        {7, 90000, 50, 50, true, false, "Image/Monster/Money"},
        {8, 90000, 50, 50, false, true, "Image/Monster/DeMoney"},
        {9, 90000, 0, 400, false, false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("r = " + std::to_string(r.r));
        MatchScene m;
        m.play_new_game();
        SceneObject& mon = m.spawn(30, away);
        nr::Monster& u = MatchScene::unit(mon);
        u.HP->set_value(50.0f);
        // The draw is passed in directly, so only the effect itself is seen here. What a contact
        // makes of a monster without health is checked in the next test.
        u.Random_Shot_Effect(r.r);
        EXPECT_FLOAT_EQ(u.HP->max_value(), r.max_hp);
        EXPECT_FLOAT_EQ(u.HP->value(), r.hp);
        EXPECT_FLOAT_EQ(u.speed, r.speed);
        EXPECT_EQ(u.money, r.money);
        EXPECT_EQ(u.demoney, r.demoney);
        const std::string want = *r.picture ? r.picture : "Image/Monster/Lv30";
        EXPECT_EQ(m.services.resources().path_of(mon.get_component<nr::Image>()->picture), want);
        // The name must survive even when the picture changes, because the pay is taken from the
        // level in it.
        EXPECT_EQ(mon.name(), "Lv30");
    }
}

TEST(Monster, RandomShotThroughContactDrawsFromTheSceneRandom) {
    struct Row {
        int r;
        bool dies;
        float speed;
    };
    for (const Row& r : {Row{9, true, 400}, Row{1, false, 10}, Row{0, false, 500}, Row{5, false, 400}}) {
        SCOPED_TRACE("r = " + std::to_string(r.r));
        MatchScene m;
        m.play_new_game();
        SceneObject& mon = m.spawn(30, away);
        // Reseeding comes after the spawn and right before the hit, so the shot's draw is the
        // first one from the new seed.
        m.services.random().reseed(seed_drawing(r.r));
        hit(m, mon, "Random_Shot");
        EXPECT_EQ(!mon.active_self(), r.dies);
        // Only draw 9 kills, and it pays the usual level plus 6, here 30 + 6 = 36.
        EXPECT_EQ(m.im->Money, 400 + (r.dies ? 36 : 0));
        if (!r.dies) {
            EXPECT_FLOAT_EQ(MatchScene::unit(mon).speed, r.speed);
        }
    }
}

TEST(Monster, CutToLevelOneLooksStillPaysItsOwnLevel) {
    MatchScene m;
    m.play_new_game();
    SceneObject& mon = m.spawn(30, away);
    MatchScene::unit(mon).HP->set_value(50.0f);
    // Draw 0 leaves 100 health at level 1 looks, but the name is still "Lv30", so the kill pays 36
    // and not the 7 of a level 1 monster.
    MatchScene::unit(mon).Random_Shot_Effect(0);
    hit(m, mon, "Stone_Shot");  // 350 > 100
    EXPECT_FALSE(mon.active_self());
    EXPECT_EQ(m.im->Money, 400 + 36);
}

TEST(Monster, RandomSpeedsAreAbsoluteAndASlowStillDoublesThemWhenItEnds) {
    struct Row {
        int r;
        float after_slow;
    };
    for (const Row& r : {Row{1, 20}, Row{7, 100}, Row{0, 1000}}) {
        SCOPED_TRACE(r.r);
        MatchScene m;
        m.play_new_game();
        SceneObject& mon = m.spawn(5, away);
        nr::Monster& u = MatchScene::unit(mon);
        // The slow comes first and halves 150 to 75; the random effect then overwrites that speed
        // while the slow is still running.
        hit(m, mon, "Snow_Shot").set_active(false);
        u.Random_Shot_Effect(r.r);
        m.frames(13, 0.125f);  // 1.625 s: the 1.5 s slow has ended
        EXPECT_FALSE(u.snow);
        // The end of a slow doubles whatever speed is set at that moment and does not restore the
        // level's own: 10 becomes 20, 50 becomes 100 and 500 becomes 1000.
        EXPECT_FLOAT_EQ(u.speed, r.after_slow);
    }
}

TEST(Monster, HalfShotHalvesEveryMonsterOnOneDrawInTen) {
    for (bool wins : {true, false}) {
        SCOPED_TRACE(wins ? "draw 7" : "draw 3");
        MatchScene m;
        m.play_new_game();
        SceneObject& a = m.spawn(10, away);
        SceneObject& b = m.spawn(10, {500, -3000, 0});
        SceneObject& c = m.spawn(2, {-500, -3000, 0});
        // Draw 7 triggers the halving. Draw 3 stands for the draws that leave just the shot's
        // normal damage.
        m.services.random().reseed(seed_drawing(wins ? 7 : 3));
        hit(m, a, "Half_Shot");
        // The hit monster takes the half shot's own 10 first.
        EXPECT_FLOAT_EQ(MatchScene::hp(a), wins ? 4995.0f : 9990.0f);
        EXPECT_FLOAT_EQ(MatchScene::hp(b), wins ? 5000.0f : 10000.0f);
        EXPECT_FLOAT_EQ(MatchScene::hp(c), wins ? 200.0f : 400.0f);
        EXPECT_TRUE(a.active_self() && b.active_self() && c.active_self());  // halving never kills
    }
}

TEST(Monster, OneHalvedToNoHealthEndsAtTheNextStayOfARange) {
    // The smallest health above 0 halves to 0: the monster stands alive at no health, and as
    // before the next stay of any kind ends it, here a range's, which healthy monsters skip.
    for (bool tiny : {true, false}) {
        SCOPED_TRACE(tiny ? "smallest health" : "some health");
        MatchScene m;
        m.play_new_game();
        SceneObject& a = m.spawn(10, away);
        SceneObject& b = m.spawn(10, {500, -3000, 0});
        // A bare trigger on the tower range layer, laid over the second monster, supplies stay
        // reports without doing any damage.
        SceneObject& range = m.create("Range");
        auto& ring = range.add_component<nr::CircleTrigger>();
        ring.set_layer(nr::trigger_layer::tower_range);
        ring.set_radius(200.0f);
        range.set_local_position(b.scene_position());
        // The enter report has to be over before the health is changed, so that later contacts
        // with the range are stays.
        m.step_physics(3);  // the range's enter, then its stays
        ASSERT_TRUE(b.active_self());
        // Half of the smallest positive float cannot be represented and rounds to 0. The other
        // case, 3, halves to 1.5 and serves as the control.
        const float before = tiny ? std::numeric_limits<float>::denorm_min() : 3.0f;
        MatchScene::unit(b).HP->set_value(before);
        m.services.random().reseed(seed_drawing(7));
        hit(m, a, "Half_Shot");
        EXPECT_EQ(b.active_self(), !tiny);
        if (!tiny) {
            EXPECT_FLOAT_EQ(MatchScene::hp(b), 1.5f);
        }
        // Further stays must not harm a monster that still has health, so the control is still
        // active after two more steps.
        m.step_physics(2);
        EXPECT_EQ(b.active_self(), !tiny);
    }
}

TEST(Monster, MoneyShotHitsForThePlayersMoney) {
    struct Row {
        const char* name;
        int money;
        float hp_before;
        float hp_after;  // of 40000
    };
    // The damage equals the money held, so a negative amount works backwards: 39000 + 500 = 39500,
    // while 39900 + 500 is cut to the maximum of 40000.
    const Row rows[] = {
        {"money 1000", 1000, 40000, 39000},
        {"money 0: no damage beyond its power 0", 0, 40000, 40000},
        {"negative money heals", -500, 39000, 39500},
        {"healing stops at the maximum", -500, 39900, 40000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MatchScene m;
        m.play_new_game();
        SceneObject& mon = m.spawn(20, away);
        MatchScene::unit(mon).HP->set_value(r.hp_before);
        m.im->Money = r.money;
        hit(m, mon, "Money_Shot");
        EXPECT_FLOAT_EQ(MatchScene::hp(mon), r.hp_after);
        // The shot uses the money as a measure and does not spend it.
        EXPECT_EQ(m.im->Money, r.money);
        EXPECT_EQ(m.settings.get_int("money", -1), r.money);  // stored on every damaging hit
    }
}

TEST(Monster, MoneyAndRobbingMonstersChangeMoneyOnEveryHit) {
    // after_each_hit lists the money expected after each successive hit, and its length sets how
    // many hits the row plays.
    struct Row {
        const char* name;
        bool money, demoney;
        const char* shot;
        int money_before;
        std::vector<int> after_each_hit;
        float hp_loss_first;
    };
    // A money monster pays 100 a hit. A robbing one takes 100 as long as the money is above 0, so
    // 150 goes to 50, then to -50, and stays there. With both flags, 0 rises to 100 and drops back
    // to 0.
    const Row rows[] = {
        {"money monster, wood hits", true, false, "Wood_Shot", 400, {500, 600}, 60},
        // Catalogue step pays 100, the money step hits for the 500 then held and pays 100 more.
        {"money monster, money shot", true, false, "Money_Shot", 400, {600}, 500},
        {"robbing monster takes down to -60, then nothing", false, true, "Wood_Shot", 40, {-60, -60}, 60},
        {"robbing monster takes 100 a hit while money is above 0", false, true, "Stone_Shot", 150, {50, -50, -50}, 350},
        {"both: pays, then takes back", true, true, "Wood_Shot", 0, {0, 0}, 60},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MatchScene m;
        m.play_new_game();
        SceneObject& mon = m.spawn(20, away);
        nr::Monster& u = MatchScene::unit(mon);
        u.money = r.money;
        u.demoney = r.demoney;
        m.im->Money = r.money_before;
        for (std::size_t i = 0; i < r.after_each_hit.size(); ++i) {
            SceneObject& s = hit(m, mon, r.shot);
            // Health is compared after the first hit only, since the table holds no loss for later
            // ones.
            if (i == 0) {
                EXPECT_FLOAT_EQ(MatchScene::hp(mon), 40000.0f - r.hp_loss_first);
            }
            // Ends this contact and runs a step without it, so the next shot makes a fresh
            // entering hit and no continuing reports mix in.
            s.set_active(false);
            m.step_physics();
            EXPECT_EQ(m.im->Money, r.after_each_hit[i]) << "hit " << i;
            EXPECT_EQ(m.money_text->text, std::to_string(r.after_each_hit[i]));
        }
    }
}

// Every hit saves the money, mostly unchanged. When the saved match was cleared in between, the
// next hit writes the money back as it always did, even though the money did not change.
TEST(Monster, AHitAfterTheSavedMatchWasClearedSavesTheMoneyAgain) {
    MatchScene m;
    m.play_new_game();
    SceneObject& mon = m.spawn(20, away);
    m.im->Money = 1234;
    SceneObject& s1 = hit(m, mon, "Wood_Shot");
    s1.set_active(false);
    m.step_physics();
    ASSERT_EQ(m.settings.get_int(nr::keys::money, 0), 1234);
    // Puts 400 into the store but leaves the field at 1234, so the two now disagree.
    m.im->Delete_Load_Game();
    ASSERT_NE(m.settings.get_int(nr::keys::money, 0), 1234);
    // A save skipped because the field had not changed would leave the store at 400 here.
    hit(m, mon, "Wood_Shot");
    EXPECT_EQ(m.im->Money, 1234);
    EXPECT_EQ(m.settings.get_int(nr::keys::money, 0), 1234);
    EXPECT_EQ(m.money_text->text, "1234");
}

// Money and life come from the store; a changed file may put them at a limit of the int range.
// One more kill or arrival holds them there instead of wrapping round.
TEST(Monster, MoneyAndLifeAtTheLimitsOfTheStoreDoNotWrap) {
    MatchScene m;
    m.settings.set_int("money", INT_MAX);
    // One above the lowest int, so the level 12 arrival below would pass the limit by 11 if it
    // were simply subtracted.
    m.settings.set_int("life", INT_MIN + 1);
    m.settings.set_int("load", 1);
    m.play();
    m.gm->Load_Game();  // resumes the stored values
    ASSERT_EQ(m.im->Money, INT_MAX);
    SceneObject& prey = m.spawn(7, away);
    // The flag adds a second payment: 100 for the hit as well as 7 + 6 = 13 for the kill. Each
    // alone would overflow from INT_MAX.
    MatchScene::unit(prey).money = true;
    MatchScene::unit(prey).HP->set_value(10.0f);
    hit(m, prey, "Wood_Shot");
    EXPECT_EQ(m.im->Money, INT_MAX) << "a money monster's hit and the kill's pay are held at the top";
    SceneObject& walker = m.spawn(12, away);
    walker.set_local_position(m.im->BP_Transfrom.back());
    m.step_physics();
    EXPECT_EQ(m.im->Life, INT_MIN);
    EXPECT_EQ(m.life_text->text, std::to_string(INT_MIN));
}

// A stored slow time that is no number would make the slow last for ever.
TEST(Monster, ASnowTimeThatIsNoNumberSlowsForTheBaseTime) {
    // Both values matter: subtracting a frame's length from NaN or infinity leaves it as it is, so
    // a countdown from either would never finish.
    for (float bad : {NAN, INFINITY}) {
        MatchScene m;
        m.settings.set_float("snow_time", bad);
        m.play_new_game();
        SceneObject& mon = m.spawn(1, away);
        hit(m, mon, "Snow_Shot").set_active(false);
        EXPECT_FLOAT_EQ(MatchScene::unit(mon).snow_count, 1.5f);
        // 13 frames are 1.625 s, just past the 1.5 s base time.
        m.frames(13, 0.125f);
        EXPECT_FALSE(MatchScene::unit(mon).snow);
    }
}
