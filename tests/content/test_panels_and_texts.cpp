// The panels tell the truth (range, damage, refund, upgrades, the map that will play), every text
// follows the language, and the first match teaches itself: all on the real scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/first_game_guide.hpp"
#include "content/main_scene.hpp"
#include "game/data/saved_keys.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/shell/select_map.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "platform/translation_check.hpp"
#include "whole_scene.hpp"

namespace {

using namespace nr;

// Builds the real scene afresh for each test and runs one frame, so the tests start at the menu.
// Tests act through button presses and read the labels back, and reach into Ingame_Manager just
// for the money.
class Panels : public nr::test::WholeScene {
protected:
    Panels() : WholeScene(3) {}
    void SetUp() override {
        // Called from SetUp and not from the constructor, where a derived class's override would
        // not be reached yet. It has to come before the build so that the scene starts with the
        // stored values in place.
        preset();
        build_main_scene(scene, Assets{NR_ASSETS_DIR});
        frames(1);
    }
    // What is stored before the game starts.
    virtual void preset() {}
    bool shown(const std::string& suffix) { return one(suffix).active_in_hierarchy(); }
    // Active and not faded out of sight.
    bool in_sight(const std::string& suffix) {
        // A button can stay active and be hidden by a picture of alpha 0, as Buy is on an X place.
        // An object without an Image counts as in sight when it is active.
        const Image* look = one(suffix).get_component<Image>();
        return shown(suffix) && (!look || look->color.a > 0);
    }
    // No map is pressed, so the stored map is played; with nothing stored that is Easy0, on whose
    // places build() relies.
    void new_match() {
        press("New_Game_Btn");
        press("Game_Start_Btn");
    }
    // Place 1 of Easy0 is open: a tower of `kind` built there with money enough.
    void build(const std::string& kind) {
        // The money is set anew on each call, so repeated builds don't run short. The price is
        // taken from it afterwards, so a test that needs an exact sum must set Money again after
        // building.
        one("Ingame_Manager").get_component<Ingame_Manager>()->Money = 1'000'000;
        press("Easy0_Tower/#1");
        press("Tower_UI/" + kind);
    }
    // Null when the guide points at nothing.
    const SceneObject* guide_target() {
        return one("First_Game_Guide").get_component<FirstGameGuide>()->target();
    }

};

TEST_F(Panels, TheTowerPanelShowsWhatTheKindDoesItsRangeAndItsDamage) {
    // These kinds are locked at first. The keys come out as "snow_rock", "laser_rock" and
    // "lightning_rock", and are stored before the match starts so that build() can press the
    // kinds.
    for (const char* kind : {"snow", "laser", "lightning"}) settings.set_int(std::string(kind) + "_rock", 1);
    new_match();
    struct Case {
        const char* kind;
        const char* range;
        const char* damage;
        const char* about;
    };
    for (const Case& c : {Case{"Wood Tower", "Range : 260", "Damage/s : 120", "Quick shots at one monster."},
                          Case{"Snow Tower", "Range : 240", "Damage/s : -", "Slows every monster near it."},
                          Case{"Laser Tower", "Range : the road", "Damage/s : 5000", "Lays a burning beam on the road."},
                          Case{"Lightning Tower", "Range : the road", "Damage/s : -",
                               "Strikes three road spots at once."}}) {
        build(c.kind);
        EXPECT_EQ(text("Tower_Range_Text"), c.range) << c.kind;
        EXPECT_EQ(text("Tower_Damage_Text"), c.damage) << c.kind;
        EXPECT_EQ(text("Tower_About_Text"), c.about) << c.kind;
        EXPECT_EQ(text("Tower_Information_UI/Hint"), "Tap an empty place to build another tower.");
        // Selling empties place 1 again, which the next round needs, since build() uses the same
        // place each time.
        press("Sell_Btn");
        press("Sell_OK_Btn");
    }
}

// The panel's lines are made again only when what they show changed: the money tower's damage
// follows the money, the other kinds' lines stay, and the language still turns them.
TEST_F(Panels, TheTowerPanelFollowsTheMoneyWhereTheDamageDependsOnIt) {
    settings.set_int("money_rock", 1);
    new_match();
    Ingame_Manager& im = *one("Ingame_Manager").get_component<Ingame_Manager>();
    build("Money Tower");
    // Building has taken the tower's price, so the sum is put back to exactly 1,000,000, for which
    // the panel must read 1000K.
    im.Money = 1'000'000;
    frames(1);
    const std::string rich = text("Tower_Damage_Text");
    EXPECT_EQ(rich, "Damage/s : 1000K");
    const std::string range = text("Tower_Range_Text");
    im.Money = 2'000;
    frames(1);
    const std::string poorer = text("Tower_Damage_Text");
    EXPECT_NE(poorer, rich);
    // Going back to the earlier sum must bring back the earlier text, which a line left over from
    // the 2,000 would fail. The range has to come through both changes untouched.
    im.Money = 1'000'000;
    frames(1);
    EXPECT_EQ(text("Tower_Damage_Text"), rich);
    EXPECT_EQ(text("Tower_Range_Text"), range);
    press("Sell_Btn");
    press("Sell_OK_Btn");

    build("Wood Tower");
    EXPECT_EQ(text("Tower_Damage_Text"), "Damage/s : 120");
    // A wood tower's damage doesn't depend on money, so even a fall to 5 must leave its 120 alone.
    im.Money = 5;
    frames(1);
    EXPECT_EQ(text("Tower_Damage_Text"), "Damage/s : 120");
    EXPECT_EQ(text("Tower_About_Text"), "Quick shots at one monster.");
    // Another language, with nothing else changed: the next frame shows it.
    ASSERT_TRUE(services.texts().set_language("ko"));
    frames(1);
    EXPECT_NE(text("Tower_About_Text"), "Quick shots at one monster.");
    EXPECT_EQ(text("Tower_Damage_Text"), "초당 피해 : 120");
}

TEST_F(Panels, TheSellDialogSaysWhatTheSalePays) {
    new_match();
    build("Stone Tower");
    press("Sell_Btn");
    // A stone tower costs 350, and the sale pays half of it: 175.
    EXPECT_EQ(text("Refund_Text"), "You get 175 back");
}

TEST_F(Panels, TheBuyingPanelSaysWhetherThePlaceIsForSale) {
    new_match();
    press("Easy0_Tower/#0");  // "N"
    EXPECT_EQ(text("UnRock_UI/Title"), "Buy this place to build on it");
    EXPECT_TRUE(in_sight("UnRock_UI/Buy_Btn"));
    // The X place is looked up by name among the map's children, and any of them will do. It is
    // then pressed as an object, because press() takes a name suffix.
    SceneObject* x = nullptr;
    for (SceneObject* p : one("Ingame/Easy0_Tower").children())
        if (p->name() == "X") x = p;
    ASSERT_NE(x, nullptr);
    ASSERT_TRUE(SceneHolder::press(*x));
    frames(1);
    EXPECT_EQ(text("UnRock_UI/Title"), "This place is not for sale");
    EXPECT_EQ(text("UnRock_UI/Hint"), "An X place can never be bought.");
    EXPECT_FALSE(in_sight("UnRock_UI/Buy_Btn"));
}

// Three stat points and the snow tower (so Easy 2) unlocked before the start.
class PanelsOfAPlayer : public Panels {
    void preset() override {
        // Three points are just enough for the three upgrades that the stat test buys.
        settings.set_int("stat_point", 3);
        settings.set_int("snow_rock", 1);
    }
};

TEST_F(PanelsOfAPlayer, TheStatScreenCountsUpgradesSaysTheNextAndMarksTheKind) {
    press("Stat_Btn");
    press("Tower_Stat_Parents/Stone Tower");
    EXPECT_TRUE(shown("Stat_Highlight"));
    EXPECT_EQ(one("Stat_Highlight").scene_position().x, one("Tower_Stat_Parents/Stone Tower").scene_position().x);
    EXPECT_EQ(text("Stat_Used_Text"), "Upgrades: 0 of 3");
    EXPECT_EQ(text("Stat_Next_Text"), "Next: power +50");
    // Each press spends one point and adds 50 power: 350 + 3 * 50 = 500, after which no further
    // upgrade is offered.
    for (int i = 1; i <= 3; ++i) {
        press("Upgread_Btn");
        EXPECT_EQ(text("Stat_Used_Text"), "Upgrades: " + std::to_string(i) + " of 3");
    }
    EXPECT_EQ(text("Stat_Power_Text"), "Power : 500");
    EXPECT_EQ(text("Stat_Next_Text"), "All three upgrades bought");
    // The texts are read with the kind still selected and not pressed again, so the reset itself
    // has to refresh the panel.
    press("Reset_Btn");
    EXPECT_EQ(text("Stat_Power_Text"), "Power : 350") << "the reset shows at once";
    EXPECT_EQ(text("Stat_Used_Text"), "Upgrades: 0 of 3");
    press("Tower_Stat_Parents/Wood Tower");
    EXPECT_EQ(one("Stat_Highlight").scene_position().x, one("Tower_Stat_Parents/Wood Tower").scene_position().x);
}

TEST_F(Panels, LoadGameStepsBackWithoutASavedMatch) {
    // The plate marks the button the menu puts forward. Without a saved match that is NEW GAME;
    // once a match has been started and left, the two buttons swap plates.
    const Picture main_plate = services.resources().load_picture("Image/UI/Button");
    Image& load = *one("Menu/Load_Btn").get_component<Image>();
    Image& fresh = *one("Menu/New_Game_Btn").get_component<Image>();
    EXPECT_NE(load.picture, main_plate);
    EXPECT_EQ(fresh.picture, main_plate);
    new_match();
    press("Go_Menu_Btn");
    EXPECT_EQ(load.picture, main_plate) << "a saved match: LOAD GAME is the way in";
    EXPECT_NE(fresh.picture, main_plate);
}

TEST_F(PanelsOfAPlayer, TheMapScreenAlwaysShowsTheStoredMap) {
    press("New_Game_Btn");
    // Easy 2 is open only because this player has the snow tower. The press moves the choice to
    // it, and Back must undo that, or the second visit would mark a map other than the stored one.
    press("Map_Parents/Map1");
    press("Back_Btn");
    ASSERT_EQ(settings.get_int(keys::gamelevel, 0), 0) << "Back puts the stored map back";
    press("New_Game_Btn");
    const Label& easy1 = *one("Map_Parents/Map0/Name").get_component<Label>();
    const Label& easy2 = *one("Map_Parents/Map1/Name").get_component<Label>();
    EXPECT_EQ(easy1.color, Select_Map::chosen_color);
    EXPECT_EQ(easy2.color, Select_Map::other_color);
    EXPECT_TRUE(shown("Map_Highlight"));
    EXPECT_EQ(one("Map_Highlight").scene_position().x, one("Map_Parents/Map0").scene_position().x);
    EXPECT_EQ(one("Map_Highlight").scene_position().y, one("Map_Parents/Map0").scene_position().y);
}

TEST_F(Panels, ThePauseBannerNamesTheKeyOnlyAfterAKeyboard) {
    new_match();
    press("Pause_Btn");
    EXPECT_EQ(text("Paused_Banner/Hint"), "Press \xE2\x96\xB6 to play on");
    // The banner is closed and opened again, so the hint is read on a fresh showing after the
    // keyboard flag is set. The escaped bytes are the UTF-8 form of the play sign that the pause
    // button shows while paused.
    press("Pause_Btn");
    services.input().keyboard_used = true;
    press("Pause_Btn");
    EXPECT_EQ(text("Paused_Banner/Hint"), "Press P or \xE2\x96\xB6 to play on");
}

TEST_F(Panels, TheLanguageButtonTurnsEveryLabelShown) {
    ASSERT_EQ(services.texts().language(), "en");
    EXPECT_EQ(text("Load_Btn/Text"), "LOAD GAME");
    press("Language_Btn");
    EXPECT_EQ(text("Load_Btn/Text"), "이어 하기");
    EXPECT_EQ(text("Lan_Button"), "KOR");
    // The streamed front() is evaluated only when the check fails, and then the list has at least
    // one entry. Taking it beforehand would be undefined on an empty list.
    EXPECT_TRUE(untranslated_labels(scene).empty()) << untranslated_labels(scene).front();
    press("Stat_Btn");
    press("Tower_Stat_Parents/Wood Tower");
    EXPECT_EQ(text("Stat_Name_Text"), "나무 타워");
    EXPECT_EQ(text("Stat_Power_Text"), "공격력 : 60");
    EXPECT_TRUE(untranslated_labels(scene).empty()) << untranslated_labels(scene).front();
    press("Close_Btn");
    // The stat panel is closed during this switch, so its name must be in the new language when it
    // opens again, with no kind pressed.
    press("Language_Btn");
    EXPECT_EQ(text("Load_Btn/Text"), "LOAD GAME");
    press("Stat_Btn");
    EXPECT_EQ(text("Stat_Name_Text"), "Wood Tower") << "a panel shown before the switch follows it";
}

TEST_F(Panels, TheFirstMatchShowsAPlaceThenAKindThenStartAndNeverAgain) {
    new_match();
    ASSERT_NE(guide_target(), nullptr);
    EXPECT_TRUE(shown("Guide_Marker"));
    const SceneObject* place = guide_target();
    EXPECT_EQ(place->parent()->name(), "Easy0_Tower");
    EXPECT_EQ(place->name(), "") << "an open place, ready to build on";
    // The place has an empty name, so the guide's own target is pressed directly. The cast is
    // needed because guide_target() returns a const pointer while press() takes an object it may
    // change.
    ASSERT_TRUE(SceneHolder::press(const_cast<SceneObject&>(*place)));
    frames(1);
    ASSERT_NE(guide_target(), nullptr);
    EXPECT_EQ(guide_target()->name(), "Wood Tower") << "the kind the player can afford";
    // Choosing a place isn't enough to finish the guide; the flag is written when the tower is
    // built. The marker still goes on to Start_Btn in this match, and goes away once that is
    // pressed.
    EXPECT_EQ(settings.get_int(keys::guide_done, 0), 0);
    press("Tower_UI/Wood Tower");
    frames(1);
    EXPECT_EQ(settings.get_int(keys::guide_done, 0), 1) << "the first tower ends the guide for good";
    ASSERT_NE(guide_target(), nullptr);
    EXPECT_EQ(guide_target()->name(), "Start_Btn");
    press("Start_Btn");
    frames(1);
    EXPECT_EQ(guide_target(), nullptr);
    EXPECT_FALSE(shown("Guide_Marker"));
}

TEST(FirstGameGuide, AStoredValueOtherThanZeroShowsNoGuide) {
    // The game itself writes 1; 7 and -3 show that any value but zero counts as done. Each round
    // makes its own scene, because the value must be stored before the build and nothing may carry
    // over.
    for (int stored : {1, 7, -3}) {
        test::SceneHolder scene;
        scene.settings.set_int("guide_done", stored);
        build_main_scene(scene, Assets{NR_ASSETS_DIR});
        scene.runner.frame(1.0f / 60.0f);
        ASSERT_TRUE(scene.press(*scene.find_all_by_suffix("New_Game_Btn").front()));
        ASSERT_TRUE(scene.press(*scene.find_all_by_suffix("Game_Start_Btn").front()));
        // A few frames give the guide the chance to pick a target, so the null below isn't just a
        // guide that has yet to run.
        for (int i = 0; i < 3; ++i) scene.runner.frame(1.0f / 60.0f);
        EXPECT_EQ(scene.find_all_by_suffix("First_Game_Guide").front()->get_component<FirstGameGuide>()->target(),
                  nullptr)
            << stored;
        EXPECT_FALSE(scene.find_all_by_suffix("Guide_Marker").front()->active_in_hierarchy()) << stored;
    }
}

}  // namespace
