/*
 * Stands in for a rewarded-ad network: a load is a timer, the video is a dark screen with a
 * countdown, and results reach the game through the handlers. One state goes from idle through
 * loading and loaded to showing, and one timer serves both the load and the video. awake() builds
 * the screen that show() and close() switch on and off, while update() moves time on and fires the
 * load and reward handlers.
 */
#include "platform/simulated_ad_network.hpp"
#include "platform/local_text.hpp"

#include <cmath>

#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

namespace {
float load_seconds(AdMode m) { return m == AdMode::Slow ? 5.0f : 0.5f; }
}  // namespace

void SimulatedAdNetwork::awake() {
    // Start from the present reading, or the first update would count all the time already on the
    // clock as elapsed.
    seen_real_time_ = services().real_time();
    // The "video": a full-screen layer that swallows presses, with a countdown and a close button.
    SceneObject& screen = object().create_child("Ad_Video");
    screen.set_size({1080, 1920});
    auto& backdrop = screen.add_component<Image>();
    backdrop.color = {8, 8, 16, 245};
    backdrop.pointer_target = true;

    SceneObject& title = screen.create_child("Ad_Title");
    title.set_size({900, 200});
    title.set_local_position({0, 200, 0});
    auto& t = title.add_component<Label>();
    t.text = "Rewarded video";
    if (services().texts().has("ad.title")) show_text(&t, "ad.title");
    t.font_size = 72;

    SceneObject& count = screen.create_child("Ad_Countdown");
    count.set_size({900, 160});
    count.set_local_position({0, 0, 0});
    countdown_ = &count.add_component<Label>();
    countdown_->font_size = 64;

    SceneObject& close_btn = screen.create_child("Ad_Close_Btn");
    close_btn.set_size({160, 160});
    close_btn.set_local_position({430, 810, 0});
    close_btn.add_component<Image>().color = {200, 200, 200, 255};
    close_btn.add_component<Button>().on_click([this] { close(); });
    SceneObject& x = close_btn.create_child("Ad_Close_Label");
    x.set_size({160, 160});
    auto& xl = x.add_component<Label>();
    xl.text = "X";
    xl.color = {20, 20, 20, 255};
    xl.font_size = 90;

    screen.set_active(false);
    screen_ = screen.ref();
}

void SimulatedAdNetwork::initialize(const std::string& app_id) { app_id_ = app_id; }

void SimulatedAdNetwork::load(const AdRequest& request, const std::string& unit_id) {
    // Recorded even when the load is then ignored, so these may not belong to the video on screen.
    last_request_ = request;
    last_unit_ = unit_id;
    if (state_ == State::Showing) return;  // the network ignores loads while a video plays
    // A load while one is pending or ready starts over: a ready video stops counting as loaded
    // until the timer runs out again.
    state_ = State::Loading;
    timer_ = load_seconds(mode);
}

void SimulatedAdNetwork::show() {
    if (state_ != State::Loaded) return;
    state_ = State::Showing;
    timer_ = video_seconds;
    rewarded_ = false;
    if (auto* s = screen_.get()) s->set_active(true);
    refresh_countdown();
    if (handlers_.opening) handlers_.opening();
    if (handlers_.started) handlers_.started();
}

void SimulatedAdNetwork::close() {
    if (state_ != State::Showing) return;
    // The state changes before the handler runs, so closed() may call load() at once, and a second
    // close() does nothing.
    state_ = State::Idle;
    if (auto* s = screen_.get()) s->set_active(false);
    if (handlers_.closed) handlers_.closed();
}

void SimulatedAdNetwork::refresh_countdown() {
    if (!countdown_) return;
    // In the player's language when the scene has the texts.
    const TextTable& texts = services().texts();
    // Rounded up, so 4.2 s left reads 5 and the last fraction of a second still reads 1.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(timer_)));
    if (rewarded_) {
        countdown_->text = texts.has("ad.earned") ? texts.text("ad.earned") : "Reward earned - close the video";
    } else {
        countdown_->text = texts.has("ad.countdown") ? texts.format("ad.countdown", {seconds})
                                                     : "Reward in " + seconds + " s";
    }
}

void SimulatedAdNetwork::update(float /*dt*/) {
    // The network and the video run on the player's clock: at x4 four frames of game time share
    // one shown frame, and a paused match (a dialog is up) still plays the video.
    const double now = services().real_time();
    const auto dt = static_cast<float>(now - seen_real_time_);
    // Updated in every state, so time spent idle is not charged to the next load.
    seen_real_time_ = now;
    if (dt <= 0.0f) return;
    switch (state_) {
    case State::Loading:
        timer_ -= dt;
        if (timer_ <= 0.0f) {
            // The wait was fixed in load(), but success or failure follows the mode at this
            // moment.
            if (mode == AdMode::Fail) {
                state_ = State::Idle;
                if (handlers_.failed_to_load) handlers_.failed_to_load("no network");
            } else {
                state_ = State::Loaded;
                if (handlers_.loaded) handlers_.loaded();
            }
        }
        break;
    case State::Showing:
        if (!rewarded_) {
            timer_ -= dt;
            if (timer_ <= 0.0f) {
                // Set before the handler runs, so the reward comes once per show; the state stays
                // Showing until close().
                rewarded_ = true;
                refresh_countdown();
                if (handlers_.rewarded) handlers_.rewarded("Retry", 1.0);
            } else {
                refresh_countdown();
            }
        }
        break;
    default:
        break;
    }
}

}  // namespace nr
