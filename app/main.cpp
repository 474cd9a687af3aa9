// nineroads: reads the command line, picks the backend and the settings store, builds the scene
// and runs the loop (windowed, headless or a scenario script).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "app/game_loop.hpp"
#include "app/options.hpp"
#include "app/paths.hpp"
#include "app/signals.hpp"
#include "content/autoplay_bot.hpp"
#include "content/demo_scene.hpp"
#include "content/main_scene.hpp"
#include "content/map_file.hpp"
#include "content/speed_and_pause.hpp"
#include "platform/host.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "platform/scenario.hpp"
#include "platform/scene.hpp"
#include "platform/simulated_ad_network.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace {

// Headless runs without a script or --frames stop here, so they always end.
constexpr std::int64_t kDefaultHeadlessFrames = 600;

int run(const nr::AppOptions& opts) {
    namespace fs = std::filesystem;

    // The script is read before anything opens, so a typo costs no window.
    std::vector<nr::ScenarioStep> steps;
    if (!opts.script.empty()) {
        std::ifstream in(opts.script, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            std::cerr << "nineroads: cannot read the script " << opts.script << '\n';
            return 2;
        }
        try {
            steps = nr::parse_scenario(text.str());
        } catch (const nr::ScenarioError& e) {
            std::cerr << "nineroads: " << opts.script << ": " << e.what() << '\n';
            return 1;
        }
    }

    nr::SdlBackend::Options backend_options;
    backend_options.headless = opts.headless;
    backend_options.assets = opts.assets.empty() ? nr::default_assets_dir() : fs::path(opts.assets);
    std::unique_ptr<nr::SdlBackend> backend;
    try {
        backend = nr::SdlBackend::create(backend_options);
    } catch (const nr::BackendError& e) {
        std::cerr << "nineroads: " << e.what() << '\n';
        return 2;
    }

    // With the memory store and no --data-dir nothing is written to the per-user folder; relative
    // screenshots then go to the current folder.
    fs::path data_dir = opts.data_dir;
    std::unique_ptr<nr::Settings> settings;
    try {
        if (data_dir.empty() && !opts.memory_store) data_dir = nr::default_data_dir();
        if (opts.memory_store)
            settings = std::make_unique<nr::MemorySettings>();
        else
            settings = nr::host::open_player_store(data_dir.string());
    } catch (const std::runtime_error& e) {
        std::cerr << "nineroads: cannot open the settings store: " << e.what() << '\n';
        return 2;
    }
    if (data_dir.empty()) data_dir = fs::current_path();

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
        }
        if (auto* net = dynamic_cast<nr::SimulatedAdNetwork*>(scene.ads()))
            net->mode = opts.ads == "fail" ? nr::AdMode::Fail : opts.ads == "slow" ? nr::AdMode::Slow : nr::AdMode::Ok;
    }
    auto owned_loop = std::make_unique<nr::GameLoop>(scene, runner, *backend, opts.lang);
    nr::GameLoop& loop = *owned_loop;
    loop.set_print_layout(opts.print_layout);
    // P pauses the match: a press where the pause button is, so it does what a click does.
    loop.set_key_handler([s = &scene](char key) {
        if (key != 'p') return;
        if (auto at = nr::pause_key_target(*s)) s->input().presses.push_back(*at);
    });

    const auto frame_time = static_cast<float>(opts.frame_time);
    if (!opts.script.empty()) return loop.run_script(steps, frame_time, !opts.headless, data_dir);
    if (opts.autoplay > 0 && !opts.demo) {
        auto bot = nr::make_autoplay_bot(scene, opts.map, opts.autoplay, std::cout, opts.bot_kinds);
        return loop.run_autoplay(*bot, frame_time, !opts.headless);
    }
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
