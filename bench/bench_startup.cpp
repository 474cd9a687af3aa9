// Start-up to the first frame, headless, in the process (goal: at most 50 ms): open the settings
// store on disk (one that holds a played match), read the nine maps and build the whole scene,
// then run the first frame, in which the screens are laid out and the pools make their 100
// monsters and 1,400 shots. The whole program's start-up, windowed and headless, is measured by
// tools/measure_process.py.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/match_bench.hpp"
#include "platform/sqlite_settings.hpp"

namespace {

using namespace nr;

void BM_StartupHeadless(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("nr_bench_startup_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        // A store as a player leaves it: a match on map 0 with towers, every key the reset writes.
        SqliteSettings store(dir.string());
        for (int i = 0; i < keys::max_places; ++i)
            for (std::string_view name : keys::tower_names) store.set_int(keys::tower(i, name), keys::no_tower);
        bench::store_match(store, 40, 5000);
        bench::store_mixed_towers(store, 3);
    }
    for (auto _ : state) {
        auto settings = std::make_unique<SqliteSettings>(dir.string());
        auto scene = std::make_unique<test::SceneHolder>(*settings, 1);
        Runner& runner = scene->runner;
        bench::build_and_start(*scene, runner);
        state.PauseTiming();
        if (scene->object_count() < 1500) state.SkipWithError("the pools were not filled in the first frame");
        scene.reset();
        settings.reset();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_StartupHeadless)->Unit(benchmark::kMillisecond);
