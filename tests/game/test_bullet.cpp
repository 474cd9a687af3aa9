/*
 * Flies single shots frame by frame and checks their path, what ends them and which pool they
 * return to. A Flight starts a match with a launcher and a target; fire takes a shot from a pool
 * and launch parents, aims and names it, after which frames moves it. The name given at launch,
 * not the pool it came from, decides where the shot goes back. Tests therefore read pool sizes
 * after firing, when the shot is already missing from its pool.
 */
#include "game/towers/bullet.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tower_fixture.hpp"

namespace {

using nr::ObjectRef;
using nr::SceneObject;
using nr::Vec3;
using nr::test::TowerScene;

constexpr float frame = 1.0f / 64.0f;
// The furthest a shot moves in one frame: 700 units per second over 64 frames.
constexpr float reach = nr::bullet::flight_speed * frame;  // 10.9375, exact

// A match whose shots are fired by hand from a launcher at `from` at a plain target at `to`.
struct Flight {
    TowerScene m;
    // Both are bare objects without a monster, so a shot can sit on the default target without a
    // contact ending it.
    SceneObject* launcher = nullptr;
    SceneObject* target = nullptr;
    Flight(Vec3 from, Vec3 to) {
        m.play_new_game();
        launcher = &m.create("Launcher");
        launcher->set_local_position(from);
        target = &m.create("Target");
        target->set_local_position(to);
    }
    // Fires the top shot of a single-target stack the way a tower does.
    SceneObject& fire(nr::Object_Pooling::Stack& pool, const char* name, SceneObject* at = nullptr) {
        // Taking the shot removes it from its pool, and the result is dereferenced unchecked, so
        // the pool must not be empty.
        return launch(*nr::Object_Pooling::take(pool).get(), name, at);
    }
    SceneObject& fire(nr::Object_Pooling::Queue& pool, const char* name, SceneObject* at = nullptr) {
        return launch(*nr::Object_Pooling::take(pool).get(), name, at);
    }
    SceneObject& launch(SceneObject& s, const char* name, SceneObject* at) {
        s.set_parent(launcher);
        // Zeroed after the parenting, so the shot starts exactly on the launcher.
        s.set_local_position(Vec3{});
        s.set_active(true);
        // Without an explicit `at` the shot aims at the bare target.
        s.get_component<nr::bullet>()->enemy = at ? at : target;
        s.set_name(name);
        return s;
    }
};

// Covers the state of the shot itself; whether it entered a pool, and which one, has to be checked
// separately.
bool parked(const TowerScene& m, const SceneObject& s) {
    return !s.active_self() && s.parent() == m.pool_object && s.local_position() == Vec3{};
}

}  // namespace

TEST(Bullet, ATargetWithinOneFramesReachIsHitExactly) {
    Flight f({100, 200, 0}, {106.5f, 208.25f, 0});  // 10.4 away
    SceneObject& s = f.fire(f.m.pool->Wood_Shot_OP, "Wood_Shot");
    f.m.frames(1, frame);
    // Exact equality is intended: when the target is nearer than one reach, the shot takes its
    // position instead of flying a full step past it.
    EXPECT_EQ(s.scene_position(), f.target->scene_position());
    EXPECT_EQ(s.parent(), f.launcher);  // it flies as the tower's child
}

TEST(Bullet, AFarTargetIsApproachedByOneFramesReachAlongTheStraightLine) {
    Flight f({0, 0, 0}, {300, 400, 0});  // 500 away, direction (0.6, 0.8)
    SceneObject& s = f.fire(f.m.pool->Stone_Shot_OP, "Stone_Shot");
    f.m.frames(1, frame);
    Vec3 p = s.scene_position();
    EXPECT_NEAR(p.x, 0.6f * reach, 1e-3f);
    EXPECT_NEAR(p.y, 0.8f * reach, 1e-3f);
    f.m.frames(44, frame);  // 45 frames: 492.2 covered
    // After 45 frames 7.8125 units remain, less than one reach, so frame 46 lands exactly.
    EXPECT_NEAR(nr::distance(s.scene_position(), f.target->scene_position()), 500.0f - 45 * reach, 1e-2f);
    f.m.frames(1, frame);
    EXPECT_EQ(s.scene_position(), f.target->scene_position());
}

TEST(Bullet, AllThreeCoordinatesMoveTogether) {
    // The two differ in z alone, so a flight that ignored z would leave the shot at the origin.
    Flight f({0, 0, 0}, {0, 0, 5});
    SceneObject& s = f.fire(f.m.pool->Water_Shot_OP, "Water_Shot");
    f.m.frames(1, frame);
    EXPECT_EQ(s.scene_position(), (Vec3{0, 0, 5}));
}

