/*
 * Puts a simulated ad network on a scene object, steps frames and checks which events it reports
 * and when. The fixture's handlers append one word per event to a shared list, which the tests
 * compare in order. Time passes only through run(), so load() needs enough frames after it before
 * show() has an effect.
 */
#include <gtest/gtest.h>

#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "support/scene_holder.hpp"
#include "platform/simulated_ad_network.hpp"

using namespace nr;

namespace {

struct AdNetworkTest : ::testing::Test {
    MemorySettings settings;
    test::SceneHolder scene{settings, 1};
    Runner& runner = scene.runner;
    SimulatedAdNetwork* net = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        net = &scene.create("Ads").add_component<SimulatedAdNetwork>();
        runner.frame(0.0f);
        // Handlers go by position and several share a signature, so the order here decides which
        // word stands for which event.
        net->set_handlers({
            [this] { events.push_back("loaded"); },
            [this](const std::string&) { events.push_back("failed"); },
            [this] { events.push_back("opening"); },
            [this] { events.push_back("started"); },
            [this](const std::string&, double) { events.push_back("rewarded"); },
            [this] { events.push_back("closed"); },
            [this] { events.push_back("leaving"); },
        });
    }
    // Rounds to the nearest whole frame: 0.45 s is 27 frames, 4.9 s is 294.
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) runner.frame(1.0f / 60);
    }
};

TEST_F(AdNetworkTest, LoadTakesItsTimeInEachMode) {
    struct Case {
        AdMode mode;
        float before, after;
        // The answer must fall between before and before + after: 0.45 to 0.55 s for Ok and Fail,
        // 4.9 to 5.1 s for Slow.
        const char* event;
    } cases[] = {{AdMode::Ok, 0.45f, 0.1f, "loaded"}, {AdMode::Slow, 4.9f, 0.2f, "loaded"},
                 {AdMode::Fail, 0.45f, 0.1f, "failed"}};
    for (auto c : cases) {
        events.clear();
        net->mode = c.mode;
        net->load({}, "unit");
        run(c.before);
        EXPECT_TRUE(events.empty()) << c.event;
        run(c.after);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_EQ(net->is_loaded(), c.mode != AdMode::Fail);
        // Showing uses up the loaded video, so the next case starts with none; the events this
        // adds are cleared at the top of the loop.
        if (net->is_loaded()) {
            net->show();
            net->close();
        }
    }
}

TEST_F(AdNetworkTest, WatchedVideoRewardsThenCloses) {
    net->load({{"SIMULATOR", "dev1"}}, "unit-7");
    run(0.6f);
    net->show();
    EXPECT_TRUE(net->showing());
    EXPECT_FALSE(net->is_loaded()) << "a shown video is used up";
    auto* screen = scene.find("Ads/Ad_Video");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->active_in_hierarchy());
    run(5.1f);
    ASSERT_TRUE(scene.press(*scene.find("Ads/Ad_Video/Ad_Close_Btn")));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "started", "rewarded", "closed"}));
    EXPECT_FALSE(screen->active_in_hierarchy());
    EXPECT_EQ(net->last_unit_id(), "unit-7");
    EXPECT_EQ(net->last_request().test_devices, (std::vector<std::string>{"SIMULATOR", "dev1"}));
}

TEST_F(AdNetworkTest, ClosingEarlyGivesNoReward) {
    net->load({}, "unit");
    run(0.6f);
    net->show();
    run(2.0f);
    net->close();
    // Runs to 7 s after the show, well past the 5 s at which a reward would have come.
    run(5.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "started", "closed"}));
}

TEST_F(AdNetworkTest, ShowWithoutLoadedVideoDoesNothing) {
    net->show();
    EXPECT_FALSE(net->showing());
    EXPECT_TRUE(events.empty());
}

}  // namespace

namespace {

// The player watches the video on the clock: at x4 and under a pause it still takes its 5 s.
TEST_F(AdNetworkTest, TheCountdownRunsOnRealTimeWhateverTheSpeed) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "at x4");
        runner.set_paused(false);
        net->load({}, "unit");
        run(0.6f);
        ASSERT_TRUE(net->is_loaded());
        runner.set_speed(4);
        runner.set_paused(paused);
        // Drops "loaded", so the list starts with the show.
        events.clear();
        net->show();
        // On game time, x4 would have given the reward after 1.25 s, and a pause would have held
        // it back for good.
        run(4.9f);
        EXPECT_TRUE(net->showing());
        EXPECT_EQ(events, (std::vector<std::string>{"opening", "started"})) << "no reward before 5 s";
        run(0.2f);
        EXPECT_EQ(events.back(), "rewarded");
        net->close();
        runner.set_speed(1);
    }
}

}  // namespace
