// How the frame's cost grows with the load: the Godot workload (bench/godot_workload.hpp) with
// 100, 1,000 or 10,000 monsters on the road and 100 or 1,000 towers, each tower with its 14
// shots. One iteration is one physics step's worth of game: a frame of 0.02 s (update, step,
// callbacks). `pairs` is the number of touching pairs per step; the report divides the time by
// it: the time per pair stays flat while the cost is linear in the pairs.
//
// BM_SceneTeardown/<triggers>: a scene with that many monsters and towers in contact, taken
// down; the time per trigger stays flat while tearing down is linear.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/godot_workload.hpp"
#include "bench/instruction_count.hpp"

namespace {

using namespace nr;

void BM_Scaling(benchmark::State& state) {
    const int monsters = static_cast<int>(state.range(0)), towers = static_cast<int>(state.range(1));
    bench::godot::Workload w(monsters, towers);
    // The shots spread out and the target lists fill.
    for (int i = 0; i < 60; ++i) w.runner.frame(0.02f);
    long long steps = 0, pairs = 0;
    for (auto _ : state) {
        {
            bench::Counted counted;
            w.runner.frame(0.02f);
        }
        steps += w.runner.steps_last_frame();
        pairs += static_cast<long long>(w.scene.services.physics().pair_count());
    }
    const double per_step = steps ? static_cast<double>(pairs) / static_cast<double>(steps) : 0.0;
    state.counters["pairs"] = per_step;
    state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Scaling)
    ->ArgsProduct({{100, 1000, 10000}, {100, 1000}})
    ->ArgNames({"monsters", "towers"})
    ->Unit(benchmark::kMillisecond);

void BM_SceneTeardown(benchmark::State& state) {
    const int monsters = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<bench::godot::Workload>(monsters, monsters / 10, 0);
        w->runner.frame(0.02f);
        w->runner.frame(0.02f);
        state.counters["pairs"] = static_cast<double>(w->scene.services.physics().pair_count());
        state.ResumeTiming();
        w.reset();
    }
    state.counters["triggers"] = monsters + monsters / 10;
}
BENCHMARK(BM_SceneTeardown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
