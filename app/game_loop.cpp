/*
 * Drives one scene frame by frame: in fixed steps without a window, by the clock in a window, or
 * led by a script, a bot or a replay. Before each frame a loop checks for a stop signal and calls
 * pump_events, which gathers input and letter keys; run_frame then records the frame, hands out
 * the keys and advances the runner. The script and bot loops clear window presses and letter keys
 * between the two. The loops end in finish, which closes the recording, writes what was asked for,
 * saves the settings and settles the exit code.
 */
#include "app/game_loop.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <system_error>
#include <thread>

#include "app/signals.hpp"
#include "content/autoplay_bot.hpp"
#include "platform/button.hpp"
#include "platform/host.hpp"
#include "platform/label.hpp"
#include "platform/replay_file.hpp"
#include "platform/replay_player.hpp"
#include "platform/replay_recorder.hpp"
#include "platform/runner.hpp"
#include "platform/scenario.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/settings.hpp"
#include "platform/state_hash.hpp"

namespace nr {

namespace {

using Clock = std::chrono::steady_clock;
// A long stall (debugger, dragged window) must not become one huge step of game time.
constexpr float kMaxFrameSeconds = 0.1f;
// Bounds the wait of a hidden window, so the frame function gets back to its stop signal check
// about ten times a second.
constexpr int kHiddenWaitMs = 100;

}  // namespace

GameLoop::GameLoop(Scene& scene, Runner& runner, SdlBackend& backend, std::string language)
    : scene_(scene), runner_(runner), backend_(backend), language_(std::move(language)) {}

bool GameLoop::pump_events() {
    // The result is kept until the end, so the back press, the language and the typed keys are
    // taken over even when the poll returns false.
    bool open = backend_.poll(scene_.input());
    if (host::take_back_press()) scene_.input().back_pressed = true;
    if (!language_.empty() && scene_.input().system_language != language_) scene_.input().system_language = language_;
    const std::string typed = backend_.take_letter_keys();
    // Both typed_ and keys_ outlast a pump that no frame follows, as happens while the window is
    // hidden; keys are therefore appended, not assigned, and wait for the next frame.
    if (!typed.empty()) typed_ = true;
    keys_ += typed;
    return open;
}

void GameLoop::run_frame(float dt) {
    // Must come before the key handler, which may add presses to the input. A replay sends the
    // recorded keys through the same handler, so presses recorded after it would happen twice.
    if (recorder_) recorder_->before_frame(scene_.input(), keys_, runner_, dt);
    std::string keys;
    // Emptied before the handler runs, so no key is handled in two frames.
    keys.swap(keys_);
    if (key_handler_)
        for (char key : keys) key_handler_(key);
    runner_.frame(dt);
    if (recorder_) recorder_->after_frame();
    // Printed before the counter goes up, so the first frame is number 0.
    if (print_hashes_) std::cout << "hash " << frames_run_ << ' ' << replay_hash(state_hash(scene_)) << '\n';
    ++frames_run_;
}

// Climbs from the object to its root and puts each part in front of the path so far. An Icon
// inside one of two siblings named Slot, the one with sibling index 3, gives "Canvas/#3/Icon" when
// the other names are unique.
std::string GameLoop::layout_path(const SceneObject& o) const {
    std::string path;
    for (const SceneObject* a = &o; a; a = a->parent()) {
        const auto& siblings = a->parent() ? a->parent()->children() : scene_.roots();
        // The count includes the object itself, so a unique name gives 1 and more than 1 means the
        // name alone is ambiguous.
        const auto same = std::count_if(siblings.begin(), siblings.end(),
                                        [a](const SceneObject* s) { return s->name() == a->name(); });
        std::string part = same > 1 ? "#" + std::to_string(a->sibling_index()) : a->name();
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

void GameLoop::set_print_events(bool on) {
    print_events_ = on;
    if (!on) {
        scene_.set_press_listener(nullptr);
        scene_.sounds().set_listener(nullptr, nullptr);
        return;
    }
    // Both listeners keep a plain pointer to this loop, so it has to live as long as the scene may
    // call them. Each line ends in endl because output to a pipe is buffered, and a test waiting
    // for the line would otherwise not see it in time.
    scene_.set_press_listener([this](const SceneObject& o) { std::cout << "click " << layout_path(o) << std::endl; });
    scene_.sounds().set_listener(
        [](void* self, SoundBoard::Id id) {
            std::cout << "sound " << static_cast<GameLoop*>(self)->scene_.sounds().name(id) << std::endl;
        },
        this);
}

// A whole click, a lift of the pointer (where a button acts) or the back key in this frame's input.
bool GameLoop::took_click() const {
    // An edge with down set does not count by itself, so holding the pointer gives nothing until
    // it lifts.
    const Input& in = scene_.input();
    return in.back_pressed || !in.presses.empty() ||
           std::any_of(in.edges.begin(), in.edges.end(), [](const PointerEdge& e) { return !e.down; });
}

void GameLoop::print_layout() {
    scene_.walk([&](SceneObject& o) {
        // An object without area gets no line but returns true like the others, so the walk goes
        // on past it.
        if (!(o.size().x > 0.0f && o.size().y > 0.0f)) return true;
        const std::string path = layout_path(o);
        const Vec3 c = o.scene_position();
        const Vec2 w = backend_.canvas_to_window({c.x, c.y});
        // Canvas y grows upwards and window y downwards, so the lower right corner is half the
        // width added and half the height subtracted. Twice its distance from the centre is the
        // size in window points: centre (100, 200) and corner (130, 220) give 60 x 40.
        const Vec2 corner = backend_.canvas_to_window({c.x + o.size().x / 2, c.y - o.size().y / 2});
        std::cout << "layout " << std::lround(w.x) << ' ' << std::lround(w.y) << ' '
                  << std::lround(2 * (corner.x - w.x)) << ' ' << std::lround(2 * (corner.y - w.y)) << ' ' << path
                  << '\n';
        return true;
    });
    std::cout << "layout done" << std::endl;
}

// A failed screenshot only turns 0 into 1 and an incomplete recording is only reported, but
// unsaved settings outrank everything: 3 replaces whatever code came in.
int GameLoop::finish(int code) {
    if (recorder_) {
        recorder_->finish();
        if (!recorder_->good()) std::cerr << "nineroads: the replay could not be written in full\n";
    }
    if (!final_screenshot_.empty()) {
        std::error_code ec;
        // The error code keeps create_directories from throwing in the middle of the shutdown; the
        // outcome is judged by save_screenshot.
        if (final_screenshot_.has_parent_path()) std::filesystem::create_directories(final_screenshot_.parent_path(), ec);
        if (!backend_.save_screenshot(scene_, final_screenshot_) && code == 0) code = 1;
    }
    if (dump_store_)
        for (const StoredValue& v : scene_.settings().entries()) {
            if (const int* i = std::get_if<int>(&v.value))
                std::cout << "store int " << replay_quote(v.key) << ' ' << *i << '\n';
            else
                std::cout << "store float " << replay_quote(v.key) << ' ' << replay_float(std::get<float>(v.value)) << '\n';
        }
    std::cout << std::flush;
    Settings& settings = scene_.settings();
    const bool saved = settings.flush_final();
    if (!saved) {
        // The player must hear that progress is gone; the exit code tells a script the same.
        std::cerr << "nineroads: " << (stop_signalled() ? "stopped by a signal; " : "") << settings.unsaved()
                  << " unsaved change(s) lost: " << settings.save_problem() << '\n';
        return 3;
    }
    if (stop_signalled()) std::cerr << "nineroads: stopped by a signal, settings saved\n";
    return code;
}

int GameLoop::run_headless(std::int64_t frames, float frame_time) {
    // A count of 0 or less runs no frame, yet finish still does its work. main replaces a negative
    // count before it calls this.
    for (std::int64_t i = 0; i < frames; ++i) {
        if (stop_signalled() || !pump_events()) break;
        run_frame(frame_time);
        if (scene_.quit_requested()) break;
    }
    return finish(0);
}

int GameLoop::run_windowed(std::int64_t frames) {
    // The host runs the frames: a loop of our own on the desktop, the page's animation frames in
    // a browser, where this call never returns and its stack is given back before the first
    // frame. So the lambdas keep their state on the heap and capture nothing by reference.
    struct State {
        // The first frame measures its step from here, so the time until that frame counts as game
        // time, up to kMaxFrameSeconds.
        Clock::time_point last = Clock::now();
        std::int64_t done = 0;
        int code = 0;
    };
    auto state = std::make_shared<State>();
    auto frame = [this, frames, state] {
        if (frames >= 0 && state->done >= frames) return false;
        if (stop_signalled() || !pump_events()) return false;
        if (!backend_.visible()) {
            // Minimised: no frames, no game time; wake up for the event that shows it again. The
            // last frames' writes must not wait for a frame that may never come.
            scene_.settings().flush();
            backend_.wait_event(kHiddenWaitMs);
            // Moved along while hidden, or the first visible frame would measure the whole hidden
            // time and get the longest step.
            state->last = Clock::now();
            return true;
        }
        const auto start = Clock::now();
        // Whole microseconds: as exact as the clock needs, and short in a replay file.
        const double seconds = std::chrono::duration<double>(start - state->last).count();
        // A frame of 0.0166667 s becomes 0.016667, and a stall of 3 s becomes 0.1. The clock mark
        // moves to the frame's start either way, so the remaining 2.9 s are dropped, not caught up
        // later.
        const float dt = std::min(static_cast<float>(std::round(seconds * 1e6) / 1e6), kMaxFrameSeconds);
        state->last = start;
        // Cut to whole seconds before and after the frame: going from 4.98 to 5.01 gives 4 and 5,
        // so "second 5" is printed once.
        const auto seconds_before = static_cast<std::int64_t>(scene_.real_time());
        // Asked before run_frame, while the input is still what the player gave; the key handler
        // may add presses of its own.
        const bool took_input = typed_ || took_click();
        typed_ = false;
        run_frame(dt);
        ++state->done;
        backend_.present(scene_);
        if (state->done == 1 && print_layout_) print_layout();
        if (const auto seconds = static_cast<std::int64_t>(scene_.real_time()); print_events_ && seconds > seconds_before)
            std::cout << "second " << seconds << std::endl;
        // A test that clicks waits for this line, not for a guessed time.
        if (took_input && print_layout_) std::cout << "input shown" << std::endl;
        return !scene_.quit_requested();
    };
    host::run_frames(backend_.refresh_rate(), frame, [this, state] {
        state->code = finish(0);
        host::after_quit();
    });
    // Relies on run_frames having called the end callback before it returns; until then the code
    // is still 0.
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
        // The two ways to stop differ: a signal returns false and interrupts the script, while a
        // closed window counts as the game quitting, which the help text lists as exit code 0.
        if (stop_signalled()) return false;
        if (!pump_events()) scene_.request_quit();
        // A script is the only player: presses and keys from the window would make runs differ.
        scene_.input().presses.clear();
        scene_.input().edges.clear();
        scene_.input().back_pressed = false;
        keys_.clear();
        return true;
    });
    // Goes through run_frame and not straight to the runner, so scripted frames are recorded,
    // hashed and counted too.
    scenario.set_run_frame([&](float dt) { run_frame(dt); });
    if (present) scenario.set_after_frame([&] { backend_.present(scene_); });
    scenario.set_window_point([&](Vec2 canvas) { return backend_.canvas_to_window(canvas); });
    scenario.set_overflow_check([&] { return backend_.overflowing_labels(scene_); });
    // The callbacks capture locals by reference, which holds because the scenario runs to its end
    // inside this call.
    return finish(scenario.run(steps, std::cout, std::cerr));
}

int GameLoop::run_autoplay(AutoplayBot& bot, float frame_time, bool present) {
    while (!bot.done()) {
        if (stop_signalled() || !pump_events()) break;
        // The bot is the only player.
        scene_.input().presses.clear();
        scene_.input().edges.clear();
        keys_.clear();
        // Has to follow the clearing, which would wipe any presses the bot puts into the input
        // here.
        bot.before_frame();
        // The bot may finish in before_frame; then no further frame is run.
        if (bot.done()) break;
        run_frame(frame_time);
        if (present) backend_.present(scene_);
        if (scene_.quit_requested()) break;
    }
    return finish(0);
}

int GameLoop::run_replay(ReplayPlayer& player, bool present) {
    // The lower bound of 1 keeps a refresh rate of 0 from dividing by zero. At 60 frames a second
    // the period is about 16.7 ms.
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(1, backend_.refresh_rate())));
    try {
        while (!player.done()) {
            if (stop_signalled() || !pump_events()) break;
            const auto start = Clock::now();
            // The file is the only player.
            keys_.clear();
            std::string keys;
            const float dt = player.begin_frame(scene_, runner_, keys);
            // Puts the recorded letters where typed ones would be, so run_frame passes them to the
            // key handler as in live play.
            keys_ = keys;
            run_frame(dt);
            player.end_frame(scene_);
            // A quit together with the end of the replay is a normal end; with frames left, it
            // shows that the two games went apart.
            if (scene_.quit_requested() && !player.done()) {
                std::cerr << "nineroads: the game quit at frame " << player.frame()
                          << " of the replay, which goes on: this game went another way than the recorded one\n";
                return finish(1);
            }
            if (present) {
                backend_.present(scene_);
                // Counted from the frame's start, so the work of the frame is not added to the
                // period, and a frame that took longer does not wait. Game time comes from the
                // recorded step, not from this pacing.
                std::this_thread::sleep_until(start + period);
            }
        }
        // Skipped when a signal or a closed window cut the replay short. It stays inside the try
        // block so that a ReplayError from it is reported like one from a frame.
        if (player.done()) player.finish(scene_);
    } catch (const ReplayError& e) {
        std::cerr << "nineroads: the replay stops at frame " << player.frame() << ", " << e.what() << '\n';
        return finish(1);
    }
    return finish(0);
}

}  // namespace nr
