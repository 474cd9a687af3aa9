/*
 * Checks how Start_Square and Hidden_1 drift: one unit per frame along move_x and move_y, a new
 * direction when the timer runs out, and a turn inward at the edges. DriftScene runs the first
 * frame so that start() has made its random draws, then set overwrites place, direction and timer
 * with known values. Random results are gathered into sets over many seeds and compared with the
 * full set of allowed outcomes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "game/shell/hidden_1.hpp"
#include "game/shell/start_square.hpp"
#include "support/scene_holder.hpp"

namespace {

using namespace nr;

// One drifting object of kind T under a canvas, its first frame already run.
template <class T>
struct DriftScene : test::SceneHolder {
    SceneObject* obj = nullptr;
    T* drift = nullptr;

    explicit DriftScene(std::uint32_t seed) : SceneHolder(seed) {
        SceneObject& canvas = create("Canvas");
        obj = &create("Cloud", &canvas);
        drift = &obj->add_component<T>();
        // start() draws a place and a direction, so it has to run before set; otherwise it would
        // overwrite the values under test.
        runner.frame(0.0f);
    }
    // Puts the object at `at` heading (mx, my), with the direction timer far off.
    void set(Vec3 at, int mx, int my, float time = 100.0f) {
        obj->set_local_position(at);
        drift->move_x = mx;
        drift->move_y = my;
        drift->time = time;
    }
};

TEST(DriftingObjects, EdgeTurnsPointBackInside) {
    struct Row {
        const char* where;
        Vec3 at;
        int mx, my;
        std::set<int> xs, ys;  // directions seen after one frame, over many runs
    };
    // The edges lie at 470 and 900 on either side. From -469 heading -1 the step reaches -470 and
    // turns the object, while from -468 it stops at -469 and the direction stays.
    const Row rows[] = {
        {"inside: no turn", {0, 0, 0}, 1, -1, {1}, {-1}},
        {"stepping onto the left edge", {-469, 0, 0}, -1, 0, {0, 1}, {0}},
        {"beyond the left edge, standing", {-474, 10, 0}, 0, 1, {0, 1}, {1}},
        {"onto the right edge", {469, 0, 0}, 1, 1, {-1, 0}, {1}},
        {"onto the bottom edge", {5, -899, 0}, 1, -1, {1}, {0, 1}},
        {"onto the top edge", {5, 899, 0}, -1, 1, {-1}, {-1, 0}},
        {"top-left corner: both turn", {-470, 900, 0}, -1, 1, {0, 1}, {-1, 0}},
        {"bottom-right corner: both turn", {470, -900, 0}, 0, 0, {-1, 0}, {0, 1}},
        {"one short of the edge", {-468, 898, 0}, -1, 1, {-1}, {1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.where);
        std::set<int> xs, ys;
        // A turn picks at random between standing still and heading inward, so many seeds are
        // needed to see both.
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            DriftScene<Start_Square> d(seed);
            d.set(r.at, r.mx, r.my);
            d.runner.frame(1.0f / 60);
            const Vec3 p = d.obj->local_position();
            // The step uses the direction from before the frame; the edge check comes afterwards
            // and affects the next step.
            EXPECT_EQ(p.x, r.at.x + static_cast<float>(r.mx));
            EXPECT_EQ(p.y, r.at.y + static_cast<float>(r.my));
            xs.insert(d.drift->move_x);
            ys.insert(d.drift->move_y);
        }
        EXPECT_EQ(xs, r.xs);
        EXPECT_EQ(ys, r.ys);
    }
}

TEST(DriftingObjects, StartPlaceAndDirectionAreDrawnInTheirRanges) {
    std::set<int> xs, ys;
    bool stood_still = false;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        test::SceneHolder scene(seed);
        SceneObject& o = scene.create("Bat");
        auto& d = o.add_component<Hidden_1>();
        // Called directly instead of through a frame, so no step is added to the drawn place.
        d.start();
        const Vec3 p = o.local_position();
        EXPECT_EQ(p.x, static_cast<float>(static_cast<int>(p.x))) << "whole numbers";
        // The upper ends are one short of 475 and 900 because the draw excludes its upper bound.
        EXPECT_GE(p.x, -475.0f);
        EXPECT_LE(p.x, 474.0f);
        EXPECT_GE(p.y, -900.0f);
        EXPECT_LE(p.y, 899.0f);
        xs.insert(d.move_x);
        ys.insert(d.move_y);
        stood_still = stood_still || (d.move_x == 0 && d.move_y == 0);
    }
    EXPECT_EQ(xs, (std::set<int>{-1, 0, 1}));
    EXPECT_EQ(ys, (std::set<int>{-1, 0, 1}));
    EXPECT_TRUE(stood_still) << "standing still is one of the nine directions";
}

TEST(DriftingObjects, AnObjectAtTheLowestStartXTurnsAtOnce) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        test::SceneHolder scene(seed);
        SceneObject& o = scene.create("Cloud");
        auto& d = o.add_component<Start_Square>();
        scene.runner.frame(0.0f);  // start() and the first step
        // A start place can lie beyond the edge at -470, so an object may need turning before it
        // has ever been inside.
        o.set_local_position({-474, 0, 0});
        d.move_x = -1;
        scene.runner.frame(1.0f / 60);
        EXPECT_GE(d.move_x, 0) << "seed " << seed;
    }
}

TEST(DriftingObjects, DirectionIsRedrawnEveryThreeSecondsAndCorrectedAtAnEdge) {
    std::set<int> after_redraw;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        DriftScene<Start_Square> d(seed);
        // 0.01 s is less than the frame's 1/60 s, so the redraw falls in this very frame.
        d.set({-480, 0, 0}, -1, 0, 0.01f);  // the timer runs out beyond the left edge
        d.runner.frame(1.0f / 60);
        // The timer restarts at a full 3 s; the overrun of the last frame is not carried over.
        EXPECT_EQ(d.drift->time, 3.0f);
        EXPECT_GE(d.drift->move_x, 0) << "an outward redraw is turned in the same frame";
        // y is 0, far from both edges, so move_y shows the redraw without any correction.
        after_redraw.insert(d.drift->move_y);
    }
    EXPECT_EQ(after_redraw, (std::set<int>{-1, 0, 1})) << "the redraw covers every direction";

    DriftScene<Start_Square> d(7);
    d.set({0, 0, 0}, 1, 1, 3.0f);
    d.runner.frame(2.5f);
    EXPECT_FLOAT_EQ(d.drift->time, 0.5f);
    EXPECT_EQ(d.drift->move_x, 1) << "no redraw before the timer runs out";
}

TEST(DriftingObjects, StepIsOneUnitPerFrameWhateverTheFrameTime) {
    for (float dt : {1.0f / 30, 1.0f / 60, 0.0f}) {
        SCOPED_TRACE(std::to_string(dt));
        DriftScene<Start_Square> d(3);
        d.set({0, 0, 0}, 1, -1);
        // Even a frame time of 0 moves the object, so its speed on screen follows the frame rate.
        for (int i = 0; i < 30; ++i) d.runner.frame(dt);
        EXPECT_EQ(d.obj->local_position().x, 30.0f);
        EXPECT_EQ(d.obj->local_position().y, -30.0f);
    }
}

TEST(DriftingObjects, ATurnedObjectStepsAlongItsOwnAxes) {
    DriftScene<Start_Square> d(3);
    d.set({0, 0, 0}, 1, 0);
    d.obj->set_local_rotation(90.0f);
    for (int i = 0; i < 10; ++i) d.runner.frame(1.0f / 60);
    // Turned by 90 degrees, its own x axis points along the parent's y. The tolerance absorbs
    // rounding in the rotation.
    EXPECT_NEAR(d.obj->local_position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(d.obj->local_position().y, 10.0f, 1e-4f);
}

TEST(DriftingObjects, HiddenOneStandsStillWhileItsCountIsAboveFour) {
    DriftScene<Hidden_1> d(5);
    d.set({100, 100, 0}, 1, 1, 0.01f);
    d.drift->count = 5;
    d.runner.frame(1.0f / 60);
    EXPECT_EQ(d.obj->local_position(), (Vec3{100, 100, 0}));
    EXPECT_EQ(d.drift->time, 0.01f) << "the timer waits too";
    // At a count of 5 a further click no longer changes it; Click_Start is what sets the object
    // moving again.
    d.drift->Click_Hidden_1();
    EXPECT_EQ(d.drift->count, 5);
    d.drift->Click_Start();
    EXPECT_EQ(d.drift->count, 0);
    d.runner.frame(1.0f / 60);
    // The timer runs out in this frame too, yet the step still follows the old direction (1, 1),
    // so the redraw takes effect from the next frame.
    EXPECT_EQ(d.obj->local_position(), (Vec3{101, 101, 0}));
    EXPECT_EQ(d.drift->time, 3.0f);

    d.set({101, 101, 0}, -1, 0);
    d.drift->count = 4;  // stopping needs more than 4
    d.runner.frame(1.0f / 60);
    EXPECT_EQ(d.obj->local_position(), (Vec3{100, 101, 0}));
}

}  // namespace
