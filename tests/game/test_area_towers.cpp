#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "tower_fixture.hpp"

namespace {

using nr::ObjectRef;
using nr::SceneObject;
using nr::Vec3;
using nr::test::open_place;
using nr::test::TowerScene;

constexpr int snow = 2;
constexpr int fire = 4;
constexpr float quarter = 0.25f;  // exact in binary, so the cycle's sums are exact

struct Area {
    TowerScene m;
    SceneObject* tower = nullptr;
    explicit Area(int kind, float snow_time = -1.0f) {
        if (snow_time >= 0.0f) m.settings.set_float(nr::keys::snow_time, snow_time);
        m.play_new_game();
        tower = m.build(kind, open_place);
    }
    Vec3 at(float dx, float dy = 0.0f) const { return m.place_at(open_place) + Vec3{dx, dy, 0}; }
    Vec3 outside() const { return at(0.0f, -1000.0f); }
    std::vector<ObjectRef> targets() const {
        std::vector<ObjectRef> out;
        for (SceneObject* s : tower->children()) out.push_back(s->get_component<nr::bullet>()->enemy);
        return out;
    }
};

}  // namespace

TEST(AreaTower, OneShotPerMonsterInOneStepInOrderOfEntry) {
    for (int kind : {snow, fire}) {
        Area a(kind);
        // They enter one step apart while no wave runs.
        SceneObject& m1 = a.m.still_monster(49, a.at(40));
        a.m.step_physics();
        SceneObject& m2 = a.m.still_monster(49, a.at(-40));
        a.m.step_physics();
        SceneObject& m3 = a.m.still_monster(49, a.at(0, 40));
        a.m.step_physics(2);
        EXPECT_EQ(a.tower->child_count(), 0);
        a.m.im->attack = true;
        a.m.step_physics();
        ASSERT_EQ(a.tower->child_count(), 3) << kind;
        std::vector<ObjectRef> expected{&m1, &m2, &m3};
        EXPECT_EQ(a.targets(), expected) << kind;
        for (SceneObject* s : a.tower->children()) {
            EXPECT_EQ(s->name(), kind == snow ? "Snow_Shot" : "Fire_Shot");
            EXPECT_TRUE(s->active_self());
        }
        a.m.step_physics(5);  // the cycle is running: no second volley
        EXPECT_EQ(a.tower->child_count(), 3);
    }
}

TEST(AreaTower, AMonsterEnteringJustAfterAVolleyWaitsForTheNext) {
    Area a(fire);
    a.m.im->attack = true;
    SceneObject& first = a.m.still_monster(49, a.at(40));
    a.m.frames(2, 0.02f);
    ASSERT_EQ(a.tower->child_count(), 1);
    SceneObject& late = a.m.still_monster(49, a.at(-40));
    a.m.frames(60, 0.02f);  // 1.2 s: reclaimed after 1.5 s at the earliest, next volley after 2 s
    ASSERT_EQ(a.tower->child_count(), 1);
    EXPECT_EQ(a.targets()[0], ObjectRef(&first));
    a.m.frames(50, 0.02f);
    std::vector<ObjectRef> expected{&first, &late};
    EXPECT_EQ(a.targets(), expected);
}

TEST(AreaTower, ShotsComeBackWhenTheCycleFallsBelowTheReclaimLine) {
    struct Row {
        int kind;
        float snow_time;  // < 0: not stored
        int frames_out;   // quarter-second frames (the volley's own included) before the reclaim
    };
    // Snow: 3 - n/4 < snow_time + 1.5; fire: 2 - n/4 < 0.5. The frame that reaches the line
    // exactly keeps the shots out.
    const Row rows[] = {{snow, -1, 7}, {snow, 0.5f, 5}, {snow, 1.5f, 1}, {snow, 2.0f, 1}, {fire, -1, 7}};
    for (const Row& r : rows) {
        Area a(r.kind, r.snow_time);
        const auto& q = r.kind == snow ? a.m.pool->Snow_Shot_OP : a.m.pool->Fire_Shot_OP;
        a.m.still_monster(49, a.at(40));
        a.m.still_monster(49, a.at(-40));
        a.m.frames(1, quarter);  // they enter
        const ObjectRef first_out = q.front();
        a.m.im->attack = true;
        a.m.frames(1, quarter);  // the volley, then the first tick of its cycle
        a.m.im->attack = false;  // no second volley while we watch; the reclaim runs anyway
        int n = 1;
        while (a.tower->child_count() > 0 && n < 20) {
            EXPECT_EQ(a.tower->child_count(), 2);
            a.m.frames(1, quarter);
            ++n;
        }
        EXPECT_EQ(n, r.frames_out) << r.kind << " " << r.snow_time;
        // Both shots went out and came back to the back of the queue.
        ASSERT_EQ(q.size(), 200u);
        EXPECT_TRUE(q[198] == first_out || q[199] == first_out);
        SceneObject* back = q.back().get();
        EXPECT_FALSE(back->active_self());
        EXPECT_EQ(back->parent(), a.m.pool_object);
    }
}

