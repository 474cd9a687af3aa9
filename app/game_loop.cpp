#include "app/game_loop.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/signals.hpp"
#include "content/autoplay_bot.hpp"
#include "platform/button.hpp"
#include "platform/host.hpp"
#include "platform/label.hpp"
#include "platform/runner.hpp"
#include "platform/scenario.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/settings.hpp"

namespace nr {

namespace {

using Clock = std::chrono::steady_clock;
// A long stall (debugger, dragged window) must not become one huge step of game time.
constexpr float kMaxFrameSeconds = 0.1f;
constexpr int kHiddenWaitMs = 100;

}  // namespace

GameLoop::GameLoop(Scene& scene, Runner& runner, SdlBackend& backend, std::string language)
    : scene_(scene), runner_(runner), backend_(backend), language_(std::move(language)) {}

bool GameLoop::pump_events() {
    bool open = backend_.poll(scene_.input());
    if (host::take_back_press()) scene_.input().back_pressed = true;
    if (!language_.empty() && scene_.input().system_language != language_) scene_.input().system_language = language_;
    for (char key : backend_.take_letter_keys())
        if (key_handler_) key_handler_(key);
    return open;
}

void GameLoop::print_layout() {
    scene_.walk([&](SceneObject& o) {
        if (!(o.size().x > 0.0f && o.size().y > 0.0f)) return true;
        std::string path;
        for (const SceneObject* a = &o; a; a = a->parent()) {
            const auto& siblings = a->parent() ? a->parent()->children() : scene_.roots();
            const auto same = std::count_if(siblings.begin(), siblings.end(),
                                            [a](const SceneObject* s) { return s->name() == a->name(); });
            std::string part = same > 1 ? "#" + std::to_string(a->sibling_index()) : a->name();
            path = path.empty() ? part : part + "/" + path;
        }
        const Vec3 c = o.scene_position();
        const Vec2 w = backend_.canvas_to_window({c.x, c.y});
        const Vec2 corner = backend_.canvas_to_window({c.x + o.size().x / 2, c.y - o.size().y / 2});
        std::cout << "layout " << std::lround(w.x) << ' ' << std::lround(w.y) << ' '
                  << std::lround(2 * (corner.x - w.x)) << ' ' << std::lround(2 * (corner.y - w.y)) << ' ' << path
                  << '\n';
        return true;
    });
    std::cout << "layout done" << std::endl;
}

int GameLoop::finish(int code) {
    scene_.settings().flush();
    if (stop_signalled()) std::cerr << "nineroads: stopped by a signal, settings saved\n";
    return code;
}

int GameLoop::run_headless(std::int64_t frames, float frame_time) {
    for (std::int64_t i = 0; i < frames; ++i) {
        if (stop_signalled() || !pump_events()) break;
        runner_.frame(frame_time);
        if (scene_.quit_requested()) break;
    }
    return finish(0);
}

int GameLoop::run_windowed(std::int64_t frames) {
    // The host runs the frames: a loop of our own on the desktop, the page's animation frames in
    // a browser, where this call never returns and its stack is given back before the first
    // frame. So the lambdas keep their state on the heap and capture nothing by reference.
    struct State {
        Clock::time_point last = Clock::now();
        std::int64_t done = 0;
        int code = 0;
    };
    auto state = std::make_shared<State>();
    auto frame = [this, frames, state] {
        if (frames >= 0 && state->done >= frames) return false;
        if (stop_signalled() || !pump_events()) return false;
        if (!backend_.visible()) {
            // Minimised: no frames, no game time; wake up for the event that shows it again.
            backend_.wait_event(kHiddenWaitMs);
            state->last = Clock::now();
            return true;
        }
        const auto start = Clock::now();
        const float dt = std::min(std::chrono::duration<float>(start - state->last).count(), kMaxFrameSeconds);
        state->last = start;
        runner_.frame(dt);
        ++state->done;
        backend_.present(scene_);
        if (state->done == 1 && print_layout_) print_layout();
        return !scene_.quit_requested();
    };
    host::run_frames(backend_.refresh_rate(), frame, [this, state] {
        state->code = finish(0);
        host::after_quit();
    });
    return state->code;
}

int GameLoop::run_script(const std::vector<ScenarioStep>& steps, float frame_time, bool present,
                         const std::filesystem::path& screenshot_dir) {
    auto shoot = [&](const std::filesystem::path& file) {
        std::filesystem::path png = file.is_absolute() ? file : screenshot_dir / file;
        std::error_code ec;
        if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
        if (!backend_.save_screenshot(scene_, png)) return false;
        std::cout << "  wrote " << png.string() << '\n';
        return true;
    };
    ScenarioRunner scenario(scene_, runner_, frame_time, shoot);
    scenario.set_before_frame([&] {
        if (stop_signalled()) return false;
        if (!pump_events()) scene_.request_quit();
        // A script is the only player: presses and keys from the window would make runs differ.
        scene_.input().presses.clear();
        scene_.input().back_pressed = false;
        return true;
    });
    if (present) scenario.set_after_frame([&] { backend_.present(scene_); });
    scenario.set_window_point([&](Vec2 canvas) { return backend_.canvas_to_window(canvas); });
    scenario.set_overflow_check([&] { return backend_.overflowing_labels(scene_); });
    return finish(scenario.run(steps, std::cout, std::cerr));
}

int GameLoop::run_autoplay(AutoplayBot& bot, float frame_time, bool present) {
    while (!bot.done()) {
        if (stop_signalled() || !pump_events()) break;
        // The bot is the only player.
        scene_.input().presses.clear();
        bot.before_frame();
        if (bot.done()) break;
        runner_.frame(frame_time);
        if (present) backend_.present(scene_);
        if (scene_.quit_requested()) break;
    }
    return finish(0);
}

}  // namespace nr
