// A shown frame while a forecast plays: the real match (map 0 developed, level 150 wave under
// way) runs its frames on this thread while 16 copies of the same board play on the workers,
// all cores but this one; a forecast that ends is started anew so the workers stay busy.
// Goal: the frame stays within its 16.7 ms budget at 60 fps (the frames never wait for the copies).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "bench/match_bench.hpp"
#include "content/forecast_jobs.hpp"
#include "content/wave_forecast.hpp"
#include "platform/memory_settings.hpp"

namespace {

using namespace nr;

constexpr float kFrame = 1.0f / 60.0f;

void BM_FrameDuringForecast(benchmark::State& state) {
    bench::LoadedDevelopedMatch match(150);
    test::SceneHolder& scene = match.scene;
    Runner& runner = match.runner;
    const BoardSnapshot board = snapshot_board(scene, &runner);
    const Assets assets{NR_ASSETS_DIR};
    bench::press(scene, "Start_Btn");
    Ingame_Manager& im = main_scene_controllers(scene).ingame_manager;

    auto jobs = std::make_unique<ForecastJobs>(assets, board, 16);
    long long forecasts = 0;
    double slowest = 0.0;
    for (auto _ : state) {
        const auto before = std::chrono::steady_clock::now();
        runner.frame(kFrame);
        slowest = std::max(slowest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
        if (jobs->ready()) {
            state.PauseTiming();
            ++forecasts;
            jobs = std::make_unique<ForecastJobs>(assets, board, 16);
            state.ResumeTiming();
        }
        if (!im.attack) {
            // The wave is over: the next one, as Auto would (nothing when a dialog holds it).
            state.PauseTiming();
            if (auto start = scene.find_all_by_suffix("Start_Btn"); start.size() == 1) scene.press(*start.front());
            state.ResumeTiming();
        }
    }
    state.counters["forecasts_done"] = static_cast<double>(forecasts);
    // The budget is for every frame, not for the mean one.
    state.counters["slowest_frame_us"] = slowest;
}
BENCHMARK(BM_FrameDuringForecast)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

}  // namespace
