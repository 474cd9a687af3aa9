// The match screen's view-only parts and player controls: the selection frame, the next-wave
// line, speed and pause on the real frame loop, number fitting, and the size of every button.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/main_scene.hpp"
#include "content/next_wave_preview.hpp"
#include "platform/text_table.hpp"
#include "content/speed_and_pause.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/units/monster.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "whole_scene.hpp"

namespace {

using namespace nr;

constexpr float frame_time = 1.0f / 60.0f;

class MatchView : public nr::test::WholeScene {
protected:
    void SetUp() override { build_main_scene(scene, Assets{NR_ASSETS_DIR}, &runner); }

    void start_match() {
        frames(1);
        press("New_Game_Btn");
        press("Map0");
        press("Game_Start_Btn");
    }
};

TEST(NextWaveText, PreviewsCountAndLevelsFromTheWaveTable) {
    const TextTable texts = TextTable::load(NR_ASSETS_DIR "/text", {"en", "ko"});
    struct Case {
        int level;
        const char* text;
    };
    for (const Case& c : {Case{1, "Next: 11 x Lv1"}, Case{10, "Next: 20 x Lv3"}, Case{12, "Next: 22 x Lv4"},
                          Case{30, "Next: 40 x Lv8-10"}, Case{100, "Next: 110 x Lv26-33"},
                          Case{150, "Next: 160 x Lv38-49"}, Case{196, "Next: 206 x Lv49"}, Case{500, "Next: 510 x Lv49"}})
        EXPECT_EQ(next_wave_text(texts, c.level), c.text) << "level " << c.level;
}

TEST_F(MatchView, TheNextWaveLineShowsOnlyBetweenWaves) {
    start_match();
    EXPECT_EQ(text("Bottom_Bar/Next_Wave_Text"), "Next: 11 x Lv1");
    press("Start_Btn");
    EXPECT_EQ(text("Bottom_Bar/Next_Wave_Text"), "");
}

TEST_F(MatchView, TheSelectionFrameFollowsThePlaceThenItsTower) {
    start_match();
    SceneObject& frame = one("Selection/Selection_Frame");
    EXPECT_FALSE(frame.active_self()) << "nothing is selected after a game start";
    SceneObject& place = one("Easy0_Tower/#1");
    press("Easy0_Tower/#1");
    ASSERT_TRUE(frame.active_in_hierarchy());
    EXPECT_EQ(frame.scene_position(), place.scene_position());
    EXPECT_GT(frame.size().x, place.size().x) << "the frame stands around the place";
    press("Easy0_Tower/#2");
    EXPECT_EQ(frame.scene_position(), one("Easy0_Tower/#2").scene_position());
    press("Tower_UI/Wood Tower");
    Ingame_Manager* im = &main_scene_controllers(scene).ingame_manager;
    ASSERT_NE(im->current_Place.get(), nullptr);
    EXPECT_EQ(im->current_Place->name(), "Wood Tower") << "the new tower is the selection";
    EXPECT_EQ(frame.scene_position(), one("Easy0_Tower/#2").scene_position());
    EXPECT_TRUE(frame.active_in_hierarchy());
    EXPECT_EQ(settings.get_int("2Wood Tower", -1), 2) << "a view changes nothing of the game";
}

TEST_F(MatchView, SpeedButtonStepsTheRunnerWhileTheMatchIsShown) {
    start_match();
    SpeedAndPause& sp = *one("Speed_And_Pause").get_component<SpeedAndPause>();
    const std::vector<std::pair<int, const char*>> steps = {{2, "x2"}, {4, "x4"}, {1, "x1"}, {2, "x2"}};
    for (const auto& [speed, caption] : steps) {
        press("Speed_Btn");
        EXPECT_EQ(runner.speed(), speed);
        EXPECT_EQ(sp.speed(), speed);
        EXPECT_EQ(text("Speed_Btn/Text"), caption);
    }
    press("Go_Menu_Btn");
    EXPECT_EQ(runner.speed(), 1) << "the menus run at their own pace";
    press("Load_Btn");
    EXPECT_EQ(runner.speed(), 2) << "back in the match at the chosen speed";
}

TEST_F(MatchView, PauseStopsTheWaveButNotThePanels) {
    start_match();
    press("Easy0_Tower/#1");
    press("Tower_UI/Wood Tower");
    press("Start_Btn");
    frames(90);
    Ingame_Manager* im = &main_scene_controllers(scene).ingame_manager;
    ASSERT_FALSE(im->Monster_List.empty());
    SceneObject* walker = im->Monster_List.front().get();
    ASSERT_NE(walker, nullptr);
    press("Pause_Btn");
    EXPECT_TRUE(runner.paused());
    EXPECT_TRUE(one("Paused_Banner").active_in_hierarchy());
    EXPECT_EQ(text("Pause_Btn/Text"), "\xE2\x96\xB6");
    const Vec3 at = walker->scene_position();
    const int money = im->Money, count = im->monster_Count;
    frames(120);
    EXPECT_EQ(walker->scene_position(), at) << "monsters stand still";
    EXPECT_EQ(im->monster_Count, count) << "no monster is sent";
    // The panels still work: a second tower is built and selected while paused.
    press("Easy0_Tower/#2");
    press("Tower_UI/Wood Tower");
    EXPECT_EQ(im->Money, money - 100);
    EXPECT_EQ(settings.get_int("2Wood Tower", -1), 2);
    press("Pause_Btn");
    EXPECT_FALSE(runner.paused());
    frames(5);
    EXPECT_NE(walker->scene_position(), at) << "walking on after the pause";
}

TEST_F(MatchView, LeavingTheMatchLiftsThePause) {
    start_match();
    press("Pause_Btn");
    ASSERT_TRUE(runner.paused());
    services.input().back_pressed = true;  // the back key still works while paused
    frames(2);
    EXPECT_TRUE(one("Canvas/Menu").active_self());
    EXPECT_FALSE(runner.paused()) << "the menu is never frozen";
    EXPECT_FALSE(one("Speed_And_Pause").get_component<SpeedAndPause>()->paused());
    ASSERT_TRUE(pause_key_target(scene) == std::nullopt) << "the pause key does nothing off the match";
    press("Load_Btn");
    auto at = pause_key_target(scene);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(hit_test(*at), &one("Pause_Btn")) << "the key presses where the button is";
}

// Fast frames are whole frames: a wave at x4 ends in the same state as at x1 over the same
// game time, seed for seed.
TEST(MatchSpeed, AWaveAtFourTimesPlaysLikeOneAtOnce) {
    auto play = [](bool fast) {
        test::SceneHolder sc{42};
        Runner& r = sc.runner;
        build_main_scene(sc, Assets{NR_ASSETS_DIR}, &r);
        auto press = [&](const char* suffix) {
            auto found = sc.find_all_by_suffix(suffix);
            if (found.size() == 1) sc.press(*found.front());
            r.frame(frame_time);
        };
        r.frame(frame_time);
        press("New_Game_Btn");
        press("Map0");
        press("Game_Start_Btn");
        press("Easy0_Tower/#1");
        press("Tower_UI/Wood Tower");
        if (fast) {
            press("Speed_Btn");
            press("Speed_Btn");  // x4 from the next frame on
        } else {
            r.frame(frame_time);
            r.frame(frame_time);
        }
        press("Start_Btn");
        for (int i = 0; i < (fast ? 600 : 2400); ++i) r.frame(frame_time);
        Ingame_Manager* im = &main_scene_controllers(sc).ingame_manager;
        return std::tuple{im->Money, im->Life, im->Current_Level, sc.services.time()};
    };
    const auto slow = play(false);
    const auto fast = play(true);
    EXPECT_EQ(std::get<2>(slow), 2) << "the first wave was cleared";
    EXPECT_EQ(std::get<0>(fast), std::get<0>(slow));
    EXPECT_EQ(std::get<1>(fast), std::get<1>(slow));
    EXPECT_EQ(std::get<2>(fast), std::get<2>(slow));
}

TEST_F(MatchView, MoneyKeepsToOneLineHoweverLong) {
    start_match();
    SceneObject& money = one("Top_Bar/Money_Text");
    Label& l = *money.get_component<Label>();
    const float full = l.font_size;
    for (const char* m : {"400", "1234567", "99999999", "2147483647"}) {
        l.text = m;
        frames(1);
        const float digits = static_cast<float>(std::string(m).size());
        EXPECT_LE(digits * 0.62f * l.font_size, money.size().x + 0.01f) << m;
        EXPECT_LE(l.font_size, full) << m;
    }
}

// Every button of every screen, dialog and template is a comfortable touch.
TEST_F(MatchView, EveryButtonIsAtLeast110CanvasUnitsASide) {
    int buttons = 0;
    walk([&](SceneObject& o) {
        if (o.get_component<Button>()) {
            ++buttons;
            EXPECT_GE(o.size().x, 110.0f) << o.full_path();
            EXPECT_GE(o.size().y, 110.0f) << o.full_path();
        }
        return true;
    });
    EXPECT_GT(buttons, 250) << "the places of the nine maps are buttons too";
}

}  // namespace

namespace {

// The dialogs that ask the player something stop the match until answered, without the paused
// banner: monsters stand, no monster is sent, even with Auto at x4.
class ModalHold : public MatchView, public ::testing::WithParamInterface<const char*> {};

TEST_P(ModalHold, TheDialogHoldsTheMatchStill) {
    const std::string dialog = GetParam();
    start_match();
    press("Auto_Btn");
    press("Speed_Btn");
    press("Speed_Btn");
    press("Start_Btn");
    frames(40);
    Ingame_Manager* im = &main_scene_controllers(scene).ingame_manager;
    ASSERT_FALSE(im->Monster_List.empty());
    SceneObject* walker = im->Monster_List.front().get();
    ASSERT_NE(walker, nullptr);
    one(dialog).set_active(true);
    frames(1);
    const Vec3 at = walker->scene_position();
    const int sent = im->monster_Count;
    const double time = services.time();
    frames(240);
    EXPECT_TRUE(runner.paused());
    EXPECT_FALSE(one("Paused_Banner").active_in_hierarchy()) << "not the player's pause";
    EXPECT_EQ(walker->scene_position(), at);
    EXPECT_EQ(im->monster_Count, sent);
    EXPECT_EQ(services.time(), time) << "game time stands still";
    one(dialog).set_active(false);
    frames(2);
    EXPECT_FALSE(runner.paused());
    EXPECT_NE(walker->scene_position(), at) << "walking on once the dialog is gone";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ModalHold, ::testing::Values("Dialogs/Sell_Tower_UI", "Dialogs/UnRock_Tower_UI"));

// After a defeat the monsters still on the road walk on behind the dialog (they may lower the
// life further and end the wave): the defeat dialog is no pause.
TEST_F(MatchView, TheDefeatDialogLetsTheRoadWalkOn) {
    start_match();
    press("Start_Btn");
    frames(160);
    Ingame_Manager* im = &main_scene_controllers(scene).ingame_manager;
    ASSERT_FALSE(im->Monster_List.empty());
    SceneObject* walker = im->Monster_List.front().get();
    ASSERT_NE(walker, nullptr);
    one("Dialogs/Fail_Game_UI").set_active(true);
    frames(1);
    const Vec3 at = walker->scene_position();
    const double time = services.time();
    frames(60);
    EXPECT_FALSE(runner.paused());
    EXPECT_GT(services.time(), time) << "game time runs on";
    EXPECT_NE(walker->scene_position(), at) << "the monster walks on behind the dialog";
}

// The unlock offer at level 10 with Auto on: the next wave waits for the answer.
TEST_F(MatchView, TheUnlockOfferStopsAutoUntilAnswered) {
    settings.set_int("current_level", 9);
    start_match();
    Ingame_Manager* im = &main_scene_controllers(scene).ingame_manager;
    im->Current_Level = 9;  // the stored level is read at the game start; set the match's own too
    press("Auto_Btn");
    press("Speed_Btn");
    press("Speed_Btn");
    press("Start_Btn");
    // Clear the wave at once: every monster of it given back.
    for (int i = 0; i < 2000 && !one("Dialogs/UnRock_Tower_UI").active_in_hierarchy(); ++i) {
        for (ObjectRef m : std::vector<ObjectRef>(im->Monster_List))
            if (SceneObject* o = m.get()) o->get_component<Monster>()->Death();
        frames(1);
    }
    ASSERT_TRUE(one("Dialogs/UnRock_Tower_UI").active_in_hierarchy());
    EXPECT_EQ(im->Current_Level, 10);
    const int life = im->Life;
    frames(600);  // 40 s of game time at x4, were it running
    EXPECT_EQ(im->Life, life);
    EXPECT_TRUE(im->Monster_List.empty()) << "the next wave is not sent";
    press("UnRock_Btn");
    frames(60);
    EXPECT_FALSE(im->Monster_List.empty()) << "Auto's wave goes on after the answer";
}

}  // namespace

namespace {

// What cannot be paid for looks it: an open kind beyond the money is dimmed with a red price,
// and a refused press shakes that price, which then comes to rest where it was.
TEST_F(MatchView, KindsBeyondTheMoneyAreDimmedAndARefusalShakesThePrice) {
    start_match();
    SceneObject& stone = one("Tower_UI/Stone Tower");
    SceneObject& wood = one("Tower_UI/Wood Tower");
    Label& stone_price = *stone.find("Price")->get_component<Label>();
    Image& stone_icon = *stone.find("Icon")->get_component<Image>();
    Label& wood_price = *wood.find("Price")->get_component<Label>();
    press("Easy0_Tower/#1");
    frames(1);
    const Color gold = wood_price.color;
    EXPECT_EQ(stone_price.color, gold) << "400 pays for a stone tower (350)";
    press("Tower_UI/Wood Tower");  // 300 left
    press("Easy0_Tower/#2");
    EXPECT_NE(stone_price.color, gold) << "the stone price is red now";
    EXPECT_LT(stone_icon.color.r, 200) << "and its icon dimmed";
    EXPECT_EQ(wood_price.color, gold) << "a wood tower is still affordable";
    EXPECT_TRUE(stone.get_component<Button>()->interactable) << "a press still gets its answer";
    EXPECT_EQ(one("Tower_UI/Snow Tower").find("Price")->get_component<Label>()->color, gold)
        << "a locked kind keeps its own look";

    const Vec3 home = stone_price.object().local_position();
    ASSERT_TRUE(SceneHolder::press(stone));
    bool moved = false;
    for (int i = 0; i < 12; ++i) {
        frames(1);
        moved = moved || !(stone_price.object().local_position() == home);
    }
    EXPECT_TRUE(moved) << "the refused price shakes";
    frames(30);
    EXPECT_EQ(stone_price.object().local_position(), home) << "and comes to rest";
    EXPECT_EQ(main_scene_controllers(scene).ingame_manager.Money, 300) << "nothing was bought";
}

// An "X" place shows its panel without a Buy button in sight (a press where it stands buys
// nothing, as ever); a place for sale shows one.
TEST_F(MatchView, AnXPlaceShowsNoBuyButton) {
    auto buy_in_sight = [&] {
        SceneObject& b = one("UnRock_UI/Buy_Btn");
        const Image* look = b.get_component<Image>();
        return b.active_in_hierarchy() && look && look->color.a > 0;
    };
    start_match();
    press("Easy0_Tower/#18");
    frames(1);
    ASSERT_TRUE(one("Bottom_Bar/UnRock_UI").active_in_hierarchy());
    EXPECT_EQ(text("UnRock_UI/place_Price_Text"), "X");
    EXPECT_FALSE(buy_in_sight());
    const int money = main_scene_controllers(scene).ingame_manager.Money;
    const int bought = main_scene_controllers(scene).ingame_manager.UnRock_Count;
    press("UnRock_UI/Buy_Btn");
    EXPECT_EQ(main_scene_controllers(scene).ingame_manager.Money, money);
    EXPECT_EQ(main_scene_controllers(scene).ingame_manager.UnRock_Count, bought);
    press("Easy0_Tower/#0");
    frames(1);
    EXPECT_TRUE(buy_in_sight());
}

}  // namespace