TEST(AreaTower, NextVolleyComesOneCycleAfterTheLast) {
    for (int kind : {snow, fire}) {
        Area a(kind);
        a.m.im->attack = true;
        a.m.still_monster(49, a.at(40));
        const auto& q = kind == snow ? a.m.pool->Snow_Shot_OP : a.m.pool->Fire_Shot_OP;
        std::vector<int> volleys;
        std::size_t last = q.size();
        for (int f = 0; f < 500 && volleys.size() < 3; ++f) {
            a.m.frames(1, 0.02f);
            if (q.size() < last) volleys.push_back(f);
            last = q.size();
        }
        ASSERT_EQ(volleys.size(), 3u);
        const float cycle = kind == snow ? 3.0f : 2.0f;
        for (std::size_t i = 1; i < volleys.size(); ++i) {
            float interval = static_cast<float>(volleys[i] - volleys[i - 1]) * 0.02f;
            EXPECT_GE(interval, cycle - 1e-4f);
            EXPECT_LE(interval, cycle + 0.02f + 1e-4f);
        }
    }
}

TEST(AreaTower, AShotWhoseMonsterDiesGoesBackOnceAndTheDeadAreDropped) {
    Area a(snow);
    a.m.im->attack = true;
    SceneObject& doomed = a.m.still_monster(49, a.at(40));
    SceneObject& other = a.m.still_monster(49, a.at(-40));
    a.m.frames(2, 0.02f);
    ASSERT_EQ(a.tower->child_count(), 2);
    SceneObject* its_shot = a.tower->child(0);
    ASSERT_EQ(its_shot->get_component<nr::bullet>()->enemy, ObjectRef(&doomed));

    TowerScene::unit(doomed).Death();
    a.m.frames(1, 0.02f);
    EXPECT_EQ(a.tower->child_count(), 1);
    EXPECT_EQ(a.m.pool->Snow_Shot_OP.back().get(), its_shot);
    EXPECT_FALSE(its_shot->active_self());

    a.m.frames(150, 0.02f);  // the reclaim and the next volley: only the living one gets a shot
    ASSERT_EQ(a.tower->child_count(), 1);
    EXPECT_EQ(a.targets()[0], ObjectRef(&other));
    std::unordered_set<ObjectRef> unique(a.m.pool->Snow_Shot_OP.begin(), a.m.pool->Snow_Shot_OP.end());
    EXPECT_EQ(unique.size(), a.m.pool->Snow_Shot_OP.size()) << "a shot went back twice";
    EXPECT_EQ(a.m.pool->Snow_Shot_OP.size(), 199u);
}

TEST(AreaTower, AMonsterLeavingKeepsItsShotUntilTheReclaim) {
    Area a(fire);
    a.m.im->attack = true;
    SceneObject& mon = a.m.still_monster(49, a.at(40));
    a.m.frames(2, 0.02f);
    ASSERT_EQ(a.tower->child_count(), 1);
    mon.set_scene_position(a.at(0, 300));  // just outside the range
    a.m.frames(30, 0.02f);
    ASSERT_EQ(a.tower->child_count(), 1);
    SceneObject* s = a.tower->child(0);
    EXPECT_EQ(s->scene_position(), mon.scene_position());  // it rides along outside the range
    a.m.frames(50, 0.02f);
    EXPECT_EQ(a.tower->child_count(), 0);
}

TEST(AreaTower, AnEmptyQueueEndsTheVolleyAndTheNextStepStartsOver) {
    Area a(snow);
    std::vector<ObjectRef> held;
    while (a.m.pool->Snow_Shot_OP.size() > 1) held.push_back(nr::Object_Pooling::take(a.m.pool->Snow_Shot_OP));
    SceneObject& m1 = a.m.still_monster(49, a.at(40));
    a.m.step_physics();
    a.m.still_monster(49, a.at(-40));
    a.m.step_physics(2);
    a.m.im->attack = true;
    a.m.step_physics();
    ASSERT_EQ(a.tower->child_count(), 1);  // the first entry got the last shot
    EXPECT_EQ(a.targets()[0], ObjectRef(&m1));
    // The cycle was not reset: as soon as shots are back the next step puts out a new volley.
    a.m.pool->give_back(a.m.pool->Snow_Shot_OP, *held.back().get());
    held.pop_back();
    a.m.pool->give_back(a.m.pool->Snow_Shot_OP, *held.back().get());
    held.pop_back();
    a.m.step_physics();
    EXPECT_EQ(a.tower->child_count(), 3);
}

// Entries put on the list from outside the contacts are looked at too: a monster that is
// inactive, or gone, is dropped at the next stay even when no trigger left the world since.
TEST(AreaTower, EntriesAddedFromOutsideAreSweptAtTheNextStay) {
    Area a(fire);
    SceneObject& sleeper = a.m.still_monster(49, a.outside());
    sleeper.set_active(false);
    SceneObject& inside = a.m.still_monster(49, a.at(40));
    a.m.step_physics(3);
    auto& list = a.tower->get_component<nr::Fire_Tower>()->Enemy_List;
    ASSERT_EQ(list, std::vector<ObjectRef>{&inside});
    list.push_back(&sleeper);
    list.push_back(ObjectRef());
    list.push_back(&inside);  // a duplicate that is alive stays
    a.m.step_physics();
    EXPECT_EQ(list, (std::vector<ObjectRef>{&inside, &inside}));
}
