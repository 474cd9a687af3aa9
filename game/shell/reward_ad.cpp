#include "game/shell/reward_ad.hpp"

#include "game/shell/game_manager.hpp"
#include "platform/debug_log.hpp"
#include "platform/rewarded_ad_service.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

namespace {

constexpr const char* no_service = "Reward_Ad: no ad service";

// The defeat dialog is on screen.
bool defeat_shown(const Game_Manager& gm) { return gm.Fail_Game_UI.get()->active_in_hierarchy(); }

}  // namespace

void Reward_Ad::start() {
    RewardedAdService* service = services().ads();
    if (!service) {
        debug_log(no_service);
        return;
    }
    service_ = service;
    service->initialize(appId);
    ad = &service->rewarded_video();
    // The service delivers every event on the frame thread, one at a time.
    ad->set_handlers({
        [this] { OnAdLoaded(); },
        [this](const std::string& error) { OnAdFailedToLoad(error); },
        [this] { OnAdOpening(); },
        [this] { OnAdStarted(); },
        [this](const std::string& type, double amount) { OnAdRewarded(type, amount); },
        [this] { OnAdClosed(); },
        [this] { OnAdLeavingApplication(); },
    });
    LoadAd();
}

void Reward_Ad::on_destroy() {
    if (ad && services().ads() == service_) ad->set_handlers({});
    ad = nullptr;
    service_ = nullptr;
}

void Reward_Ad::LoadAd() {
    if (!ad) {
        debug_log(no_service);
        return;
    }
    AdRequest request;
    if (isTest) {
        if (deviceId.empty())
            unitId = test_unit_id;
        else
            request = AdRequest{{simulator_device, deviceId}};
    }
    ad->load(request, unitId);
}

void Reward_Ad::OnBtnViewAdClicked() {
    if (ad && ad->is_loaded()) {
        debug_log("View Ad");
        ad->show();
        return;
    }
    debug_log("Ad is Not Loaded");
    LoadAd();
}

void Reward_Ad::OnAdLoaded() { debug_log("OnAdLoaded"); }

void Reward_Ad::OnAdFailedToLoad(const std::string& /*error*/) {
    // Without a video the retry is granted all the same, but only to a player who lost: the load
    // at start-up or after a close must not stop a running wave or refill life.
    if (defeat_shown(*game_manager)) game_manager->Click_Buy_Restart();
    debug_log("OnAdFailedToLoad");
}

void Reward_Ad::OnAdOpening() { debug_log("OnAdOpening"); }

void Reward_Ad::OnAdStarted() { debug_log("OnAdStarted"); }

void Reward_Ad::OnAdRewarded(const std::string& /*type*/, double /*amount*/) {
    game_manager->Click_Buy_Restart();
    debug_log("OnAdRewarded");
}

void Reward_Ad::OnAdClosed() {
    debug_log("OnAdClosed");
    LoadAd();
}

void Reward_Ad::OnAdLeavingApplication() { debug_log("OnAdLeavingApplication"); }

}  // namespace nr
