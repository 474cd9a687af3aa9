// A frame at full load (goal: at most 0.25 ms, no allocation): 100 monsters on the road, 100
// towers of all eleven kinds on the places of map 0 (the map's own places and copies of an open
// one), shots drawn from their pools by the towers' own firing. The towers come from stored tower
// keys, rebuilt by the resume through Load_Btn; Start_Btn starts a level-150 wave and the road is
// filled with 100 monsters spread along it. Every 50 frames (one second of game time) the wave is
// started anew outside the timing, so the road stays full.
//
// Pools drawn down: as with physics, and before every frame (outside the timing) the road is
// topped up to 100 monsters and every shot back in a flying kind's pool is fired again from a
// tower of its kind, so the flying kinds' pools stay empty; the wave is started anew every 10
// frames. The counters on_road and shots_out say what the frames really carried.
//
// The Godot workload: the load of the Godot anchor on our engine (bench/godot_workload.hpp):
// 100 monsters, 100 towers, 1,400 shots homing on their targets, shapes parented as in the game,
// frames of 1/60 s with physics steps of 0.02 s.
//
// With physics: frames of 0.02 s, so every frame holds one physics step with its trigger calls
// (where the towers fire), the dearest frame at 60 fps. Without physics: the same scene on a
// frame loop whose step never comes due, so only the update phase, the delayed calls and the
// end of the frame run; one untimed frame with a step after each new start lets the towers
// fire, so shots are out there too.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.hpp"
#include "bench/godot_workload.hpp"
#include "bench/instruction_count.hpp"
#include "bench/match_bench.hpp"
#include "platform/memory_settings.hpp"
#include "platform/physics_world.hpp"

namespace {

using namespace nr;

constexpr float kFrame = 0.02f;
constexpr int kPlaces = 100;
constexpr int kOnRoad = 100;
constexpr int kFramesPerWave = 50;

enum class Variant { WithPhysics, WithoutPhysics, PoolsDrawnDown };

void full_load_frames(benchmark::State& state, Variant variant) {
    const bool with_physics = variant != Variant::WithoutPhysics;
    const int frames_per_wave = variant == Variant::PoolsDrawnDown ? 10 : kFramesPerWave;
    MemorySettings settings;
    bench::store_match(settings, 150, 1000);
    bench::store_mixed_towers(settings, kPlaces);
    test::SceneHolder scene(settings, 7);
    Runner stepping(scene.scene);
    // A step longer than any run never comes due.
    Runner runner(scene.scene, with_physics ? kFrame : 1e9f);
    bench::build_and_start(scene, stepping);
    bench::grow_places(scene, kPlaces);
    bench::press(scene, "Load_Btn");
    stepping.frame(kFrame);
    bench::press(scene, "Start_Btn");
    Ingame_Manager& im = main_scene_controllers(scene).ingame_manager;
    Object_Pooling& pools = *im.OP_Parents;

    int towers = 0;
    for (SceneObject* place : bench::find_one(scene, "Easy0_Tower").children()) towers += place->child_count() > 0;
    if (towers != kPlaces) {
        state.SkipWithError(("the resume built " + std::to_string(towers) + " towers, not 100").c_str());
        return;
    }
    // Warm-up: the towers draw their shots and the containers reach the sizes they keep.
    for (int i = 0; i < 10 * kFramesPerWave; ++i) {
        if (i % kFramesPerWave == 0) bench::rearm_wave(im, kOnRoad);
        stepping.frame(kFrame);
    }

    long long frames = 0, allocs = 0, on_road = 0, pairs = 0, shots = 0, steps = 0;
    int since_rearm = frames_per_wave;
    for (auto _ : state) {
        if (since_rearm == frames_per_wave) {
            state.PauseTiming();
            bench::rearm_wave(im, kOnRoad);
            if (variant == Variant::PoolsDrawnDown) bench::draw_pools_dry(scene, im);
            if (!with_physics) stepping.frame(kFrame);
            since_rearm = 0;
            state.ResumeTiming();
        } else if (variant == Variant::PoolsDrawnDown) {
            state.PauseTiming();
            bench::top_up_road(im, kOnRoad);
            bench::draw_pools_dry(scene, im);
            state.ResumeTiming();
        }
        on_road += static_cast<long long>(im.Monster_List.size());
        shots += bench::shots_out(pools);
        const long long before = bench::allocations.load(std::memory_order_relaxed);
        {
            bench::Counted counted;
            runner.frame(kFrame);
        }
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
    state.counters["shots_out"] = per_frame(shots);
    state.counters["steps_per_frame"] = per_frame(steps);
    state.counters["contact_pairs"] = per_frame(pairs);
    state.counters["towers"] = towers;
}

void BM_FullLoadFrameWithPhysics(benchmark::State& state) { full_load_frames(state, Variant::WithPhysics); }

void BM_FullLoadFrameWithoutPhysics(benchmark::State& state) { full_load_frames(state, Variant::WithoutPhysics); }

void BM_FullLoadFramePoolsDrawnDown(benchmark::State& state) { full_load_frames(state, Variant::PoolsDrawnDown); }

void BM_FullLoadFrameGodotWorkload(benchmark::State& state) {
    const long long before_setup = bench::allocations.load(std::memory_order_relaxed);
    bench::godot::Workload w(100, 100);
    const long long after_setup = bench::allocations.load(std::memory_order_relaxed);
    // The anchor's 120 warm-up frames; the first of them are counted for allocations too.
    for (int i = 0; i < 120; ++i) w.frame();
    const long long after_warmup = bench::allocations.load(std::memory_order_relaxed);
    long long frames = 0, steps = 0, pairs = 0;
    const long long a0 = bench::allocations.load(std::memory_order_relaxed);
    const long long hits0 = w.hits();
    for (auto _ : state) {
        {
            bench::Counted counted;
            w.frame();
        }
        steps += w.runner.steps_last_frame();
        pairs += static_cast<long long>(w.scene.services.physics().pair_count());
        ++frames;
    }
    // Five physics steps fall in every six frames: the counted frames are made whole cycles after
    // the timing, so instructions per frame do not depend on where the run stopped.
    for (long long extra = frames; extra % 6 != 0; ++extra) {
        bench::Counted counted;
        w.frame();
    }
    const auto per_frame = [&](long long n) { return static_cast<double>(n) / static_cast<double>(frames); };
    state.counters["allocs_per_frame"] = per_frame(bench::allocations.load(std::memory_order_relaxed) - a0);
    state.counters["allocs_first_120_frames"] = static_cast<double>(after_warmup - after_setup);
    state.counters["allocs_setup"] = static_cast<double>(after_setup - before_setup);
    state.counters["steps_per_frame"] = per_frame(steps);
    state.counters["contact_pairs"] = per_frame(pairs);
    state.counters["hits_per_step"] = steps ? static_cast<double>(w.hits() - hits0) / static_cast<double>(steps) : 0.0;
    state.counters["shots_in_flight"] = w.in_flight();
    state.counters["in_range_per_tower"] = static_cast<double>(w.in_range()) / 100.0;
}

}  // namespace

BENCHMARK(BM_FullLoadFrameGodotWorkload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullLoadFrameWithPhysics)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullLoadFrameWithoutPhysics)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullLoadFramePoolsDrawnDown)->Unit(benchmark::kMicrosecond);
