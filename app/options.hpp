#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace nr {

/// What the command line asked for.
struct AppOptions {
    /// No window and no audio device; fixed frame time.
    bool headless = false;
    /// Frames to run before stopping; -1 runs until the game quits (600 headless without a script).
    std::int64_t frames = -1;
    /// Seed of the scene's random numbers.
    std::uint32_t seed = 1;
    /// Folder of settings.db and of relative screenshot files; empty picks the per-user folder.
    std::string data_dir;
    /// Scenario script to run, or empty.
    std::string script;
    /// Folder of pictures, fonts and sound; empty picks the build's assets.
    std::string assets;
    /// Seconds of game time per headless (and scripted) frame.
    double frame_time = 1.0 / 60.0;
    /// Settings in memory only, nothing written to disk.
    bool memory_store = false;
    /// Language code that replaces the system's ("en", "ko"), or empty.
    std::string lang;
    /// How the simulated ad network behaves: "ok", "fail" or "slow".
    std::string ads = "ok";
    /// Show the small demo scene instead of the game (engine checks).
    bool demo = false;
    /// Waves for the autoplay bot to play; 0 plays by hand.
    int autoplay = 0;
    /// Map number 0..8 the autoplay bot starts on.
    int map = 0;
    /// Tower kinds the autoplay bot may build: the first N of the catalogue.
    int bot_kinds = 11;
    /// Print where every button is in the window once the first frame is shown (for tests that
    /// click the real window).
    bool print_layout = false;
    /// How the autoplay bot chooses what to build: "value" or "cheapest".
    std::string bot_strategy = "value";
    /// Print the forecast of the saved match's next wave and exit.
    bool forecast = false;
    /// Copies the forecast plays.
    int forecast_runs = 16;
    /// Replay file to write the game into, or empty.
    std::string record;
    /// Replay file to play back, or empty.
    std::string replay;
    /// Print the state hash after every frame.
    bool print_hashes = false;
    /// PNG of the last frame to write when the run ends, or empty.
    std::string final_screenshot;
    /// Print every stored key when the run ends.
    bool dump_store = false;
    /// Print button clicks, sound effects and whole seconds as they happen (for window tests).
    bool print_events = false;
};

/// The options, or the exit code when the run ends while reading them.
struct ParsedOptions {
    /// The options read.
    AppOptions options;
    /// Set when the program should exit at once: 0 after --help, 2 after a bad flag.
    std::optional<int> exit_code;
};

/// Reads the command line; help goes to `out`, errors (with a hint to --help) to `err`.
ParsedOptions parse_options(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace nr
