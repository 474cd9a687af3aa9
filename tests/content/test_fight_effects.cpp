// What the fight shows: hit flashes and merged damage numbers, kill coins and bursts, the castle
// flash with the life lost, the wave banner, and the range ring of a kind held in the panel. All
// of it pooled: the scene makes no object while a wave runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/fight_effects_layer.hpp"
#include "content/main_scene.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/match/range_ring.hpp"
#include "game/towers/single_target_kinds.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "whole_scene.hpp"

namespace {

using namespace nr;

class FightEffects : public nr::test::WholeScene {
protected:
    Ingame_Manager* im = nullptr;
    FightEffectsLayer* fx = nullptr;
    void SetUp() override {
        build_main_scene(scene, Assets{NR_ASSETS_DIR}, &runner);
        im = &main_scene_controllers(scene).ingame_manager;
        fx = one("Ingame/Fight_Effects").get_component<FightEffectsLayer>();
        frames(1);
        press("New_Game_Btn");
        press("Map0");
        press("Game_Start_Btn");
    }
};

TEST_F(FightEffects, KillsPopCoinsAndBurstsAndTheWaveMakesNoObject) {
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(im->fight_effects, fx);
    press("Easy0_Tower/#1");
    press("Tower_UI/Wood Tower");
    const std::size_t objects = object_count();
    press("Start_Btn");
    int most_numbers = 0, most_coins = 0, most_bursts = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        frames(1);
        most_numbers = std::max(most_numbers, fx->numbers_shown());
        most_coins = std::max(most_coins, fx->coins_shown());
        most_bursts = std::max(most_bursts, fx->bursts_shown());
        EXPECT_LE(fx->numbers_shown(), FightEffectsLayer::number_count);
    }
    EXPECT_GT(most_numbers, 0) << "hits float their damage up";
    EXPECT_GT(most_coins, 0) << "kills pop their coins";
    EXPECT_GT(most_bursts, 0) << "deaths leave a burst";
    EXPECT_EQ(object_count(), objects) << "every effect comes from a pool";
    frames(120);
    if (im->Monster_List.empty()) {
        EXPECT_EQ(fx->coins_shown(), 0) << "the pops go away";
        EXPECT_EQ(fx->bursts_shown(), 0);
    }
}

TEST_F(FightEffects, ManyHitsAtOnceMakeOneNumberAndTheFlashFades) {
    press("Start_Btn");
    for (int i = 0; i < 90 && im->Monster_List.empty(); ++i) frames(1);
    ASSERT_FALSE(im->Monster_List.empty());
    SceneObject& m = *im->Monster_List.front().get();
    Image& look = *m.get_component<Image>();
    const Color rest = look.color;
    for (int i = 0; i < 20; ++i) fx->hit(m, 3.0f);
    EXPECT_NE(look.color, rest) << "a hit flashes the monster";
    frames(12);
    EXPECT_EQ(look.color, rest) << "and the flash goes";
    EXPECT_EQ(fx->numbers_shown(), 1) << "twenty hits at once are one number";
    const Label* shown = nullptr;
    for (SceneObject* o : find_all_by_suffix("Fight_Effects/Damage_Number"))
        if (o->active_self()) shown = o->get_component<Label>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, "60");
    // More numbers than the pool holds: the oldest are taken over, never more are made.
    for (int i = 0; i < 3 * FightEffectsLayer::number_count; ++i) fx->reached_castle({0, 0, 0}, 1);
    EXPECT_EQ(fx->numbers_shown(), FightEffectsLayer::number_count);
}

// The damage waiting for its number is kept per monster: each monster hit gets its own number,
// and a monster hit again after its number went up gets a new one, over and over.
TEST_F(FightEffects, EveryMonsterHitGetsItsNumberAgainAfterTheLastOneWentUp) {
    press("Start_Btn");
    for (int i = 0; i < 600 && im->Monster_List.size() < 2; ++i) frames(1);
    ASSERT_GE(im->Monster_List.size(), 2u);
    SceneObject& a = *im->Monster_List[0].get();
    SceneObject& b = *im->Monster_List[1].get();
    auto shown_texts = [&] {
        std::vector<std::string> texts;
        for (SceneObject* o : find_all_by_suffix("Fight_Effects/Damage_Number"))
            if (o->active_self()) texts.push_back(o->get_component<Label>()->text);
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int i = 0; i < 600 && fx->numbers_shown() > 0; ++i) frames(1);
        ASSERT_EQ(fx->numbers_shown(), 0);
        fx->hit(a, 4.0f);
        fx->hit(b, 7.0f);
        fx->hit(a, 4.0f);
        frames(12);
        EXPECT_EQ(shown_texts(), (std::vector<std::string>{"7", "8"}));
    }
}

