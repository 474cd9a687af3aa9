// The wave forecast: 16 copies of a developed match on map 0 (every place with a tower, all
// eleven kinds) play the next wave on worker threads, all cores but the frame thread's.
// Goals: at most 100 ms wall at level 50, at most 500 ms at level 150. The snapshot of the board
// is taken on the frame thread in the frame of the tap: it must stay far within a frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/match_bench.hpp"
#include "content/forecast_jobs.hpp"
#include "content/wave_forecast.hpp"
#include "platform/background_priority.hpp"
#include "platform/memory_settings.hpp"

namespace {

using namespace nr;

void BM_Forecast16(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bench::LoadedDevelopedMatch match(level);
    const int towers = match.towers;
    const BoardSnapshot board = snapshot_board(match.scene, &match.runner);
    const Assets assets{NR_ASSETS_DIR};
    long long kills = 0, runs = 0;
    for (auto _ : state) {
        ForecastJobs jobs(assets, board, 16);
        jobs.wait();
        for (const ForecastRun& r : jobs.results()) {
            if (!r.finished) state.SkipWithError("a copy did not finish its wave");
            kills += r.kills;
            ++runs;
        }
    }
    state.counters["towers"] = towers;
    state.counters["kills_per_copy"] = static_cast<double>(kills) / static_cast<double>(runs);
    state.counters["workers"] = std::max(1, usable_cores() - 1);  // as ForecastJobs counts them
}
BENCHMARK(BM_Forecast16)->Arg(50)->Arg(150)->Unit(benchmark::kMillisecond)->UseRealTime();

// The board as the tap's frame takes it: the store, and what the earlier waves left (towers,
// contact order, pools, timers) on a developed match: every place with a tower.
void BM_ForecastSnapshot(benchmark::State& state) {
    bench::LoadedDevelopedMatch match(40);
    test::SceneHolder& scene = match.scene;
    Runner& runner = match.runner;
    std::size_t keys = 0;
    for (auto _ : state) {
        const BoardSnapshot board = snapshot_board(scene, &runner);
        keys += board.history ? board.history->triggers.size() : 0;
        benchmark::DoNotOptimize(keys);
    }
    state.counters["triggers"] = static_cast<double>(keys) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ForecastSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace
