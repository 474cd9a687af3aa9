#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/trigger_layers.hpp"
#include "tower_fixture.hpp"

namespace {

using nr::ObjectRef;
using nr::SceneObject;
using nr::Vec3;
using nr::test::open_place;
using nr::test::TowerScene;

constexpr float step = 0.02f;  // one physics step per frame

// A match with a tower of `kind` on the open place, a wave running, and shots that never hit,
// so every shot fired stays out as a child of the tower.
struct Range {
    TowerScene m;
    SceneObject* tower = nullptr;
    explicit Range(int kind) {
        m.play_new_game();
        m.services.physics().set_layers_meet(nr::trigger_layer::monster, nr::trigger_layer::shot, false);
        tower = m.build(kind, open_place);
        m.im->attack = true;
    }
    Vec3 at(float dx, float dy = 0.0f) const { return m.place_at(open_place) + Vec3{dx, dy, 0}; }
    Vec3 outside() const { return at(0.0f, -1000.0f); }
    // Targets of the shots out, in the order they were fired.
    std::vector<ObjectRef> targets() const {
        std::vector<ObjectRef> out;
        for (SceneObject* s : TowerScene::shots_of(*tower)) out.push_back(s->get_component<nr::bullet>()->enemy);
        return out;
    }
    ObjectRef last_target() const { return targets().back(); }
};

nr::SingleTargetTower& behaviour(SceneObject& tower) { return *tower.get_component<nr::SingleTargetTower>(); }

// Sends the monster it touches back to its pool from inside the contact's enter.
class Reaper : public nr::ComponentOf<Reaper> {
public:
    void on_trigger_enter(nr::Trigger& other) override {
        if (auto* m = other.object().get_component<nr::Monster>()) m->Death();
    }
};

}  // namespace

TEST(SingleTargetTower, KeepsTheFirstReportedTargetWhileAnotherIsInRange) {
    Range r(0);
    SceneObject& first = r.m.still_monster(49, r.at(50));
    SceneObject& second = r.m.still_monster(49, r.outside());
    r.m.frames(1, step);  // first enters
    EXPECT_EQ(behaviour(*r.tower).Enemy(), ObjectRef(&first));
    second.set_scene_position(r.at(-50));
    r.m.frames(100, step);  // 2 s: four wood shots
    ASSERT_GE(TowerScene::shot_count(*r.tower), 4);
    for (ObjectRef t : r.targets()) EXPECT_EQ(t, ObjectRef(&first));
    EXPECT_EQ(behaviour(*r.tower).Enemy(), ObjectRef(&first));
}

TEST(SingleTargetTower, ATargetThatDiesIsReplacedAtTheNextStepAndItsShotsGoBack) {
    Range r(0);
    SceneObject& first = r.m.still_monster(49, r.at(50));
    r.m.frames(2, step);
    SceneObject& second = r.m.still_monster(49, r.at(-50));
    r.m.frames(30, step);
    ASSERT_GE(TowerScene::shot_count(*r.tower), 1);
    for (ObjectRef t : r.targets()) ASSERT_EQ(t, ObjectRef(&first));

    TowerScene::unit(first).Death();
    r.m.frames(1, step);  // the shots at the dead target go back; the next stay picks `second`
    EXPECT_EQ(behaviour(*r.tower).Enemy(), ObjectRef(&second));
    for (ObjectRef t : r.targets()) EXPECT_EQ(t, ObjectRef(&second));
    EXPECT_EQ(r.m.pool->Wood_Shot_OP.size() + static_cast<std::size_t>(TowerScene::shot_count(*r.tower)), 100u);
    r.m.frames(50, step);
    ASSERT_GE(TowerScene::shot_count(*r.tower), 1);
    for (ObjectRef t : r.targets()) EXPECT_EQ(t, ObjectRef(&second));
}

TEST(SingleTargetTower, ATargetThatDiesInADeliveryIsReplacedByALaterStayOfTheSameStep) {
    // The cooldown runs after a shot, so the tower's stays do nothing until the target goes;
    // here it goes in the middle of a step's delivery (an enter before the stays), and the
    // tower's stay with `second` in that same step must take `second`.
    Range r(0);
    SceneObject& first = r.m.still_monster(49, r.at(50));
    SceneObject& second = r.m.still_monster(49, r.at(-50));
    r.m.frames(3, step);
    ASSERT_EQ(TowerScene::shot_count(*r.tower), 1);
    ASSERT_EQ(behaviour(*r.tower).Enemy(), ObjectRef(&first));
    r.m.step_physics(3);  // stays only: the cooldown does not run
    SceneObject& reaper = r.m.create("Reaper");
    auto& ring = reaper.add_component<nr::CircleTrigger>();
    ring.set_layer(nr::trigger_layer::road_end);
    ring.set_radius(10.0f);
    reaper.add_component<Reaper>();
    reaper.set_scene_position(first.scene_position());
    r.m.step_physics(1);
    EXPECT_FALSE(first.active_self());
    EXPECT_EQ(behaviour(*r.tower).Enemy(), ObjectRef(&second));
}

TEST(SingleTargetTower, ATargetThatLeavesIsDroppedButShotsAlreadyFiredKeepChasingIt) {
    Range r(1);  // stone: slow shots, so one is still out when the target leaves
    SceneObject& first = r.m.still_monster(49, r.at(150));
    SceneObject& second = r.m.still_monster(49, r.at(-150));
    r.m.frames(2, step);
    ASSERT_EQ(TowerScene::shot_count(*r.tower), 1);
    EXPECT_EQ(r.last_target(), ObjectRef(&first));

    first.set_scene_position(r.at(1000));  // out of range
    r.m.frames(1, step);
    EXPECT_EQ(behaviour(*r.tower).Enemy(), ObjectRef(&second));
    ASSERT_EQ(TowerScene::shot_count(*r.tower), 1);  // the stone shot chases `first` outside the range
    EXPECT_TRUE(TowerScene::shots_of(*r.tower).at(0)->active_self());
    EXPECT_EQ(r.last_target(), ObjectRef(&first));
    r.m.frames(60, step);  // past the 1 s cooldown
    EXPECT_EQ(r.last_target(), ObjectRef(&second));
}

TEST(SingleTargetTower, ANonTargetLeavingChangesNothing) {
    Range r(0);
    SceneObject& first = r.m.still_monster(49, r.at(50));
    SceneObject& other = r.m.still_monster(49, r.outside());
    r.m.frames(1, step);
    other.set_scene_position(r.at(-50));
    r.m.frames(2, step);
    other.set_scene_position(r.outside());
    r.m.frames(2, step);
    EXPECT_EQ(behaviour(*r.tower).Enemy(), ObjectRef(&first));
}

TEST(SingleTargetTower, CooldownAfterAShotFollowsItsKind) {
    struct Row {
        int kind;
        const char* shot;
        float speed_override;  // < 0: the catalogue as built
        float cooldown;
    };
    const Row rows[] = {
        {0, "Wood_Shot", -1, 0.5f},   {1, "Stone_Shot", -1, 1.0f},  {3, "Water_Shot", -1, 0.2f},
        {6, "Bomb_Shot", -1, 2.0f},   {8, "Random_Shot", -1, 4.0f}, {9, "Half_Shot", -1, 3.0f},
        {10, "Money_Shot", -1, 1.0f}, {8, "Random_Shot", 2.5f, 2.5f}, {9, "Half_Shot", 2.1f, 2.1f},
        {10, "Money_Shot", 0.4f, 0.4f},
    };
    for (const Row& row : rows) {
        Range r(row.kind);
        if (row.speed_override >= 0) r.m.im->Tower_List[static_cast<std::size_t>(row.kind)].Speed(row.speed_override);
        r.m.still_monster(49, r.at(30));
        std::vector<int> fired_at;  // frame of each shot
        for (int f = 0; f < 600 && fired_at.size() < 3; ++f) {
            const int before = TowerScene::shot_count(*r.tower);
            r.m.frames(1, step);
            if (TowerScene::shot_count(*r.tower) > before) fired_at.push_back(f);
            EXPECT_LE(TowerScene::shot_count(*r.tower), before + 1) << row.shot << ": at most one shot per step";
        }
        ASSERT_EQ(fired_at.size(), 3u) << row.shot;
        EXPECT_EQ(TowerScene::shots_of(*r.tower).at(0)->name(), row.shot);
        for (std::size_t i = 1; i < fired_at.size(); ++i) {
            const float interval = static_cast<float>(fired_at[i] - fired_at[i - 1]) * step;
            EXPECT_GE(interval, row.cooldown - 1e-4f) << row.shot;
            EXPECT_LE(interval, row.cooldown + step + 1e-4f) << row.shot;
        }
    }
}

TEST(SingleTargetTower, FiresAtCountExactlyZeroButOnlyFromTheFirstStay) {
    Range r(0);
    r.m.still_monster(49, r.at(30));
    // No frame has run since the tower was built, so its count is exactly 0.
    r.m.step_physics();  // the contact begins: enter only
    EXPECT_EQ(TowerScene::shot_count(*r.tower), 0);
    r.m.step_physics();  // first stay
    EXPECT_EQ(TowerScene::shot_count(*r.tower), 1);
    r.m.step_physics();  // count is 0.5 now: no second shot in the same cooldown
    EXPECT_EQ(TowerScene::shot_count(*r.tower), 1);
}

TEST(SingleTargetTower, PicksATargetButNeverFiresWithoutAWave) {
    Range r(0);
    r.m.im->attack = false;
    SceneObject& mon = r.m.still_monster(49, r.at(30));
    r.m.frames(200, step);
    EXPECT_EQ(TowerScene::shot_count(*r.tower), 0);
    EXPECT_EQ(behaviour(*r.tower).Enemy(), ObjectRef(&mon));
    r.m.im->attack = true;  // the wait has spent the cooldown: the first stay of the wave fires
    r.m.frames(1, step);
    EXPECT_EQ(TowerScene::shot_count(*r.tower), 1);
}

TEST(SingleTargetTower, WithNoMonsterInRangeNothingIsFiredHoweverLongItWaited) {
    Range r(3);
    SceneObject& mon = r.m.still_monster(49, r.outside());
    r.m.frames(300, step);
    EXPECT_EQ(TowerScene::shot_count(*r.tower), 0);
    EXPECT_EQ(r.m.pool->Water_Shot_OP.size(), 200u);
    mon.set_scene_position(r.at(20));
    r.m.frames(1, step);  // enter
    EXPECT_EQ(TowerScene::shot_count(*r.tower), 0);
    r.m.frames(1, step);  // first stay fires at once
    EXPECT_EQ(TowerScene::shot_count(*r.tower), 1);
}

TEST(SingleTargetTower, AnEmptyPoolFiresNothingAndTheNextStepTriesAgain) {
    Range r(0);
    std::vector<ObjectRef> held;
    while (!r.m.pool->Wood_Shot_OP.empty()) held.push_back(nr::Object_Pooling::take(r.m.pool->Wood_Shot_OP));
    r.m.still_monster(49, r.at(30));
    r.m.frames(20, step);
    EXPECT_EQ(TowerScene::shot_count(*r.tower), 0);
    r.m.pool->give_back(r.m.pool->Wood_Shot_OP, *held.back().get());
    r.m.frames(1, step);
    ASSERT_EQ(TowerScene::shot_count(*r.tower), 1);
    EXPECT_EQ(TowerScene::shots_of(*r.tower).at(0), held.back().get());  // a stack: the shot given back last
}

TEST(SingleTargetTower, AFiredShotStartsOnTheTowerActiveNamedAndAimed) {
    Range r(6);
    SceneObject& mon = r.m.still_monster(49, r.at(150));
    SceneObject* top = r.m.pool->Bomb_Shot_OP.back().get();
    r.m.step_physics(2);
    ASSERT_EQ(TowerScene::shot_count(*r.tower), 1);
    SceneObject* s = TowerScene::shots_of(*r.tower).at(0);
    EXPECT_EQ(s, top);
    EXPECT_TRUE(s->active_self());
    EXPECT_EQ(s->name(), "Bomb_Shot");
    EXPECT_EQ(s->local_position(), Vec3{});
    EXPECT_EQ(s->get_component<nr::bullet>()->enemy, ObjectRef(&mon));
}
