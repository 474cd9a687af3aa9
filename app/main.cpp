// nineroads: reads the command line, picks the backend and the settings store, builds the scene
// and runs the loop (windowed, headless or a scenario script).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "app/forecast_command.hpp"
#include "app/game_loop.hpp"
#include "app/lazy_headless_backend.hpp"
#include "app/options.hpp"
#include "app/paths.hpp"
#include "app/replay_folder.hpp"
#include "app/signals.hpp"
#include "app/store_choice.hpp"
#include "content/autoplay_bot.hpp"
#include "content/demo_scene.hpp"
#include "content/forecast_view.hpp"
#include "content/main_scene.hpp"
#include "content/map_file.hpp"
#include "content/shell_extras.hpp"
#include "content/speed_and_pause.hpp"
#include "platform/host.hpp"
#include "platform/replay_file.hpp"
#include "platform/replay_player.hpp"
#include "platform/replay_recorder.hpp"
#include "platform/runner.hpp"
#include "platform/scenario.hpp"
#include "platform/scene.hpp"
#include "platform/simulated_ad_network.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/text_table.hpp"

namespace {

// Headless runs without a script or --frames stop here, so they always end.
constexpr std::int64_t kDefaultHeadlessFrames = 600;

// Reads a whole file; false when it cannot be read.
bool read_file(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    if (!in) return false;
    text = all.str();
    return true;
}

int run(nr::AppOptions opts) {
    namespace fs = std::filesystem;

    // A replay brings its own seed, choices and store.
    std::optional<nr::Replay> replay;
    if (!opts.replay.empty()) {
        std::string text;
        if (!read_file(opts.replay, text)) {
            std::cerr << "nineroads: cannot read the replay " << opts.replay << '\n';
            return 2;
        }
        try {
            replay = nr::parse_replay(text);
        } catch (const nr::ReplayError& e) {
            std::cerr << "nineroads: " << opts.replay << ": " << e.what() << '\n';
            return 1;
        }
        if (!replay->complete)
            std::cerr << "nineroads: " << opts.replay << " has no end line (the game did not end normally); playing "
                      << replay->frame_count() << " frames\n";
        opts.seed = replay->seed;
        opts.lang = replay->flag("lang");
        opts.ads = replay->flag("ads", "ok");
        opts.demo = replay->flag("demo") == "on";
        opts.memory_store = true;
    }

    // The script is read before anything opens, so a typo costs no window.
    std::vector<nr::ScenarioStep> steps;
    if (!opts.script.empty()) {
        std::string text;
        if (!read_file(opts.script, text)) {
            std::cerr << "nineroads: cannot read the script " << opts.script << '\n';
            return 2;
        }
        try {
            steps = nr::parse_scenario(text);
        } catch (const nr::ScenarioError& e) {
            std::cerr << "nineroads: " << opts.script << ": " << e.what() << '\n';
            return 1;
        }
    }

    // A forecast reads a saved match; it never makes a store where there is none.
    if (opts.forecast && !fs::exists(fs::path(opts.data_dir) / "settings.db")) {
        std::cerr << "nineroads: no saved match to forecast in " << opts.data_dir << " (no settings.db)\n";
        return 2;
    }

    // The store first: a second instance on the same folder stops before it opens a window.
    nr::StoreChoice store = nr::choose_store(opts, !opts.headless, replay ? replay->store : std::vector<nr::StoredValue>{});
    if (store.exit_code) return *store.exit_code;
    nr::Settings* settings = store.settings.get();
    const fs::path& data_dir = store.data_dir;
    if (opts.forecast)
        return nr::run_forecast(*settings, nr::Assets{opts.assets.empty() ? nr::default_assets_dir() : fs::path(opts.assets)},
                                opts.seed, opts.forecast_runs, std::cout, std::cerr);

    nr::SdlBackend::Options backend_options;
    backend_options.headless = opts.headless;
    backend_options.title = "Nine Roads";
    backend_options.assets = opts.assets.empty() ? nr::default_assets_dir() : fs::path(opts.assets);
    std::unique_ptr<nr::SdlBackend> backend;
    try {
        backend = nr::open_backend(backend_options);
    } catch (const nr::BackendError& e) {
        std::cerr << "nineroads: " << e.what() << '\n';
        return 2;
    }

    nr::install_stop_signals();

    // On the heap, not on this function's stack: in a browser the frames run after this call
    // has given its stack back (see platform/host.hpp), and these must outlive it.
    auto owned_scene = std::make_unique<nr::Scene>(*settings, opts.seed);
    nr::Scene& scene = *owned_scene;
    if (nr::AudioOutput* audio = backend->audio()) scene.set_audio(audio);
    scene.input().system_language = opts.lang.empty() ? backend->system_language() : opts.lang;
    auto owned_runner = std::make_unique<nr::Runner>(scene);
    nr::Runner& runner = *owned_runner;
    if (opts.demo) {
        nr::build_demo_scene(scene);
    } else {
        try {
            nr::build_main_scene(scene, nr::Assets{backend_options.assets}, &runner);
        } catch (const nr::MapFileError& e) {
            std::cerr << "nineroads: bad map file: " << e.what() << '\n';
            return 2;
        } catch (const nr::TextTableError& e) {
            std::cerr << "nineroads: bad text table: " << e.what() << '\n';
            return 2;
        }
        const int map_count = static_cast<int>(nr::read_map_list(backend_options.assets / "maps").size());
        if (opts.autoplay > 0 && opts.map >= map_count) {
            std::cerr << "nineroads: --map " << opts.map << ": the maps are 0 to " << map_count - 1
                      << "\nrun with --help to see the options\n";
            return 2;
        }
        // The option's check has let only the known names through.
        if (auto* net = dynamic_cast<nr::SimulatedAdNetwork*>(scene.ads()))
            net->mode = nr::ad_mode_from_name(opts.ads).value_or(nr::AdMode::Ok);
    }
    // Headless frames take no wall time: a forecast asked there is finished in its frame.
    if (opts.headless)
        if (nr::SceneObject* bar = scene.find("Canvas/Ingame/Bottom_Bar"))
            if (auto* view = bar->get_component<nr::ForecastView>()) view->wait_in_frame = true;
    auto owned_loop = std::make_unique<nr::GameLoop>(scene, runner, *backend, opts.lang);
    nr::GameLoop& loop = *owned_loop;
    loop.set_print_layout(opts.print_layout);
    loop.set_print_events(opts.print_events);
    // P pauses the match: a press where the pause button is, so it does what a click does.
    loop.set_key_handler([s = &scene](char key) {
        if (key != 'p') return;
        if (auto at = nr::pause_key_target(*s)) s->input().presses.push_back(*at);
    });

    loop.set_print_hashes(opts.print_hashes);
    loop.set_dump_store(opts.dump_store);
    if (!opts.final_screenshot.empty()) {
        fs::path png(opts.final_screenshot);
        loop.set_final_screenshot(png.is_absolute() ? png : data_dir / png);
    }
    if (replay) {
        nr::ReplayPlayer player(*replay);
        return loop.run_replay(player, !opts.headless);
    }

    // A game in the window is always recorded, so a player can send it with a bug report.
    // (Not in a page: its files live in memory and are gone at the next visit.)
    const bool windowed_play = !opts.headless && opts.script.empty() && opts.autoplay == 0 && nr::host::files_last();
    // The bot chooses its map before the recording takes the store.
    std::unique_ptr<nr::AutoplayBot> bot;
    if (opts.autoplay > 0 && !opts.demo) {
        const auto strategy = opts.bot_strategy == "cheapest" ? nr::BotStrategy::CheapestFirst : nr::BotStrategy::BestValue;
        bot = nr::make_autoplay_bot(scene, opts.map, opts.autoplay, std::cout, opts.bot_kinds, strategy);
    }
    std::string record_file = opts.record;
    if (record_file.empty() && windowed_play) record_file = nr::new_replay_file(data_dir / "replays").string();
    auto owned_record_out = std::make_unique<std::ofstream>();
    std::ofstream& record_out = *owned_record_out;
    std::unique_ptr<nr::ReplayRecorder> recorder;
    if (!record_file.empty()) {
        record_out.open(record_file, std::ios::binary | std::ios::trunc);
        if (!record_out) {
            std::cerr << "nineroads: cannot write the replay " << record_file << '\n';
            // A player's game still starts without its recording; an asked-for one does not.
            if (!opts.record.empty()) return 2;
        } else {
            std::vector<std::pair<std::string, std::string>> flags{{"lang", scene.input().system_language},
                                                                     {"ads", opts.ads}};
            if (opts.demo) flags.emplace_back("demo", "on");
            recorder = std::make_unique<nr::ReplayRecorder>(record_out, scene, opts.seed, flags);
            loop.set_recorder(recorder.get());
        }
    }

    const auto frame_time = static_cast<float>(opts.frame_time);
    if (!opts.script.empty()) return loop.run_script(steps, frame_time, !opts.headless, data_dir);
    if (bot) return loop.run_autoplay(*bot, frame_time, !opts.headless);
    if (opts.headless) return loop.run_headless(opts.frames >= 0 ? opts.frames : kDefaultHeadlessFrames, frame_time);
    return loop.run_windowed(opts.frames);
}

}  // namespace

int main(int argc, char** argv) {
    nr::ParsedOptions parsed = nr::parse_options(argc, argv, std::cout, std::cerr);
    if (parsed.exit_code) return *parsed.exit_code;
    try {
        return run(parsed.options);
    } catch (const std::exception& e) {
        std::cerr << "nineroads: " << e.what() << '\n';
        return 1;
    }
}