TEST_F(FightEffects, TheCastleFlashesAndTheLifeLabelShowsTheLoss) {
    Label& life = *one("Top_Bar/Life_Text").get_component<Label>();
    const Color rest = life.color;
    press("Start_Btn");
    SceneObject& flash = one("Fight_Effects/Castle_Flash");
    bool flashed = false;
    for (int i = 0; i < 60 * 60 && !flashed; ++i) {
        frames(1);
        flashed = flash.active_self();
    }
    ASSERT_TRUE(flashed) << "the first monster through flashes the castle";
    EXPECT_EQ(im->Life, 99);
    EXPECT_NE(life.color, rest) << "the life label flashes too";
    // The next monster comes a second later; the flash is over before.
    bool restored = false;
    for (int i = 0; i < 60 && !restored; ++i) {
        frames(1);
        restored = life.color == rest && !flash.active_self();
    }
    EXPECT_TRUE(restored);
}

TEST_F(FightEffects, AClearedWaveShowsABannerWithTheNewLevel) {
    SceneObject& banner = one("Dialogs/Wave_Banner");
    EXPECT_FALSE(banner.active_self());
    press("Start_Btn");
    for (int i = 0; i < 60 * 80 && !banner.active_self(); ++i) frames(1);
    ASSERT_TRUE(banner.active_self());
    EXPECT_EQ(im->Current_Level, 2);
    EXPECT_EQ(one("Wave_Banner/Level").get_component<Label>()->text, "Level 2");
    frames(120);
    EXPECT_FALSE(banner.active_self()) << "a short banner";
}

// Held down, a building button shows its kind's range around the chosen place; lifted over it,
// the tower is built and the selected tower's ring takes over.
TEST_F(FightEffects, HoldingAKindShowsItsRangeOnThePlace) {
    press("Easy0_Tower/#1");
    SceneObject& place = one("Easy0_Tower/#1");
    SceneObject& wood = one("Tower_UI/Wood Tower");
    SceneObject& ring = one("Ingame/Build_Range_Ring");
    const Vec3 at = wood.scene_position();
    services.input().edges = {{true, {at.x, at.y}}};
    services.input().pointer = {at.x, at.y};
    frames(1);
    ASSERT_TRUE(ring.active_in_hierarchy());
    EXPECT_EQ(ring.scene_position(), place.scene_position());
    EXPECT_FLOAT_EQ(ring.get_component<RangeRing>()->radius(), 260.0f);
    EXPECT_EQ(place.child_count(), 0) << "nothing built yet";
    // Slid off: no ring.
    services.input().pointer = {at.x, at.y + 400.0f};
    frames(1);
    EXPECT_FALSE(ring.active_in_hierarchy());
    services.input().pointer = {at.x, at.y};
    frames(1);
    services.input().edges = {{false, {at.x, at.y}}};
    frames(1);
    EXPECT_EQ(place.child_count(), 1) << "lifted over the button: built";
    EXPECT_FALSE(ring.active_in_hierarchy());
    EXPECT_TRUE(one("Ingame/Range_Ring").active_in_hierarchy()) << "the built tower's own ring";
}

}  // namespace

namespace {

// A single-target tower's aim turns to its target: the barrel ends up on the target's side.
TEST_F(FightEffects, ASingleTargetTowerTurnsToItsTarget) {
    press("Easy0_Tower/#1");
    press("Tower_UI/Wood Tower");
    SceneObject& tower = *one("Easy0_Tower/#1").child(0);
    SceneObject* barrel = tower.find("Aim/Barrel");
    ASSERT_NE(barrel, nullptr);
    press("Start_Btn");
    int checked = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        frames(1);
        auto* behaviour = tower.get_component<Wood_Tower>();
        SceneObject* target = behaviour ? behaviour->Enemy().get() : nullptr;
        if (!target || !target->active_in_hierarchy()) continue;
        const Vec3 t = tower.scene_position(), b = barrel->scene_position(), m = target->scene_position();
        const float to_barrel = std::atan2(b.y - t.y, b.x - t.x), to_target = std::atan2(m.y - t.y, m.x - t.x);
        float diff = std::fabs(to_barrel - to_target);
        diff = std::min(diff, 2.0f * std::numbers::pi_v<float> - diff);
        EXPECT_LT(diff, 0.35f) << "frame " << i;  // within the last frame's walk
        ++checked;
    }
    EXPECT_GT(checked, 10) << "the tower had a target for a while";
    // Area towers have no aim: their children stay their shots.
    EXPECT_EQ(one("Templates/snow_Tower").child_count(), 0);
}

}  // namespace
