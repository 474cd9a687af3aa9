#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace nr {

class AutoplayBot;
class ReplayPlayer;
class ReplayRecorder;

class Scene;
class SceneObject;
class Runner;
class SdlBackend;
struct ScenarioStep;

/// The app's frame loops over one scene: headless, windowed, and scripted. Each returns the
/// process exit code; the settings store is flushed before it returns.
class GameLoop {
public:
    /// Loops over `scene` driven by `runner`, with events from `backend`. A non-empty `language`
    /// replaces the system language in the input every frame.
    GameLoop(Scene& scene, Runner& runner, SdlBackend& backend, std::string language);

    /// Fixed `frame_time` frames, no sleeping, until `frames` ran, the game quits or a stop signal.
    int run_headless(std::int64_t frames, float frame_time);
    /// Clock-timed frames shown in the window until it closes, the game quits, a stop signal, or
    /// `frames` ran (-1: no limit). Pauses while the window is hidden.
    int run_windowed(std::int64_t frames);
    /// Runs a scenario with fixed `frame_time` frames (presented when `present` is set);
    /// relative screenshot files go into `screenshot_dir`. A stop signal interrupts it (exit 1).
    int run_script(const std::vector<ScenarioStep>& steps, float frame_time, bool present,
                   const std::filesystem::path& screenshot_dir);

    /// Lets `bot` play: fixed `frame_time` frames until it is done (shown in the window and paced
    /// by vsync when `present` is set).
    int run_autoplay(AutoplayBot& bot, float frame_time, bool present);

    /// Plays `player`'s frames with their recorded time steps (shown in the window and paced to
    /// the display when `present` is set), the window's own input ignored. A replay that goes
    /// another way than its recording stops with the line of the file on stderr (exit 1).
    int run_replay(ReplayPlayer& player, bool present);

    /// Records every frame any loop runs into `recorder` (not owned), finished when the loop ends.
    void set_recorder(ReplayRecorder* recorder) { recorder_ = recorder; }
    /// Prints "hash F H", the state hash after each frame F, to stdout (replay checks).
    void set_print_hashes(bool on) { print_hashes_ = on; }
    /// Writes a PNG of the last frame into `png` when the loop ends (empty: none).
    void set_final_screenshot(std::filesystem::path png) { final_screenshot_ = std::move(png); }
    /// Prints every stored key ("store TYPE KEY VALUE", sorted) when the loop ends.
    void set_dump_store(bool on) { dump_store_ = on; }

    /// Makes run_windowed print where every object with a rect is in the window ("layout X Y W H
    /// PATH": centre and size in window points, one a line, then "layout done") after the first
    /// frame is shown. PATH names each object by its name, or by "#N" (its child index) where
    /// siblings share the name, so it finds exactly one. Then, after each frame that took a press
    /// or a key is on screen, it prints "input shown".
    void set_print_layout(bool on) { print_layout_ = on; }

    /// Makes the game print what happens, one line each, for tests that watch the real window:
    /// "click PATH" when a button acts (PATH as in the layout lines), "sound NAME" when a sound
    /// effect starts, and in windowed play
    /// "second N" after each whole second of real time.
    void set_print_events(bool on);

    /// Called with each letter key (lower case) the player typed, before the frame it belongs to.
    void set_key_handler(std::function<void(char)> handler) { key_handler_ = std::move(handler); }

private:
    bool pump_events();
    bool took_click() const;
    void print_layout();
    /// Runs one frame: records it, hands the frame's letter keys to the key handler, runs it.
    void run_frame(float dt);
    std::string layout_path(const SceneObject& o) const;
    int finish(int code);

    Scene& scene_;
    Runner& runner_;
    SdlBackend& backend_;
    std::string language_;
    std::function<void(char)> key_handler_;
    // Letter keys typed since the last frame, handled when it runs.
    std::string keys_;
    ReplayRecorder* recorder_ = nullptr;
    std::filesystem::path final_screenshot_;
    std::int64_t frames_run_ = 0;
    bool print_layout_ = false;
    bool print_hashes_ = false;
    bool dump_store_ = false;
    bool print_events_ = false;
    bool typed_ = false;  // a letter key came in since the last frame
};

}  // namespace nr
