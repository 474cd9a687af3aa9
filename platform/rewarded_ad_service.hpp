#pragma once
#include <functional>
#include <string>
#include <vector>

namespace nr {

/// A request for one rewarded video; test devices get test videos.
struct AdRequest {
    /// Identifiers of test devices ("SIMULATOR" marks an emulator).
    std::vector<std::string> test_devices;
};

/// The seven events of a rewarded video. Every handler runs on the frame thread, one at a time,
/// in the order the network reports them.
struct RewardedVideoHandlers {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failed_to_load;
    std::function<void()> opening;
    std::function<void()> started;
    std::function<void(const std::string& type, double amount)> rewarded;
    std::function<void()> closed;
    std::function<void()> leaving_application;
};

/// The rewarded-video object of an ad network: load one video, show it, report the events.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    /// Registers the handlers (replacing earlier ones).
    virtual void set_handlers(RewardedVideoHandlers handlers) = 0;
    /// Starts loading a video of `unit_id`; later exactly one of loaded / failed_to_load follows.
    virtual void load(const AdRequest& request, const std::string& unit_id) = 0;
    /// True when a loaded video is ready to show.
    virtual bool is_loaded() const = 0;
    /// Plays the loaded video: opening, started, rewarded (when earned) and closed follow.
    virtual void show() = 0;
};

/// A rewarded-video advertising service.
class RewardedAdService {
public:
    virtual ~RewardedAdService() = default;
    /// Makes the service ready for the calls below.
    virtual void initialize(const std::string& app_id) = 0;
    /// The one shared rewarded-video object.
    virtual RewardedVideo& rewarded_video() = 0;
};

}  // namespace nr
