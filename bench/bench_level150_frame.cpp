// A frame of a level-150 wave with 100 monsters on the road and no towers (goal: at most 0.1 ms,
// no allocation). The real scene resumes a stored match at level 150 through Load_Btn and starts
// the wave with Start_Btn; the road is then filled with 100 monsters spread along it. Frames are
// 0.02 s, so every frame holds one physics step, the dearest frame at 60 fps. Every 50 frames
// (one second of game time, before the first monster reaches the road's end) the wave is started
// anew outside the timing, so the road stays full.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.hpp"
#include "bench/match_bench.hpp"
#include "platform/memory_settings.hpp"
#include "platform/physics_world.hpp"

namespace {

using namespace nr;

constexpr float kFrame = 0.02f;
constexpr int kOnRoad = 100;
constexpr int kFramesPerWave = 50;

void BM_Level150Frame(benchmark::State& state) {
    MemorySettings settings;
    bench::store_match(settings, 150, 400);
    test::SceneHolder scene(settings, 7);
    Runner& runner = scene.runner;
    bench::build_and_start(scene, runner);
    bench::press(scene, "Load_Btn");
    runner.frame(kFrame);
    bench::press(scene, "Start_Btn");
    Ingame_Manager& im = main_scene_controllers(scene).ingame_manager;
    bench::rearm_wave(im, kOnRoad);
    // Warm-up: the containers reach the sizes they keep.
    for (int i = 0; i < 10 * kFramesPerWave; ++i) {
        if (i % kFramesPerWave == 0) bench::rearm_wave(im, kOnRoad);
        runner.frame(kFrame);
    }

    long long frames = 0, allocs = 0, on_road = 0, pairs = 0, steps = 0;
    int since_rearm = kFramesPerWave;
    for (auto _ : state) {
        if (since_rearm == kFramesPerWave) {
            state.PauseTiming();
            bench::rearm_wave(im, kOnRoad);
            since_rearm = 0;
            state.ResumeTiming();
        }
        on_road += static_cast<long long>(im.Monster_List.size());
        const long long before = bench::allocations.load(std::memory_order_relaxed);
        runner.frame(kFrame);
        allocs += bench::allocations.load(std::memory_order_relaxed) - before;
        steps += runner.steps_last_frame();
        pairs += static_cast<long long>(scene.services.physics().pair_count());
        ++frames;
        ++since_rearm;
    }
    if (im.Current_Level != 150) state.SkipWithError("the wave ended: the frames were not of level 150");
    const auto per_frame = [&](long long n) { return static_cast<double>(n) / static_cast<double>(frames); };
    state.counters["allocs_per_frame"] = per_frame(allocs);
    state.counters["on_road"] = per_frame(on_road);
    state.counters["steps_per_frame"] = per_frame(steps);
    state.counters["contact_pairs"] = per_frame(pairs);
}

}  // namespace

BENCHMARK(BM_Level150Frame)->Unit(benchmark::kMicrosecond);
