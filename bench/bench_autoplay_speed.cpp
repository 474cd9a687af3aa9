// Headless autoplay speed at level 50 and at level 150: the autoplay bot of `nineroads
// --autoplay` plays the whole wave, from its start to the next level's start, on map 0 with every place bought and a tower on each (a match well under way),
// in fixed 1/60 s frames as the headless binary runs them. Reported: game seconds per wall
// second. One variant with the settings store on disk, as the binary plays by default, one with
// the store in memory (--memory-store). On disk, `commits_per_wave` counts the store's commits.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "bench/match_bench.hpp"
#include "content/autoplay_bot.hpp"
#include "platform/memory_settings.hpp"
#include "platform/sqlite_settings.hpp"

namespace {

using namespace nr;

constexpr float kFrame = 1.0f / 60.0f;

// The bot's wave lines go nowhere.
struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

// The timed part on its own, so that a profiler can be told to look at it alone.
[[gnu::noinline]] long long play_wave(Runner& runner, AutoplayBot& bot, Ingame_Manager& im, int level) {
    long long frames = 0;
    while (im.Current_Level <= level && !bot.done()) {
        bot.before_frame();
        runner.frame(kFrame);
        ++frames;
    }
    return frames;
}

void autoplay_wave(benchmark::State& state, bool on_disk, int level) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("nr_bench_autoplay_" + std::to_string(::getpid()));
    NullBuffer null_buffer;
    std::ostream null_out(&null_buffer);
    double game_seconds = 0.0, wall_seconds = 0.0;
    long long frames = 0, commits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        std::unique_ptr<Settings> settings;
        if (on_disk) settings = std::make_unique<SqliteSettings>(dir.string());
        else settings = std::make_unique<MemorySettings>();
        auto scene = std::make_unique<test::SceneHolder>(*settings, 5);
        Runner& runner = scene->runner;
        build_main_scene(*scene, Assets{NR_ASSETS_DIR});
        auto bot = make_autoplay_bot(*scene, 0, 1000, null_out);
        bench::start_bot_match(*scene, runner, *bot, level, 2000, kFrame);
        Ingame_Manager& im = main_scene_controllers(*scene).ingame_manager;
        // The board was just written in one go (a new game's reset, then every place and tower):
        // a match at this level committed those rows waves ago, so they are not the wave's to pay.
        settings->flush();
        const double game_start = scene->services.time();
        auto* on_file = dynamic_cast<SqliteSettings*>(settings.get());
        const int commits_before = on_file ? on_file->commits() : 0;
        state.ResumeTiming();

        const auto wall_start = std::chrono::steady_clock::now();
        frames += play_wave(runner, *bot, im, level);
        wall_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();

        state.PauseTiming();
        game_seconds += scene->services.time() - game_start;
        if (on_file) commits += on_file->commits() - commits_before;
        if (im.Current_Level != level + 1) state.SkipWithError("the bot did not finish the wave");
        bot.reset();
        scene.reset();
        settings.reset();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
    state.counters["times_real_time"] = game_seconds / wall_seconds;
    state.counters["game_s_per_wave"] = game_seconds / static_cast<double>(state.iterations());
    if (on_disk) state.counters["commits_per_wave"] = static_cast<double>(commits) / static_cast<double>(state.iterations());
    state.counters["frames_per_wave"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

void BM_AutoplaySpeed(benchmark::State& state) { autoplay_wave(state, true, 50); }

void BM_AutoplaySpeedMemoryStore(benchmark::State& state) { autoplay_wave(state, false, 50); }

void BM_AutoplaySpeedLevel150(benchmark::State& state) { autoplay_wave(state, true, 150); }

void BM_AutoplaySpeedLevel150MemoryStore(benchmark::State& state) { autoplay_wave(state, false, 150); }

}  // namespace

BENCHMARK(BM_AutoplaySpeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoplaySpeedMemoryStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoplaySpeedLevel150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoplaySpeedLevel150MemoryStore)->Unit(benchmark::kMillisecond);