TEST(Bullet, FollowsAMovingTarget) {
    Flight f({0, 0, 0}, {200, 0, 0});
    SceneObject& s = f.fire(f.m.pool->Bomb_Shot_OP, "Bomb_Shot");
    for (int i = 0; i < 40; ++i) {
        // The target circles; the shot turns after it every frame.
        float a = static_cast<float>(i) * 0.1f;
        f.target->set_local_position({200.0f * std::cos(a), 200.0f * std::sin(a), 0.0f});
        Vec3 before = s.scene_position();
        f.m.frames(1, frame);
        Vec3 step = s.scene_position() - before;
        Vec3 toward = f.target->scene_position() - before;
        // Within one reach the step is shortened to land on the target, so the full length is
        // expected only beyond that.
        if (toward.length() > reach) {
            // Each step points at where the target is now.
            EXPECT_NEAR(step.length(), reach, 1e-3f);
            // The cross product is zero when step and direction are parallel. Scaling the
            // tolerance by the distance allows the step to stray 0.01 units sideways, however far
            // away the target is.
            EXPECT_NEAR(step.x * toward.y - step.y * toward.x, 0.0f, 1e-2f * toward.length());
        }
    }
    f.target->set_local_position({10, 10, 0});
    // The shot never leaves the circle of radius 200, so it is at most about 215 units away, and
    // 40 frames cover 437.5.
    f.m.frames(40, frame);
    EXPECT_EQ(s.scene_position(), f.target->scene_position());
}

TEST(Bullet, EveryFlyingKindGoesBackToItsOwnPoolWhenItsTargetIsInactive) {
    struct Row {
        const char* name;
        bool queue;
    };
    const Row rows[] = {{"Wood_Shot", false},   {"Stone_Shot", false}, {"Water_Shot", false},
                        {"Bomb_Shot", false},   {"Random_Shot", false}, {"Half_Shot", false},
                        {"Money_Shot", false},  {"Snow_Shot", true},    {"Fire_Shot", true}};
    for (const Row& r : rows) {
        Flight f({0, 0, 0}, {500, 0, 0});
        nr::Object_Pooling& p = *f.m.pool;
        const std::string n = r.name;
        // Both references must bind to something, so the last branch of each choice also catches
        // rows of the other sort. r.queue decides which of the two is used.
        auto& stack = n == "Wood_Shot"     ? p.Wood_Shot_OP
                      : n == "Stone_Shot"  ? p.Stone_Shot_OP
                      : n == "Water_Shot"  ? p.Water_Shot_OP
                      : n == "Bomb_Shot"   ? p.Bomb_Shot_OP
                      : n == "Random_Shot" ? p.Random_Shot_OP
                      : n == "Half_Shot"   ? p.Half_Shot_OP
                                           : p.Money_Shot_OP;
        auto& queue = n == "Snow_Shot" ? p.Snow_Shot_OP : p.Fire_Shot_OP;
        // A shot taken from one pool and named after the kind goes back by its name.
        SceneObject& s = r.queue ? f.fire(queue, r.name) : f.fire(stack, r.name);
        f.m.frames(3, frame);
        // Read while the shot is out, so its return shows as exactly one more.
        const std::size_t stack_before = stack.size(), queue_before = queue.size();
        // Three frames cover about 33 of the 500 units, so the target vanishes while the shot is
        // in mid-flight.
        f.target->set_active(false);
        f.m.frames(1, frame);
        EXPECT_TRUE(parked(f.m, s)) << r.name;
        if (r.queue) {
            EXPECT_EQ(queue.size(), queue_before + 1) << r.name;
            EXPECT_EQ(queue.back().get(), &s) << r.name;
        } else {
            EXPECT_EQ(stack.size(), stack_before + 1) << r.name;
            EXPECT_EQ(stack.back().get(), &s) << r.name;
        }
        f.m.frames(5, frame);  // parked: no second return
        // A parked shot still has an inactive target, so a return that ignored the parked state
        // would add it to the pool again.
        EXPECT_EQ(r.queue ? queue.size() : stack.size(), (r.queue ? queue_before : stack_before) + 1) << r.name;
    }
}

