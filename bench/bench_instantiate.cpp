// Copying templates: 1,500 copies of a monster-like and a shot-like template, as the pools make
// them at start-up (a picture, a trigger, a label child and a bar child each).
#include <benchmark/benchmark.h>

#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "platform/scene.hpp"
#include "platform/slider.hpp"
#include "platform/trigger.hpp"

namespace {

// Each timed pass makes a fresh scene with one template and one holder object, then has the scene
// copy the template 1,500 times, moving each copy under the holder and switching it off. Building
// and destroying the scene happen with the clock paused, so the figure covers copying, reparenting
// and deactivating together.
nr::SceneObject& make_template(nr::Scene& scene) {
    nr::SceneObject& t = scene.create("Monster");
    t.set_size({96, 96});
    t.add_component<nr::Image>();
    t.add_component<nr::CircleTrigger>().set_radius(36);
    nr::SceneObject& name = scene.create("Name", &t);
    name.add_component<nr::Label>().text = "Lv1";
    nr::SceneObject& hp = scene.create("HP", &t);
    hp.add_component<nr::Slider>();
    t.set_active(false);
    return t;
}

void BM_Instantiate1500Copies(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        nr::MemorySettings settings;
        auto scene = std::make_unique<nr::Scene>(settings);
        nr::SceneObject& tmpl = make_template(*scene);
        nr::SceneObject& holder = scene->create("Holder");
        scene->begin_play();
        state.ResumeTiming();
        for (int i = 0; i < 1500; ++i) {
            nr::SceneObject& copy = scene->instantiate(tmpl, {});
            copy.set_parent(&holder);
            copy.set_active(false);
        }
        state.PauseTiming();
        benchmark::DoNotOptimize(scene->object_count());
        // Destroyed while the clock is stopped: left to the end of the loop body, the teardown of
        // 1,500 copies would run after timing resumes.
        scene.reset();
        state.ResumeTiming();
    }
    // A rate counter is divided by the measured time, so 10 iterations in 0.05 s show as 300,000
    // copies a second.
    state.counters["copies/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1500, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_Instantiate1500Copies)->Unit(benchmark::kMillisecond);
