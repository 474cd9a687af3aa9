#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/object_ref.hpp"
#include "platform/rewarded_ad_service.hpp"

namespace nr {

class Label;

/// How the simulated network answers loads.
enum class AdMode {
    Ok,    ///< a load succeeds after 0.5 s
    Fail,  ///< every load fails after 0.5 s, as with no network
    Slow,  ///< a load succeeds after 5 s
};

/// The rewarded-video service the game ships with: a simulated network on the frame thread.
/// Put it on an object under the canvas; it builds its own full-screen "video" (a dark screen,
/// a countdown and a close button) as children in awake(). The reward comes when the countdown
/// of `video_seconds` ends; closing earlier gives none. Loads and the countdown run on real time
/// (Scene::real_time()), whatever the match speed and also while the match is paused.
class SimulatedAdNetwork : public ComponentOf<SimulatedAdNetwork>, public RewardedAdService, public RewardedVideo {
public:
    /// How loads end.
    AdMode mode = AdMode::Ok;
    /// Seconds a video plays before the reward.
    float video_seconds = 5.0f;

    void awake() override;
    void update(float dt) override;

    void initialize(const std::string& app_id) override;
    RewardedVideo& rewarded_video() override { return *this; }

    void set_handlers(RewardedVideoHandlers handlers) override { handlers_ = std::move(handlers); }
    void load(const AdRequest& request, const std::string& unit_id) override;
    bool is_loaded() const override { return state_ == State::Loaded; }
    void show() override;

    /// Closes the video screen (its close button does this).
    void close();
    /// True while the video screen is up.
    bool showing() const { return state_ == State::Showing; }
    /// The unit id and test devices of the last load (for tests).
    const std::string& last_unit_id() const { return last_unit_; }
    /// Test devices of the last load.
    const AdRequest& last_request() const { return last_request_; }
    /// The app id given to initialize().
    const std::string& app_id() const { return app_id_; }

private:
    enum class State { Idle, Loading, Loaded, Showing };
    void refresh_countdown();
    State state_ = State::Idle;
    float timer_ = 0.0f;
    double seen_real_time_ = 0.0;
    bool rewarded_ = false;
    std::string app_id_;
    std::string last_unit_;
    AdRequest last_request_;
    RewardedVideoHandlers handlers_;
    ObjectRef screen_;
    Label* countdown_ = nullptr;
};

}  // namespace nr
