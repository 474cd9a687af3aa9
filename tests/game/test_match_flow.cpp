/*
 * Plays waves from start button to wave end, defeat, retry and return to the menu. Click_Start
 * sets two counters to level + 10: monster_Count, those still to be sent, and Current_Monster,
 * those not yet dealt with. Frames move monsters from the pool's Monster_OP to Monster_List, and
 * each kill or arrival lowers Current_Monster. At 0 the wave ends, the level rises and, with auto_
 * on, the next wave starts inside the same call. Tests often write fields such as Life or
 * Current_Level directly to reach a late state quickly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/saved_keys.hpp"
#include "match_fixture.hpp"

namespace {

using nr::SceneObject;
using nr::test::MatchScene;

constexpr float quarter = 0.25f;  // exact in binary, so timer sums are exact

int on_road(const MatchScene& m) { return static_cast<int>(m.im->Monster_List.size()); }

// Runs quarter-second frames until a monster is sent; the number of frames it took.
int frames_until_send(MatchScene& m, int limit = 40) {
    // A send is recognised by Monster_List growing during one frame, so a monster leaving in that
    // same frame would hide it. The default limit of 40 frames covers ten seconds, and -1 means
    // nothing was sent within the limit.
    const int before = on_road(m);
    for (int i = 1; i <= limit; ++i) {
        m.frames(1, quarter);
        if (on_road(m) > before) return i;
    }
    return -1;
}

// Removes every monster on the road the way a kill does (without the pay).
void remove_all(MatchScene& m) {
    // Iterates over a copy because Death() takes the monster out of Monster_List. With auto_ on,
    // the last Death() also starts the next wave before this loop returns.
    std::vector<nr::ObjectRef> list = m.im->Monster_List;
    for (nr::ObjectRef r : list) MatchScene::unit(*r.get()).Death();
}

}  // namespace

TEST(MatchFlow, FreshInstallStartsAtLevelOneWithLife100AndMoney400) {
    MatchScene m;
    // No key has been written at this point, so the values below are the defaults used for an
    // empty store.
    m.play();
    EXPECT_EQ(m.im->Current_Level, 1);
    EXPECT_EQ(m.im->Life, 100);
    EXPECT_EQ(m.im->Money, 400);
    EXPECT_EQ(m.level_text->text, "Lv 1");
    EXPECT_EQ(m.life_text->text, "100");
    EXPECT_EQ(m.money_text->text, "400");
    EXPECT_EQ(m.settings.get_int("life", -1), 100);  // showing the life stores it
    EXPECT_TRUE(m.im->object().keep_on_scene_load());
    EXPECT_TRUE(m.gm->object().keep_on_scene_load());
}

TEST(MatchFlow, FirstWaveSendsElevenLevelOneMonstersOneSecondApart) {
    MatchScene m;
    m.play_new_game();
    ASSERT_TRUE(m.press(m.start_btn));
    EXPECT_TRUE(m.im->attack);
    // Level 1 gives 1 + 10 = 11. Both counters start equal and drift apart as monsters are sent,
    // since sending lowers only monster_Count.
    EXPECT_EQ(m.im->monster_Count, 11);
    EXPECT_EQ(m.im->Current_Monster, 11);
    EXPECT_EQ(m.monster_text->text, "Enemy  11");
    EXPECT_TRUE(m.monster_text->object().active_self());
    EXPECT_TRUE(m.attact_active_ui->active_self());
    EXPECT_FALSE(m.start_btn->active_self());
    EXPECT_FALSE(m.go_menu_btn->active_self());

    std::vector<int> gaps;
    for (int i = 0; i < 11; ++i) {
        gaps.push_back(frames_until_send(m));
        // Sent at the first start point (it may have taken its first step already).
        EXPECT_LE(nr::distance(m.im->Monster_List.back()->local_position(), m.im->Start_Transfrom[0]), 110.0f * quarter);
    }
    EXPECT_EQ(gaps, std::vector<int>(11, 4));  // the first after 1 s, then one a second
    // Twelve more frames are three seconds, room for three further sends if the count did not stop
    // them. The monsters stay far from the end of the road in this time, so all eleven can still
    // be inspected below.
    EXPECT_EQ(frames_until_send(m, 12), -1);   // and no twelfth
    EXPECT_EQ(m.im->monster_Count, 0);
    for (nr::ObjectRef r : m.im->Monster_List) {
        EXPECT_EQ(r->name(), "Lv1");
        EXPECT_EQ(r->child(0)->get_component<nr::Label>()->text, "Lv1");
        EXPECT_EQ(r->parent(), m.ingame);
        EXPECT_EQ(r->get_component<nr::Image>()->picture, m.services.resources().load_picture("Image/Monster/Lv1"));
    }
}

TEST(MatchFlow, SecondWaveCarriesTheSendTimerOver) {
    // The send timer is not reset between waves. The rows vary how much of it has run out by the
    // time the first wave is cleared.
    struct Row {
        const char* name;
        int frames_after_last_send;  // before the wave's monsters are removed
        int frames_to_first_send;    // of the second wave, after its start
    };
    // The last send sets the timer to 1 s. Clearing the road one frame later leaves 0.75 s, which
    // is three quarter-second frames; after four or six frames nothing is left, and the first
    // frame of the new wave sends.
    const Row rows[] = {
        {"removed 1.5 s after the last send: sent on the first frame", 6, 1},
        {"removed exactly 1 s after: the timer is at 0, sent on the first frame", 4, 1},
        {"removed 0.25 s after: the rest of the second is waited out", 1, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MatchScene m;
        m.play_new_game();
        m.im->Click_Start();
        for (int i = 0; i < 11; ++i) ASSERT_EQ(frames_until_send(m), 4);
        m.frames(r.frames_after_last_send, quarter);
        remove_all(m);
        // The wave has ended inside remove_all(), with no frame in between. These are assertions
        // because the timing below means nothing if the second wave cannot start.
        ASSERT_FALSE(m.im->attack);
        ASSERT_EQ(m.im->Current_Level, 2);
        m.im->Click_Start();
        // The second wave is 2 + 10 = 12 strong, though its monsters are still of level 1.
        EXPECT_EQ(m.im->monster_Count, 12);
        EXPECT_EQ(frames_until_send(m), r.frames_to_first_send);
        EXPECT_EQ(m.im->Monster_List.back()->name(), "Lv1");
    }
}

TEST(MatchFlow, SendIntervalAndMonsterLevelsFollowTheLevel) {
    struct Row {
        int level;
        float interval;
        int lowest, highest;
    };
    // The rows cover the slow start, the shortening interval and both ends of the scale: 0.35 s is
    // already reached at level 70 and still holds at 400, and monster levels stop at 49.
    const Row rows[] = {{12, 1.0f, 4, 4}, {30, 0.8f, 8, 10}, {70, 0.35f, 18, 23}, {150, 0.35f, 38, 49}, {400, 0.35f, 49, 49}};
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        MatchScene m;
        m.settings.set_int("current_level", r.level);
        m.play();
        m.im->Click_Start();
        EXPECT_EQ(m.monster_text->text, "Enemy  " + std::to_string(r.level + 10));
        for (int i = 0; i < 20; ++i) {  // every wave here has more than 20 monsters
            // Setting the timer to 0 forces a send on each zero-length frame. Twenty sends thus
            // take no game time, nobody walks, and all twenty are still listed afterwards.
            m.im->time = 0.0f;
            m.frames(1, 0.0f);
            EXPECT_FLOAT_EQ(m.im->time, r.interval);  // the overshoot is dropped
        }
        EXPECT_EQ(m.im->Monster_List.size(), 20u);
        // Only bounds are checked, because within one wave the level may differ from monster to
        // monster.
        for (nr::ObjectRef mon : m.im->Monster_List) {
            int k = nr::level_of_name(mon->name());
            EXPECT_GE(k, r.lowest) << mon->name();
            EXPECT_LE(k, r.highest) << mon->name();
        }
    }
}

TEST(MatchFlow, EnemyCounterCountsDownWithKillsAndArrivals) {
    MatchScene m;
    m.play_new_game();  // a new game is at level 1 ...
    // Click_Start takes the level from the field and not from the store, so this assignment is
    // enough to get a wave of 12 + 10 = 22.
    m.im->Current_Level = 12;  // ... so play level 12 directly
    m.im->Click_Start();
    EXPECT_EQ(m.monster_text->text, "Enemy  22");
    for (int i = 0; i < 3; ++i) frames_until_send(m);
    ASSERT_EQ(on_road(m), 3);
    SceneObject& killed = *m.im->Monster_List[0].get();
    // One point of health is left so that a single wood shot is sure to kill.
    MatchScene::unit(killed).HP->set_value(1.0f);
    m.shot("Wood_Shot", killed.scene_position());
    m.step_physics();
    EXPECT_EQ(m.monster_text->text, "Enemy  21");
    // Level 12 sends monsters of level 4, and a kill pays the monster's level plus 6, so 10 is
    // added to the starting 400.
    EXPECT_EQ(m.im->Money, 400 + 4 + 6);

    // The killed monster has left the list, so index 0 now names the next one sent.
    SceneObject& through = *m.im->Monster_List[0].get();
    // Placing the monster on the last waypoint makes the following physics step report its
    // arrival, without walking the whole road. It costs its level, 4, in life.
    through.set_local_position(m.im->BP_Transfrom.back());
    m.step_physics();
    EXPECT_EQ(m.monster_text->text, "Enemy  20");
    EXPECT_EQ(m.im->Life, 100 - 4);
    EXPECT_EQ(m.settings.get_int("life", -1), 96);
    EXPECT_EQ(m.im->Current_Monster, 20);
    // After 3 sends, one kill and one arrival, 19 monsters are unsent and 1 is on the road, which
    // makes the 20 shown.
    EXPECT_EQ(m.im->monster_Count + on_road(m), m.im->Current_Monster);  // the wave invariant
}

TEST(MatchFlow, LastMonsterGoneEndsTheWave) {
    MatchScene m;
    m.play_new_game();
    m.im->Click_Start();
    for (int i = 0; i < 11; ++i) frames_until_send(m);
    // The eleventh Death() brings Current_Monster to 0 and ends the wave on the spot, so the
    // checks below need no further frame.
    remove_all(m);
    EXPECT_FALSE(m.im->attack);
    EXPECT_EQ(m.im->Current_Level, 2);
    EXPECT_EQ(m.settings.get_int("current_level", -1), 2);
    EXPECT_EQ(m.level_text->text, "Lv 2");
    EXPECT_TRUE(m.start_btn->active_self());
    EXPECT_TRUE(m.go_menu_btn->active_self());
    EXPECT_FALSE(m.monster_text->object().active_self());
    EXPECT_FALSE(m.attact_active_ui->active_self());
    // The full pool holds 100 monsters; a lower number here would mean that one was not handed
    // back.
    EXPECT_EQ(m.pool->Monster_OP.size(), 100u);
}

TEST(MatchFlow, GameEndWaitsForUnsentMonsters) {
    MatchScene m;
    m.play();
    m.im->Click_Start();
    frames_until_send(m);
    remove_all(m);  // the road is empty but ten are still to come
    // An empty road is not the end of a wave. The end depends on Current_Monster, which has only
    // gone from 11 to 10.
    EXPECT_TRUE(m.im->attack);
    EXPECT_EQ(m.im->Current_Level, 1);
    EXPECT_EQ(m.im->Current_Monster, 10);
}

TEST(MatchFlow, AutoToggleStartsTheNextWaveAtOnce) {
    MatchScene m;
    m.play_new_game();
    m.press(m.auto_btn);
    EXPECT_TRUE(m.im->auto_);
    EXPECT_EQ(m.im->Auto_Image->picture, m.auto_on);
    m.im->Click_Start();
    for (int i = 0; i < 11; ++i) frames_until_send(m);
    // The final Death() both raises the level and starts wave two, so the start button is hidden
    // again and 2 + 10 = 12 monsters are due before any frame runs.
    remove_all(m);
    EXPECT_EQ(m.im->Current_Level, 2);
    EXPECT_TRUE(m.im->attack);
    EXPECT_EQ(m.im->monster_Count, 12);
    EXPECT_FALSE(m.start_btn->active_self());
    EXPECT_TRUE(m.monster_text->object().active_self());
    EXPECT_EQ(m.monster_text->text, "Enemy  12");
    m.press(m.auto_btn);
    EXPECT_FALSE(m.im->auto_);
    EXPECT_EQ(m.im->Auto_Image->picture, m.auto_off);
}

TEST(MatchFlow, LastMonsterTakingTheLastLifeEndsTheWaveFirstThenShowsTheDefeat) {
    // Both settings of auto_ are needed because the wave's end may start a new wave before the
    // defeat is handled, and the defeat must still win.
    for (bool auto_on : {false, true}) {
        SCOPED_TRACE(auto_on ? "auto on" : "auto off");
        MatchScene m;
        m.play_new_game();
        m.im->auto_ = auto_on;
        m.im->Current_Level = 5;
        m.im->Click_Start();
        // Both counters are cut to 1 together, which keeps them consistent and makes the next
        // monster the last of its wave.
        m.im->monster_Count = 1;  // the last monster of the wave is about to go out
        m.im->Current_Monster = 1;
        frames_until_send(m);
        SceneObject& last = *m.im->Monster_List.at(0).get();
        ASSERT_EQ(last.name(), "Lv2");
        // The monster is of level 2, so its arrival takes the life from 2 to exactly 0, the
        // highest value that counts as a defeat.
        m.im->Life = 2;
        last.set_local_position(m.im->BP_Transfrom.back());
        m.step_physics();

        EXPECT_EQ(m.im->Life, 0);
        EXPECT_EQ(m.settings.get_int("life", -1), 0);
        // The wave's end came first: the level rose and was stored ...
        EXPECT_EQ(m.im->Current_Level, 6);
        EXPECT_EQ(m.settings.get_int("current_level", -1), 6);
        // ... then the defeat, which leaves attack false even after Auto started the next wave.
        EXPECT_FALSE(m.im->attack);
        EXPECT_TRUE(m.fail_game_ui->active_self());
        // With auto_ on, level 6 has already set up its 6 + 10 = 16 monsters when the defeat
        // comes. They stay counted but unsent, because attack is false.
        EXPECT_EQ(m.im->monster_Count, auto_on ? 16 : 0);
        EXPECT_EQ(m.start_btn->active_self(), !auto_on);
        EXPECT_EQ(m.im->Money, 400);  // an arrival pays nothing
        // No monster is sent after the defeat.
        m.frames(12, quarter);
        EXPECT_EQ(on_road(m), 0);
    }
}

TEST(MatchFlow, DefeatWithMonstersOnTheRoadStopsSendingButTheyKeepWalking) {
    MatchScene m;
    m.play_new_game();
    m.im->Click_Start();
    for (int i = 0; i < 3; ++i) frames_until_send(m);
    // A level 1 arrival costs 1 life, so this makes the very next arrival the losing one.
    m.im->Life = 1;
    SceneObject& first = *m.im->Monster_List[0].get();
    first.set_local_position(m.im->BP_Transfrom.back());
    m.step_physics();
    EXPECT_EQ(m.im->Life, 0);
    EXPECT_FALSE(m.im->attack);
    EXPECT_TRUE(m.fail_game_ui->active_self());
    // The reference is taken after the arrival, when index 0 has become the second monster sent.
    SceneObject& walker = *m.im->Monster_List[0].get();
    const float x = walker.local_position().x;
    m.frames(8, quarter);
    // Three were sent and one arrived. Still finding two after two more seconds shows that sending
    // stopped, while the growing x shows that walking did not.
    EXPECT_EQ(on_road(m), 2);
    EXPECT_GT(walker.local_position().x, x);
    // A second arrival lowers the life below 0.
    walker.set_local_position(m.im->BP_Transfrom.back());
    m.step_physics();
    EXPECT_EQ(m.im->Life, -1);
    EXPECT_EQ(m.life_text->text, "-1");
}

TEST(MatchFlow, EmptyMonsterPoolSkipsTheSendUntilOneComesBack) {
    MatchScene m;
    m.play();
    std::vector<nr::ObjectRef> all;
    // The pool is drained by hand and the references are kept, so one particular monster can be
    // returned later and recognised when it is sent.
    while (!m.pool->Monster_OP.empty()) {
        all.push_back(m.pool->Monster_OP.front());
        m.pool->Monster_OP.pop_front();
    }
    m.im->Click_Start();
    // Eight frames are two seconds, so two sends fall due and both find the pool empty. Each sets
    // the timer back to 1 s without lowering monster_Count.
    EXPECT_EQ(frames_until_send(m, 8), -1);
    EXPECT_EQ(m.im->monster_Count, 11);  // nothing was taken
    EXPECT_FLOAT_EQ(m.im->time, 1.0f);   // set to the interval at each tried send
    m.pool->give_back(m.pool->Monster_OP, *all[5].get());
    // The second failed try had just restarted the timer, so the returned monster goes out four
    // frames later and not at once.
    EXPECT_EQ(frames_until_send(m), 4);
    EXPECT_EQ(m.im->Monster_List[0], all[5]);
    EXPECT_EQ(m.im->monster_Count, 10);
}

TEST(MatchFlow, RetryAfterADefeatClearsTheRoadAndKeepsTheMatch) {
    MatchScene m;
    m.settings.set_int("money", 1234);
    m.settings.set_int("current_level", 3);
    m.settings.set_int(nr::keys::tower(2, "Wood Tower"), 2);
    m.settings.set_int("unrock_count", 1);
    m.settings.set_int(nr::keys::place(1), 2);
    // The Load_Btn press below resumes the stored match only when this key is set; with 0 it shows
    // a warning instead.
    m.settings.set_int("load", 1);
    m.play();
    m.press(m.menu->find("Load_Btn"));
    m.im->Click_Start();
    for (int i = 0; i < 4; ++i) frames_until_send(m);
    m.im->Life = 1;
    m.im->Monster_List[0]->set_local_position(m.im->BP_Transfrom.back());
    m.step_physics();
    ASSERT_TRUE(m.fail_game_ui->active_self());
    // Copied before the retry empties Monster_List, so the removed monsters can still be examined.
    // Four were sent and one arrived, which leaves three.
    std::vector<nr::ObjectRef> were_on_road = m.im->Monster_List;
    ASSERT_EQ(were_on_road.size(), 3u);

    // What a watched video grants (the watch button and the video: RewardAd tests).
    m.gm->Click_Buy_Restart();
    EXPECT_FALSE(m.fail_game_ui->active_self());
    EXPECT_FALSE(m.im->attack);
    EXPECT_TRUE(m.im->Monster_List.empty());
    EXPECT_EQ(m.pool->Monster_OP.size(), 100u);
    // A monster taken off the road must be inactive, back under the pool object and at the zero
    // position, the same state a normal removal leaves.
    for (nr::ObjectRef r : were_on_road) {
        EXPECT_FALSE(r->active_self());
        EXPECT_EQ(r->parent(), m.pool_object);
        EXPECT_EQ(r->local_position(), (nr::Vec3{0, 0, 0}));
    }
    // Only the life is refilled, in memory, store and label alike. Level, money, towers and bought
    // places stay as they were when the match was lost.
    EXPECT_EQ(m.im->Life, 100);
    EXPECT_EQ(m.settings.get_int("life", -1), 100);
    EXPECT_EQ(m.life_text->text, "100");
    EXPECT_EQ(m.im->Current_Level, 3);
    EXPECT_EQ(m.im->Money, 1234);
    EXPECT_EQ(m.settings.get_int(nr::keys::tower(2, "Wood Tower"), -1), 2);
    EXPECT_EQ(m.settings.get_int("unrock_count", -1), 1);
    EXPECT_TRUE(m.start_btn->active_self());
    EXPECT_TRUE(m.go_menu_btn->active_self());
    EXPECT_FALSE(m.attact_active_ui->active_self());
    EXPECT_FALSE(m.monster_text->object().active_self());
    EXPECT_TRUE(m.ingame->active_self());
    // Nothing is sent any more, and the next start plays the same level.
    m.frames(8, quarter);
    EXPECT_TRUE(m.im->Monster_List.empty());
    // The lost wave did not raise the level, so it is played again in full: 3 + 10 = 13 monsters.
    m.im->Click_Start();
    EXPECT_EQ(m.im->monster_Count, 13);
}

TEST(MatchFlow, DecliningTheRetryGoesToTheMenuAndForgetsTheSavedGame) {
    MatchScene m;
    m.settings.set_int("load", 1);
    m.settings.set_int("money", 777);
    m.settings.set_int("current_level", 4);
    m.play();
    m.press(m.menu->find("Load_Btn"));
    m.im->Click_Start();
    for (int i = 0; i < 2; ++i) frames_until_send(m);
    // The defeat is triggered directly here, with the two sent monsters still on the road, so that
    // declining also has to clear them away.
    m.im->Life = 0;
    m.im->Fail_Game();
    ASSERT_TRUE(m.fail_game_ui->active_self());

    m.press(m.fail_game_ui->find("Panel/No_Btn"));
    EXPECT_FALSE(m.fail_game_ui->active_self());
    EXPECT_EQ(m.gm->Load, 0);
    // Declining sets the load flag to 0 and the stored life to 100. The stored money and level
    // remain, so it is the flag alone that makes the game count as not saved.
    EXPECT_EQ(m.settings.get_int("load", -1), 0);
    EXPECT_EQ(m.settings.get_int("life", -1), 100);
    EXPECT_EQ(m.settings.get_int("money", -1), 777);
    EXPECT_EQ(m.settings.get_int("current_level", -1), 4);
    EXPECT_TRUE(m.menu->active_self());
    EXPECT_FALSE(m.ingame->active_self());
    EXPECT_TRUE(m.im->Monster_List.empty());
    EXPECT_EQ(m.pool->Monster_OP.size(), 100u);
    // The load button now says there is no saved game.
    m.press(m.menu->find("Load_Btn"));
    EXPECT_TRUE(m.warning_save_file->active_self());
    EXPECT_TRUE(m.menu->active_self());
}

TEST(MatchFlow, DeleteLoadGameWritesTheTowerKeysAndFourCountersOnly) {
    MatchScene m;
    m.play();
    auto& s = m.settings;
    // The tower keys are filled with 0 to 99 and never with 100. Reading 100 afterwards therefore
    // proves that the reset wrote that key.
    for (int i = 0; i < 100; ++i)
        for (auto name : nr::keys::tower_names) s.set_int(nr::keys::tower(i, name), i);
    s.set_int("unrock_count", 7);
    s.set_int("current_level", 33);
    s.set_int("life", 5);
    s.set_int("money", 9999);
    // Keys the reset must leave alone.
    const std::vector<std::pair<std::string, int>> kept = {
        {"load", 1}, {"gamelevel", 4}, {nr::keys::place(3), 17}, {"snow_rock", 1}, {"stat_point", 2}, {"wood_power", 40},
        {nr::keys::upgrade_count("Wood Tower"), 2}};
    for (const auto& [k, v] : kept) s.set_int(k, v);
    // An unchanged number of keys shows that the reset neither adds nor removes any, which
    // comparing the known keys would not reveal.
    const std::size_t keys_before = s.size();

    m.im->Delete_Load_Game();
    for (int i = 0; i < 100; ++i)
        for (auto name : nr::keys::tower_names) ASSERT_EQ(s.get_int(nr::keys::tower(i, name), -1), 100) << i << name;
    EXPECT_EQ(s.get_int("unrock_count", -1), 0);
    EXPECT_EQ(s.get_int("current_level", -1), 1);
    EXPECT_EQ(s.get_int("life", -1), 100);
    EXPECT_EQ(s.get_int("money", -1), 400);
    for (const auto& [k, v] : kept) EXPECT_EQ(s.get_int(k, -1), v) << k;
    EXPECT_EQ(s.size(), keys_before);  // no other key written
    EXPECT_EQ(m.im->Money, 400 /* from start */);
    // 55 differs from the 400 the reset stores, so the second call would be caught if it also
    // changed the field.
    m.im->Money = 55;
    m.im->Delete_Load_Game();
    EXPECT_EQ(m.im->Money, 55);  // the fields in memory are not changed
}

// A defeat left with the back key must not leak into the next match: its monsters would walk on
// in the fresh game and the start button would stay hidden.
TEST(MatchFlow, ADefeatLeftWithTheBackKeyLeavesNothingBehindInTheNextMatch) {
    // The lost match can be followed by resuming it or by starting a new one. Either way has to
    // clear the two monsters left on the road.
    for (bool resume : {false, true}) {
        MatchScene m;
        m.play_new_game();
        m.im->Click_Start();
        for (int i = 0; i < 3; ++i) frames_until_send(m);
        m.im->Life = 1;
        m.im->Monster_List[0]->set_local_position(m.im->BP_Transfrom.back());
        m.step_physics();
        ASSERT_TRUE(m.fail_game_ui->active_self());
        ASSERT_EQ(on_road(m), 2);
        // The key press is only a flag until a frame reads it, hence the zero-length frame before
        // the menu is checked.
        m.services.input().back_pressed = true;
        m.frames(1, 0.0f);
        ASSERT_TRUE(m.menu->active_self());

        if (resume) {
            m.press(m.menu->find("Load_Btn"));
            EXPECT_TRUE(m.fail_game_ui->active_self()) << "a lost game reopens on its defeat";
        } else {
            m.gm->Game_Start_Btn();
            EXPECT_FALSE(m.fail_game_ui->active_self());
        }
        EXPECT_EQ(on_road(m), 0);
        EXPECT_EQ(m.pool->Monster_OP.size(), 100u);
        EXPECT_TRUE(m.start_btn->active_self());
        EXPECT_FALSE(m.attact_active_ui->active_self());
        // Life is compared with its own value before the six seconds of frames, so the same check
        // serves both branches.
        const int life = m.im->Life;
        m.frames(120, 0.05f);
        EXPECT_EQ(m.im->Life, life) << "nothing walks to the end of the road";
    }
}
