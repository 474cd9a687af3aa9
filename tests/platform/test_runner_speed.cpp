// The frame loop's speed and pause: faster means more whole frames, never longer ones; paused
// means presses and update(0) only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/layer_names.hpp"
#include "platform/button.hpp"
#include "platform/memory_settings.hpp"
#include "platform/physics_world.hpp"
#include "platform/runner.hpp"
#include "platform/scene.hpp"
#include "platform/trigger.hpp"

using namespace nr;

namespace {

using nr::test::Layer;

// Records each update's dt, the game time it saw and whether the back key was down.
class Recorder : public ComponentOf<Recorder> {
public:
    std::vector<float>* dts = nullptr;
    std::vector<double>* times = nullptr;
    int* backs = nullptr;
    void update(float dt) override {
        if (dts) dts->push_back(dt);
        if (times) times->push_back(scene().time());
        if (backs && scene().input().back_pressed) ++*backs;
    }
};

// Walks right at a fixed speed and counts the trigger enters it gets.
class Walker : public ComponentOf<Walker> {
public:
    float speed = 0.0f;
    int enters = 0;
    void update(float dt) override {
        Vec3 p = object().local_position();
        object().set_local_position({p.x + speed * dt, p.y, p.z});
    }
    void on_trigger_enter(Trigger&) override { ++enters; }
};

struct RunnerSpeed : ::testing::Test {
    MemorySettings settings;
    Scene scene{settings};
    Runner runner{scene};
    std::vector<float> dts;
    std::vector<double> times;
    int backs = 0;

    Recorder& recorder() {
        auto& r = scene.create("rec").add_component<Recorder>();
        r.dts = &dts;
        r.times = &times;
        r.backs = &backs;
        return r;
    }
};

TEST_F(RunnerSpeed, EachSpeedRunsThatManyWholeFrames) {
    recorder();
    struct Case {
        int asked, frames;
    };
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{4, 4}, Case{0, 1}, Case{-3, 1}}) {
        dts.clear();
        runner.set_speed(c.asked);
        runner.frame(0.016f);
        ASSERT_EQ(dts.size(), static_cast<std::size_t>(c.frames)) << "speed " << c.asked;
        for (float dt : dts) EXPECT_FLOAT_EQ(dt, 0.016f) << "never a longer step, speed " << c.asked;
    }
}

TEST_F(RunnerSpeed, FastFramesKeepPhysicsStepsAndGameTime) {
    recorder();
    runner.set_speed(4);
    int steps = 0;
    for (int i = 0; i < 15; ++i) {
        runner.frame(1.0f / 60);
        steps += runner.steps_last_frame();
    }
    // 15 shown frames at x4 are one second of game time: 50 steps of 0.02 s.
    EXPECT_EQ(steps, 50);
    EXPECT_NEAR(scene.time(), 1.0, 1e-5);
    ASSERT_EQ(times.size(), 60u);
    EXPECT_NEAR(times[1] - times[0], 1.0 / 60, 1e-6) << "each frame of game time advances the clock";
}

TEST_F(RunnerSpeed, PressesAndBackKeyCountOnceAtAnySpeed) {
    recorder();
    int clicks = 0;
    SceneObject& b = scene.create("btn");
    b.set_size({100, 100});
    b.add_component<Button>().on_click([&clicks] { ++clicks; });
    runner.set_speed(4);
    scene.input().presses.push_back({0, 0});
    scene.input().back_pressed = true;
    runner.frame(0.016f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(backs, 1) << "the back key belongs to the first frame only";
    EXPECT_TRUE(scene.input().presses.empty());
}

// A fast walker crossing a thin trigger: at x4 it meets it exactly as often as at x1 over the
// same game time, because the steps stay 0.02 s long.
TEST_F(RunnerSpeed, NoContactIsSkippedAtHighSpeed) {
    auto run = [](int speed, int shown_frames) {
        MemorySettings s;
        Scene sc{s};
        sc.physics().set_layers_meet(Layer::Monster, Layer::Shot, true);
        Runner r{sc};
        r.set_speed(speed);
        for (int i = 0; i < 5; ++i) {
            SceneObject& gate = sc.create("gate");
            gate.set_local_position({200.0f * static_cast<float>(i + 1), 0, 0});
            auto& t = gate.add_component<CircleTrigger>();
            t.set_layer(Layer::Shot);
            t.set_radius(6.0f);
        }
        SceneObject& w = sc.create("walker");
        auto& walker = w.add_component<Walker>();
        walker.speed = 600.0f;  // 12 units a step: it only touches a gate within one step
        auto& body = w.add_component<CircleTrigger>();
        body.set_layer(Layer::Monster);
        body.set_radius(6.0f);
        for (int i = 0; i < shown_frames; ++i) r.frame(1.0f / 50);
        return std::pair{walker.enters, w.local_position().x};
    };
    auto slow = run(1, 120);
    auto fast = run(4, 30);
    EXPECT_EQ(slow.first, 5);
    EXPECT_EQ(fast, slow) << "x4 for 30 frames plays exactly like x1 for 120";
}

TEST_F(RunnerSpeed, PausedFramesHandlePressesButStopGameTime) {
    recorder();
    int clicks = 0, calls = 0;
    SceneObject& b = scene.create("btn");
    b.set_size({100, 100});
    auto& button = b.add_component<Button>();
    button.on_click([&clicks] { ++clicks; });
    runner.frame(0.016f);
    // A delayed call due during the pause waits for the game to resume.
    button.invoke("later", 0.05f, [&calls] { ++calls; });
    const double before = scene.time();
    dts.clear();

    runner.set_paused(true);
    runner.set_speed(4);
    for (int i = 0; i < 10; ++i) runner.frame(0.016f);
    scene.input().presses.push_back({0, 0});
    scene.input().back_pressed = true;
    runner.frame(0.016f);
    EXPECT_EQ(clicks, 1) << "the panels still work";
    EXPECT_EQ(backs, 1) << "update still sees the back key";
    EXPECT_EQ(runner.steps_last_frame(), 0) << "no physics";
    EXPECT_EQ(calls, 0) << "no delayed calls";
    EXPECT_DOUBLE_EQ(scene.time(), before) << "the game clock stands still";
    ASSERT_EQ(dts.size(), 11u) << "one update(0) per paused frame, whatever the speed";
    for (float dt : dts) EXPECT_EQ(dt, 0.0f);

    runner.set_paused(false);
    runner.set_speed(1);
    for (int i = 0; i < 4; ++i) runner.frame(0.016f);
    EXPECT_EQ(calls, 1) << "the delayed call runs once game time moves again";
}

TEST_F(RunnerSpeed, APausePressedDuringAFastFrameStopsItsRemainingFrames) {
    recorder();
    SceneObject& b = scene.create("pause");
    b.set_size({100, 100});
    Runner* r = &runner;
    b.add_component<Button>().on_click([r] { r->set_paused(true); });
    runner.set_speed(4);
    scene.input().presses.push_back({0, 0});
    runner.frame(0.016f);
    EXPECT_TRUE(runner.paused());
    EXPECT_EQ(dts.size(), 1u) << "the frame of the press runs, the three after it do not";
}

}  // namespace