TEST(Bullet, ATargetRemovedFromTheSceneOrNeverSetSendsTheShotBack) {
    Flight f({0, 0, 0}, {500, 0, 0});
    SceneObject& s = f.fire(f.m.pool->Half_Shot_OP, "Half_Shot");
    f.m.frames(2, frame);
    f.target->destroy();
    f.m.frames(1, frame);  // removed at the end of this frame
    f.m.frames(1, frame);
    EXPECT_TRUE(parked(f.m, s));
    EXPECT_EQ(f.m.pool->Half_Shot_OP.back().get(), &s);

    SceneObject& stand_in = f.m.create("Stand_In");  // `target` is gone
    SceneObject& aimless = f.fire(f.m.pool->Random_Shot_OP, "Random_Shot", &stand_in);
    // Cleared before any frame runs, so the shot flies as if no target had ever been set.
    aimless.get_component<nr::bullet>()->enemy = ObjectRef();
    f.m.frames(1, frame);
    EXPECT_TRUE(parked(f.m, aimless));
    EXPECT_EQ(f.m.pool->Random_Shot_OP.back().get(), &aimless);
}

TEST(Bullet, ASingleTargetShotEndsOnTheFirstMonsterInItsPath) {
    Flight f({0, -800, 0}, {0, 0, 0});
    SceneObject& target = f.m.still_monster(49, {0, 0, 0});
    SceneObject& in_path = f.m.still_monster(49, {0, -400, 0});
    // Both monsters are made with the same number, so one reading serves as the full value for
    // each.
    const float full = TowerScene::hp(target);
    SceneObject& s = f.fire(f.m.pool->Wood_Shot_OP, "Wood_Shot", &target);
    // 60 frames cover 656 units: past the monster at 400 and short of the target at 800. The shot
    // can be parked here only because of the contact on the way.
    f.m.frames(60, frame);
    EXPECT_TRUE(parked(f.m, s));
    EXPECT_EQ(f.m.pool->Wood_Shot_OP.back().get(), &s);
    EXPECT_FLOAT_EQ(TowerScene::hp(in_path), full - 60.0f);  // the wood tower's power
    EXPECT_FLOAT_EQ(TowerScene::hp(target), full);
}

TEST(Bullet, SnowAndFireShotsRideOnTheirTargetInsteadOfEndingOnContact) {
    for (const char* kind : {"Snow_Shot", "Fire_Shot"}) {
        Flight f({0, -300, 0}, {0, 0, 0});
        SceneObject& target = f.m.still_monster(49, {0, 0, 0});
        auto& queue = std::string(kind) == "Snow_Shot" ? f.m.pool->Snow_Shot_OP : f.m.pool->Fire_Shot_OP;
        SceneObject& s = f.fire(queue, kind, &target);
        // The shot arrives in frame 28 of 100 and then stays in touch with the monster for the
        // rest.
        f.m.frames(100, frame);
        EXPECT_TRUE(s.active_self()) << kind;
        EXPECT_EQ(s.parent(), f.launcher) << kind;
        EXPECT_EQ(s.scene_position(), target.scene_position()) << kind;
    }
}

TEST(Bullet, BeamAndStrikeNamesAreNeverReturnedByTheFlight) {
    for (const char* kind : {"Laser_Shot", "Lightning_Shot"}) {
        Flight f({0, -300, 0}, {0, 0, 0});
        SceneObject& monster = f.m.still_monster(49, {0, 0, 0});
        SceneObject& s = f.m.shot(kind, {0, -300, 0});
        // This shot is not taken from a pool, so the flight gets its target and its pools by hand.
        auto& flight = s.add_component<nr::bullet>();
        flight.enemy = &monster;
        flight.pools = f.m.pool;
        const auto pooled = f.m.pooled_shots().size();
        f.m.frames(60, frame);  // it reaches the monster and touches it
        EXPECT_TRUE(s.active_self()) << kind;
        TowerScene::unit(monster).Death();
        f.m.frames(2, frame);  // the target is inactive now
        // Neither the contact nor the loss of the target ends these shots; the towers that laid
        // them take them back.
        EXPECT_TRUE(s.active_self()) << kind;
        EXPECT_EQ(f.m.pooled_shots().size(), pooled) << kind;
    }
}

TEST(Bullet, ANameOfNoKindIsParkedWithoutEnteringAnyPool) {
    Flight f({0, 0, 0}, {500, 0, 0});
    SceneObject& s = f.fire(f.m.pool->Wood_Shot_OP, "Mystery_Shot");
    // Counted after the shot left the wood pool. The total staying the same shows that it did not
    // go back there either.
    const auto pooled = f.m.pooled_shots().size();
    f.target->set_active(false);
    f.m.frames(1, frame);
    EXPECT_TRUE(parked(f.m, s));
    EXPECT_EQ(f.m.pooled_shots().size(), pooled);
}
