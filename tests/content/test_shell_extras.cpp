// The shell's extras in the main scene: music switch, drifting objects, the ad network and the
// rewarded-video retry on the defeat dialog.
#include "content/shell_extras.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "content/main_scene.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/shell/hidden_1.hpp"
#include "game/shell/reward_ad.hpp"
#include "game/shell/sound_manager.hpp"
#include "game/shell/start_square.hpp"
#include "platform/audio.hpp"
#include "platform/button.hpp"
#include "platform/debug_log.hpp"
#include "platform/image.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "support/scene_holder.hpp"

namespace {

using namespace nr;

const std::filesystem::path assets_dir{NR_ASSETS_DIR};

// Member order matters: the scene is built over `settings`, and `runner` refers into the scene, so
// each has to be declared after what it uses. Destruction runs the other way, which keeps the
// store alive until the scene is gone.
struct ExtrasScene {
    MemorySettings settings;
    test::SceneHolder scene{settings, 11};
    Runner& runner = scene.runner;

    explicit ExtrasScene(AdMode mode) {
        set_debug_log_echo(false);
        // The debug log is shared by the tests of one process, so it is emptied before the scene
        // is built; the checks on its last line then see only what this scene wrote.
        clear_debug_log();
        build_main_scene(scene, Assets{assets_dir});
        // The main scene builder may add the extras itself; then only the mode is the test's.
        if (auto* net = dynamic_cast<SimulatedAdNetwork*>(scene.services.ads()))
            net->mode = mode;
        else
            add_shell_extras(scene, mode);
    }
    // Throws unless exactly one object matches, because a reference cannot stand for "none" and
    // the ASSERT macros cannot be used in a function that returns a value. A suffix shared by two
    // objects needs more of its path.
    SceneObject& one(const std::string& suffix) {
        auto found = scene.find_all_by_suffix(suffix);
        if (found.size() != 1) throw std::runtime_error("no unique " + suffix);
        return *found.front();
    }
    void seconds(float s) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
        // number loses none: 0.6 s gives 36 frames and 5.1 s gives 306.
        for (int i = 0, n = static_cast<int>(s * 60.0f + 0.5f); i < n; ++i) runner.frame(1.0f / 60);
    }
    bool press(const std::string& suffix) { return scene.press(one(suffix)); }
    // A new game on map 0, lost at once.
    void lose() {
        // A frame of no length runs the scene once before the first press without moving its time
        // on. A failed ASSERT in this method leaves only the method, and the calling test goes on.
        runner.frame(0.0f);
        ASSERT_TRUE(press("New_Game_Btn"));
        ASSERT_TRUE(press("Game_Start_Btn"));
        auto& im = *one("Ingame_Manager").get_component<Ingame_Manager>();
        // The defeat is forced by calling the manager directly, so no wave has to be played to
        // reach the dialog.
        im.Life = 0;
        im.Fail_Game();
        ASSERT_TRUE(one("Fail_Game_UI").active_in_hierarchy());
    }
};

TEST(ShellExtras, AdModeNames) {
    EXPECT_EQ(ad_mode_from_name("ok"), AdMode::Ok);
    EXPECT_EQ(ad_mode_from_name("fail"), AdMode::Fail);
    EXPECT_EQ(ad_mode_from_name("slow"), AdMode::Slow);
    // Names match by exact case, and an unknown or empty one gives no mode instead of a default.
    EXPECT_EQ(ad_mode_from_name("OK"), std::nullopt);
    EXPECT_EQ(ad_mode_from_name(""), std::nullopt);
}

TEST(ShellExtras, SoundButtonSilencesTheMusicAndShowsItsState) {
    ExtrasScene s(AdMode::Ok);
    s.runner.frame(0.0f);
    // Casting to a reference throws if the scene's audio is some other type, so the test cannot go
    // on with a null.
    auto& audio = dynamic_cast<SilentAudio&>(s.scene.services.audio());
    EXPECT_EQ(audio.clip(), "Sound/bgm.wav");
    EXPECT_TRUE(audio.music_playing());
    Image& look = *s.one("Sound_Btn").get_component<Image>();
    const Picture on = s.scene.services.resources().load_picture("Image/UI/Sound_ON");
    const Picture off = s.scene.services.resources().load_picture("Image/UI/Sound_OFF");
    EXPECT_EQ(look.picture, on);
    ASSERT_TRUE(s.press("Sound_Btn"));
    EXPECT_EQ(look.picture, off);
    // Silencing sets the volume to zero and leaves the clip playing, so the second press only has
    // to bring the volume back to 1.
    EXPECT_EQ(audio.volume(), 0.0f);
    EXPECT_TRUE(audio.music_playing());
    ASSERT_TRUE(s.press("Sound_Btn"));
    EXPECT_EQ(look.picture, on);
    EXPECT_EQ(audio.volume(), 1.0f);
}

