// Buttons act when the pointer is lifted over the button it went down on; sliding off cancels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "platform/scene.hpp"

using namespace nr;

namespace {

struct PointerRelease : ::testing::Test {
    MemorySettings settings;
    Scene scene{settings};
    Runner runner{scene};
    std::vector<std::string> fired;
    std::vector<std::string> heard;  // what the press listener saw

    SceneObject& button(const char* name, Vec3 pos) {
        SceneObject& o = scene.create(name);
        o.set_local_position(pos);
        o.set_size({200, 100});
        o.add_component<Button>().on_click([this, name] { fired.push_back(name); });
        return o;
    }
    // One frame with these pointer edges (and the pointer left where the last one happened).
    void frame(std::vector<PointerEdge> edges, Vec2 pointer_after) {
        scene.input().edges = std::move(edges);
        scene.input().pointer = pointer_after;
        runner.frame(1.0f / 60);
    }
};

TEST_F(PointerRelease, DownAndUpOnTheButtonFiresOnceOnTheUp) {
    button("a", {0, 0, 0});
    scene.set_press_listener([this](const SceneObject& o) { heard.push_back(o.name()); });
    frame({{true, {10, 0}}}, {10, 0});
    EXPECT_TRUE(fired.empty()) << "nothing acts on touch-down";
    frame({}, {20, 10});
    EXPECT_TRUE(fired.empty());
    frame({{false, {20, 10}}}, {20, 10});
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
    EXPECT_EQ(heard, fired) << "the listener hears every button that acts";
    // Down and up within one frame is a tap too.
    frame({{true, {0, 0}}, {false, {1, 1}}}, {1, 1});
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(PointerRelease, SlidingOffBeforeLiftingCancels) {
    SceneObject& a = button("a", {0, 0, 0});
    button("b", {400, 0, 0});
    frame({{true, {0, 0}}}, {0, 0});
    EXPECT_EQ(scene.pressed_control(), &a) << "held and under the pointer: drawn pressed";
    frame({}, {150, 0});
    EXPECT_EQ(scene.pressed_control(), nullptr) << "slid off: no pressed look";
    frame({}, {0, 0});
    EXPECT_EQ(scene.pressed_control(), &a) << "slid back on: pressed again";
    // Lifted over another button: neither acts.
    frame({{false, {400, 0}}}, {400, 0});
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(scene.pressed_control(), nullptr);
    // Lifted over nothing.
    frame({{true, {0, 0}}, {false, {0, 900}}}, {0, 900});
    EXPECT_TRUE(fired.empty());
    // A press that starts off the button and ends on it does not fire it either.
    frame({{true, {0, 900}}, {false, {0, 0}}}, {0, 0});
    EXPECT_TRUE(fired.empty());
}

TEST_F(PointerRelease, DisabledOrBlockedButtonsAreNeverHeld) {
    SceneObject& a = button("a", {0, 0, 0});
    a.get_component<Button>()->interactable = false;
    frame({{true, {0, 0}}}, {0, 0});
    EXPECT_EQ(scene.pressed_control(), nullptr);
    a.get_component<Button>()->interactable = true;
    frame({{false, {0, 0}}}, {0, 0});
    EXPECT_TRUE(fired.empty()) << "enabled while held does not make a press of it";

    // A button that turns disabled while held does not act on the lift.
    frame({{true, {0, 0}}}, {0, 0});
    a.get_component<Button>()->interactable = false;
    EXPECT_EQ(scene.pressed_control(), nullptr);
    frame({{false, {0, 0}}}, {0, 0});
    EXPECT_TRUE(fired.empty());

    // A panel over the button takes the touch.
    a.get_component<Button>()->interactable = true;
    SceneObject& panel = scene.create("panel");
    panel.set_size({1000, 1000});
    panel.add_component<Image>().pointer_target = true;
    frame({{true, {0, 0}}, {false, {0, 0}}}, {0, 0});
    EXPECT_TRUE(fired.empty());
}

TEST_F(PointerRelease, ALiftWhilePausedStillActs) {
    button("a", {0, 0, 0});
    runner.set_paused(true);
    frame({{true, {0, 0}}}, {0, 0});
    frame({{false, {0, 0}}}, {0, 0});
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
}

TEST(RealTime, MovesOncePerShownFrameAtAnySpeedAndWhilePaused) {
    MemorySettings settings;
    Scene scene{settings};
    Runner runner{scene};
    runner.set_speed(4);
    for (int i = 0; i < 60; ++i) runner.frame(1.0f / 60);
    EXPECT_NEAR(scene.real_time(), 1.0, 1e-4);
    EXPECT_NEAR(scene.time(), 4.0, 1e-4) << "game time ran four times as fast";
    runner.set_paused(true);
    for (int i = 0; i < 30; ++i) runner.frame(1.0f / 60);
    EXPECT_NEAR(scene.real_time(), 1.5, 1e-4);
    EXPECT_NEAR(scene.time(), 4.0, 1e-4) << "paused: game time stood still";
}

}  // namespace
