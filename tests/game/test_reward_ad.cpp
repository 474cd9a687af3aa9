/*
 * Follows the rewarded-video path of the defeat dialog from the watch button through the
 * controller to the ad network and back, and checks the debug log against life, the dialog, the
 * monsters and the saved settings. The network mode, the ad fields and the service have to be set
 * before play starts, because the controller makes its first load then. Time passes only through
 * frames, so each wait decides how far a load or a video gets. The last test swaps the simulated
 * network for a service whose events it fires by hand. The debug log belongs to no scene, so each
 * test clears it before play.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/reward_ad.hpp"
#include "match_fixture.hpp"
#include "platform/debug_log.hpp"
#include "platform/rewarded_ad_service.hpp"
#include "platform/simulated_ad_network.hpp"

namespace {

using nr::AdMode;
using nr::Reward_Ad;
using nr::SceneObject;
using nr::test::MatchScene;

using Log = std::vector<std::string>;

// The game's scene with its simulated ad network and the ad controller on the defeat dialog's
// watch button, answering as `mode` says, under an app and unit of the test's own (or with no ad
// service at all).
struct AdScene : MatchScene {
    // Borrowed from the scene; nothing here deletes them.
    nr::SimulatedAdNetwork* net = nullptr;
    Reward_Ad* ad = nullptr;
    SceneObject* watch_btn = nullptr;

    // `net` is looked up even when the service is taken away, so that a test can still check that
    // no request reached it.
    explicit AdScene(AdMode mode, bool with_service = true) {
        nr::set_debug_log_echo(false);
        nr::clear_debug_log();
        net = &nr::need<nr::SimulatedAdNetwork>(scene, "Canvas/Ads");
        net->mode = mode;
        if (!with_service) services.set_ads(nullptr);
        ad = &nr::need<Reward_Ad>(scene, "Reward_Ad");
        ad->appId = "app-1";
        ad->unitId = "unit-live";
        ad->isTest = false;
        watch_btn = &nr::need(*fail_game_ui, "Panel/Watch_Btn");
    }
    // Runs whole frames, rounded to the nearest: 0.6 s gives 36 frames and 5.1 s gives 306.
    // Without the added 0.5, a product just under a whole number would lose a frame in the cast.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f), 1.0f / 60); }
    // A lost match: a wave with monsters on the road, life gone, the defeat dialog shown.
    void lose() {
        // Needs an open match with no wave running. Waiting for two monsters gives a retry
        // something to clear, and an ad load under way gets that time too. A failed ASSERT below
        // leaves only this function, not the test that called it.
        im->Click_Start();
        while (im->Monster_List.size() < 2) frames(1, 0.25f);
        im->Life = 0;
        im->Life_Setting();
        im->Fail_Game();
        ASSERT_TRUE(fail_game_ui->active_self());
    }
    bool watch() { return press(watch_btn); }
    static const Log& log() { return nr::debug_log_lines(); }
};

TEST(RewardAd, WatchedVideoGrantsTheRetryAndLoadsTheNext) {
    AdScene s(AdMode::Ok);
    s.play_new_game();
    EXPECT_EQ(s.net->app_id(), "app-1");
    EXPECT_EQ(s.net->last_unit_id(), "unit-live");
    s.seconds(0.6f);
    EXPECT_EQ(AdScene::log(), Log{"OnAdLoaded"});
    s.lose();
    // Kept for comparison: a retry refills life and clears the wave but leaves the level and the
    // money as they were at the defeat.
    const int level = s.im->Current_Level;
    const int money = s.im->Money;

    ASSERT_TRUE(s.watch());
    EXPECT_TRUE(s.net->showing());
    EXPECT_EQ(AdScene::log(), (Log{"OnAdLoaded", "View Ad", "OnAdOpening", "OnAdStarted"}));
    // The reward arrives while the video is still open, so the retry is already granted before
    // close() is called.
    s.seconds(5.1f);
    EXPECT_EQ(AdScene::log().back(), "OnAdRewarded");
    EXPECT_FALSE(s.fail_game_ui->active_self());
    EXPECT_EQ(s.im->Life, 100);
    EXPECT_EQ(s.settings.get_int("life", -1), 100);
    EXPECT_TRUE(s.im->Monster_List.empty());
    // A count back at 100 shows that the cleared monsters returned to the pool and were not merely
    // dropped from the list.
    EXPECT_EQ(s.pool->Monster_OP.size(), 100u);
    EXPECT_TRUE(s.start_btn->active_self());
    EXPECT_EQ(s.im->Current_Level, level);
    EXPECT_EQ(s.im->Money, money);

    // The close, not the reward, starts the next load; the wait after it lets that load end.
    s.net->close();
    EXPECT_EQ(AdScene::log().back(), "OnAdClosed");
    s.seconds(0.6f);
    EXPECT_EQ(AdScene::log().back(), "OnAdLoaded") << "a fresh video after every showing";
    EXPECT_TRUE(s.net->is_loaded());
}

TEST(RewardAd, ClosingBeforeTheRewardGrantsNothing) {
    AdScene s(AdMode::Ok);
    s.play_new_game();
    s.seconds(0.6f);
    s.lose();
    ASSERT_TRUE(s.watch());
    // Two seconds fall short of the reward, which this mode gives within 5.1 s of the press.
    s.seconds(2.0f);
    s.net->close();
    EXPECT_TRUE(s.fail_game_ui->active_self()) << "the defeat dialog stays";
    EXPECT_EQ(s.im->Life, 0);
    s.seconds(0.6f);
    EXPECT_EQ(AdScene::log(),
              (Log{"OnAdLoaded", "View Ad", "OnAdOpening", "OnAdStarted", "OnAdClosed", "OnAdLoaded"}));
}

TEST(RewardAd, FailedLoadWithoutADefeatOnlyLogs) {
    // The load at start-up fails while a wave runs: the wave goes on, life is not refilled.
    AdScene s(AdMode::Fail);
    s.play_new_game();
    s.im->time = 0.0f;  // the first monster goes out on the wave's first frame
    s.im->Click_Start();
    s.frames(1, 0.25f);
    ASSERT_EQ(s.im->Monster_List.size(), 1u);
    ASSERT_TRUE(AdScene::log().empty()) << "the start-up load is still under way";
    // 60 is neither full nor lost, so an unwanted refill to 100 would show.
    s.im->Life = 60;
    s.im->Life_Setting();
    // The load already had the 0.25 s frame above; these 21 frames take it to about 0.6 s, enough
    // for it to fail.
    s.seconds(0.35f);
    EXPECT_EQ(AdScene::log(), Log{"OnAdFailedToLoad"});
    EXPECT_TRUE(s.im->attack);
    EXPECT_EQ(s.im->Monster_List.size(), 1u);
    EXPECT_EQ(s.im->Life, 60);
    EXPECT_EQ(s.settings.get_int("life", -1), 60);
    EXPECT_FALSE(s.start_btn->active_self());
}

TEST(RewardAd, FailedLoadDuringADefeatGrantsTheRetry) {
    AdScene s(AdMode::Fail);
    s.play_new_game();
    s.seconds(0.6f);  // the start-up load fails with no defeat: logged only
    ASSERT_EQ(AdScene::log(), Log{"OnAdFailedToLoad"});
    s.lose();
    // With no video loaded, the press logs that and asks for a new load, and the retry then
    // depends on how that load ends.
    ASSERT_TRUE(s.watch());
    EXPECT_EQ(AdScene::log().back(), "Ad is Not Loaded");
    EXPECT_FALSE(s.net->showing());
    EXPECT_TRUE(s.fail_game_ui->active_self()) << "nothing until the load ends";
    // The same event as at start-up now finds the defeat dialog open, so it grants the retry
    // without a video.
    s.seconds(0.6f);
    EXPECT_EQ(AdScene::log(), (Log{"OnAdFailedToLoad", "Ad is Not Loaded", "OnAdFailedToLoad"}));
    EXPECT_FALSE(s.fail_game_ui->active_self());
    EXPECT_EQ(s.im->Life, 100);
    EXPECT_EQ(s.settings.get_int("life", -1), 100);
    EXPECT_TRUE(s.im->Monster_List.empty());
    EXPECT_FALSE(s.im->attack);
}

TEST(RewardAd, ResumedLostGameIsRetriedWhenTheStartUpLoadFails) {
    AdScene s(AdMode::Fail);
    s.settings.set_int("load", 1);
    s.settings.set_int("life", 0);
    s.play();
    // The saved life of 0 opens the defeat while the start-up load is still running, so its
    // failure grants the retry though nobody pressed the button.
    s.gm->Load_Game();
    ASSERT_TRUE(s.fail_game_ui->active_self());
    s.seconds(0.6f);
    EXPECT_EQ(AdScene::log(), Log{"OnAdFailedToLoad"});
    EXPECT_FALSE(s.fail_game_ui->active_self());
    EXPECT_EQ(s.settings.get_int("life", -1), 100);
}

TEST(RewardAd, SlowLoadAsksThePlayerToPressAgain) {
    AdScene s(AdMode::Slow);
    s.play_new_game();
    s.seconds(1.0f);
    s.lose();
    ASSERT_TRUE(s.watch());
    EXPECT_EQ(AdScene::log(), Log{"Ad is Not Loaded"});
    // The wait counts from the press: the second before the match and the lost wave do not shorten
    // it. The video is missing after 4.9 s and there after 5.1 s.
    s.seconds(4.9f);
    EXPECT_EQ(AdScene::log(), Log{"Ad is Not Loaded"}) << "the press started the load again";
    s.seconds(0.2f);
    EXPECT_EQ(AdScene::log().back(), "OnAdLoaded");
    ASSERT_TRUE(s.watch());
    EXPECT_EQ(AdScene::log(), (Log{"Ad is Not Loaded", "OnAdLoaded", "View Ad", "OnAdOpening", "OnAdStarted"}));
    s.seconds(5.1f);
    EXPECT_EQ(s.im->Life, 100);
    EXPECT_FALSE(s.fail_game_ui->active_self());
}

TEST(RewardAd, TestModeChoosesTheUnitAndTheTestDevices) {
    struct Row {
        const char* what;
        bool is_test;
        const char* device;
        // Compared with the unit the network was asked for and with the controller's own `unitId`,
        // which the third row expects to be overwritten at start.
        const char* unit;
        std::vector<std::string> devices;
    };
    const Row rows[] = {
        {"live", false, "", "unit-live", {}},
        {"live, a device id is ignored", false, "dev-9", "unit-live", {}},
        {"test without device: the published test unit", true, "", "ca-app-pub-3940256099942544/5224354917", {}},
        {"test with a device", true, "dev-9", "unit-live", {"SIMULATOR", "dev-9"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        AdScene s(AdMode::Ok);
        s.ad->isTest = r.is_test;
        s.ad->deviceId = r.device;
        s.play();
        EXPECT_EQ(s.net->last_unit_id(), r.unit);
        EXPECT_EQ(s.net->last_request().test_devices, r.devices);
        EXPECT_EQ(s.ad->unitId, r.unit);
        s.seconds(0.6f);
        EXPECT_EQ(AdScene::log(), Log{"OnAdLoaded"});
    }
}

TEST(RewardAd, WithoutAnAdServiceItOnlyLogs) {
    AdScene s(AdMode::Ok, /*with_service=*/false);
    s.play_new_game();
    s.lose();
    ASSERT_TRUE(s.watch());
    s.seconds(1.0f);
    // The first line comes from start-up and the last from the press, which tries to load again.
    // With no load running, no failure event comes to grant the retry.
    EXPECT_EQ(AdScene::log(), (Log{"Reward_Ad: no ad service", "Ad is Not Loaded", "Reward_Ad: no ad service"}));
    EXPECT_EQ(s.net->last_unit_id(), "") << "nothing reached the network";
    EXPECT_TRUE(s.fail_game_ui->active_self());
}