TEST(ShellExtras, CloudsAndBatsDriftBehindTheMenuInsideTheEdges) {
    ExtrasScene s(AdMode::Ok);
    SceneObject& sky = s.one("Menu/Background");
    int clouds = 0, bats = 0;
    for (SceneObject* c : sky.children()) {
        // Objects are counted by component, not by name; each comparison adds 0 or 1.
        clouds += c->get_component<Start_Square>() != nullptr;
        bats += c->get_component<Hidden_1>() != nullptr;
    }
    EXPECT_EQ(clouds, 3);
    EXPECT_EQ(bats, 2);
    // Runs 1200 frames, then checks where each child of the background has ended up; positions
    // passed through on the way are not looked at.
    s.seconds(20.0f);
    for (SceneObject* c : sky.children()) {
        const Vec3 p = c->local_position();
        EXPECT_GE(p.x, -476.0f) << c->name();
        EXPECT_LE(p.x, 476.0f) << c->name();
        EXPECT_GE(p.y, -902.0f) << c->name();
        EXPECT_LE(p.y, 902.0f) << c->name();
    }
}

TEST(ShellExtras, TheAdNetworkIsTheScenesServiceAndDrawnOverEverything) {
    ExtrasScene s(AdMode::Slow);
    SceneObject& canvas = s.one("Canvas");
    SceneObject& ads = s.one("Canvas/Ads");
    auto* net = ads.get_component<SimulatedAdNetwork>();
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(s.scene.services.ads(), net);
    EXPECT_EQ(net->mode, AdMode::Slow);
    // Being the last child of the canvas is what this checks for the drawing order, so an object
    // appended to the canvas after the ads would break it.
    EXPECT_EQ(canvas.children().back(), &ads);
    s.runner.frame(0.0f);
    EXPECT_EQ(net->last_unit_id(), Reward_Ad::test_unit_id) << "the first video loads at start-up";
}

TEST(ShellExtras, WatchButtonPlaysTheVideoAndTheRewardRetries) {
    ExtrasScene s(AdMode::Ok);
    s.lose();
    // These 36 frames come before the press so that the start-up load can finish; a press with no
    // video loaded takes the other path, tested below.
    s.seconds(0.6f);
    ASSERT_TRUE(s.press("Watch_Btn"));
    EXPECT_TRUE(s.one("Ads/Ad_Video").active_in_hierarchy());
    // The reward arrives while the video is still open: the dialog is gone and the life stored
    // before the close button is pressed. The default of -1 tells a missing key from a stored
    // value.
    s.seconds(5.1f);
    EXPECT_FALSE(s.one("Fail_Game_UI").active_in_hierarchy());
    EXPECT_EQ(s.settings.get_int("life", -1), 100);
    ASSERT_TRUE(s.press("Ads/Ad_Video/Ad_Close_Btn"));
    EXPECT_FALSE(s.one("Ads/Ad_Video").active_in_hierarchy());
    EXPECT_EQ(debug_log_lines().back(), "OnAdClosed");
}

TEST(ShellExtras, WithoutNetworkTheWatchButtonStillRetries) {
    ExtrasScene s(AdMode::Fail);
    s.lose();
    s.seconds(0.6f);  // the start-up load failed while the defeat was shown: retried
    EXPECT_FALSE(s.one("Fail_Game_UI").active_in_hierarchy());
    auto& im = *s.one("Ingame_Manager").get_component<Ingame_Manager>();
    // In this second defeat the start-up load has already failed, so the dialog stays until the
    // button is pressed. The press logs that no ad is loaded, and the retry is checked 36 frames
    // later.
    im.Life = 0;
    im.Fail_Game();
    ASSERT_TRUE(s.press("Watch_Btn"));
    EXPECT_EQ(debug_log_lines().back(), "Ad is Not Loaded");
    s.seconds(0.6f);
    EXPECT_FALSE(s.one("Fail_Game_UI").active_in_hierarchy());
    EXPECT_EQ(s.settings.get_int("life", -1), 100);
}

TEST(ShellExtras, AMissingObjectIsNamed) {
    MemorySettings settings;
    test::SceneHolder scene{settings, 1};
    try {
        // The scene is empty, as the main scene was never built, so the first lookup that fails
        // must name its object in the error. FAIL returns from the test without throwing, so the
        // handler below cannot swallow it.
        add_shell_extras(scene);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Sound_Btn"), std::string::npos) << e.what();
    }
}

}  // namespace
