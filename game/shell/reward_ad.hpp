#pragma once
#include <string>

#include "platform/component.hpp"

namespace nr {

class Game_Manager;
class RewardedAdService;
class RewardedVideo;

/// Pays for the retry after a defeat with a rewarded video: keeps one video loaded through the
/// scene's ad service, shows it on the watch button, and grants the retry when the reward comes.
/// A video that cannot be loaded grants the retry too, but only while the defeat dialog is up.
class Reward_Ad : public ComponentOf<Reward_Ad> {
public:
    /// The rewarded-video unit the ad network publishes for test ads.
    static constexpr const char* test_unit_id = "ca-app-pub-3940256099942544/5224354917";
    /// The service's marker for an emulator, named first among the test devices.
    static constexpr const char* simulator_device = "SIMULATOR";

    /// The application's identifier at the ad network.
    std::string appId;
    /// The ad unit videos come from; replaced by test_unit_id in test mode without a device id.
    std::string unitId;
    /// Test mode.
    bool isTest = false;
    /// A test device's identifier; empty for none.
    std::string deviceId;
    /// The shell controller that carries out the granted retry (wired by content/).
    Game_Manager* game_manager = nullptr;

    /// Initialises the service, takes its video object, registers the seven handlers and loads.
    /// Without an ad service in the scene it only logs.
    void start() override;
    /// Unregisters the handlers, so the service never calls a removed component.
    void on_destroy() override;

    /// The watch button: shows the loaded video, or logs and loads one.
    void OnBtnViewAdClicked();

private:
    void LoadAd();
    void OnAdLoaded();
    void OnAdFailedToLoad(const std::string& error);
    void OnAdOpening();
    void OnAdStarted();
    void OnAdRewarded(const std::string& type, double amount);
    void OnAdClosed();
    void OnAdLeavingApplication();

    // The service's rewarded-video object; null without a service.
    RewardedVideo* ad = nullptr;
    // The service that owns `ad`, to tell whether it is still the scene's.
    RewardedAdService* service_ = nullptr;
};

}  // namespace nr