// A service whose events the test fires itself.
class ScriptedAds : public nr::RewardedAdService, public nr::RewardedVideo {
public:
    // The test calls these handlers itself to play the network's part.
    nr::RewardedVideoHandlers h;
    int loads = 0;
    bool ready = false;
    int shows = 0;
    void initialize(const std::string&) override {}
    nr::RewardedVideo& rewarded_video() override { return *this; }
    void set_handlers(nr::RewardedVideoHandlers handlers) override { h = std::move(handlers); }
    // Only counts; no event follows until the test fires one.
    void load(const nr::AdRequest&, const std::string&) override { ++loads; }
    bool is_loaded() const override { return ready; }
    void show() override { ++shows; }
};

TEST(RewardAd, EachEventWritesItsLogText) {
    MatchScene s;
    nr::set_debug_log_echo(false);
    nr::clear_debug_log();
    ScriptedAds ads;
    s.services.set_ads(&ads);  // in place of the scene's own network, before the ad controller starts
    Reward_Ad& ad = nr::need<Reward_Ad>(s.scene, "Reward_Ad");
    s.play_new_game();
    ASSERT_EQ(ads.loads, 1);
    ads.h.loaded();
    ads.h.opening();
    ads.h.started();
    ads.h.leaving_application();
    ads.h.closed();
    EXPECT_EQ(ads.loads, 2) << "a close loads the next video";
    ads.h.failed_to_load("no fill");
    ads.h.rewarded("Retry", 1.0);
    EXPECT_EQ(nr::debug_log_lines(), (Log{"OnAdLoaded", "OnAdOpening", "OnAdStarted", "OnAdLeavingApplication",
                                          "OnAdClosed", "OnAdFailedToLoad", "OnAdRewarded"}));
    ads.ready = true;
    // `ready` leads the press to show the video. show() only counts here, so no opening event
    // follows "View Ad".
    ad.OnBtnViewAdClicked();
    EXPECT_EQ(ads.shows, 1);
    EXPECT_EQ(nr::debug_log_lines().back(), "View Ad");

    // Removed with its object, it unregisters its handlers.
    ad.object().destroy();
    s.frames(1, 0.0f);
    EXPECT_FALSE(static_cast<bool>(ads.h.loaded));
}

}  // namespace
