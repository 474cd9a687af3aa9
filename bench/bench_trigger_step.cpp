// Peak trigger load: 100 walking monsters, 100 tower ranges, 1,400 shots bouncing around the
// canvas. One iteration moves everything by one physics step (0.02 s) and runs the step.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "content/trigger_layers.hpp"
#include "platform/memory_settings.hpp"
#include "platform/physics_world.hpp"
#include "platform/scene.hpp"
#include "platform/trigger.hpp"

namespace {

using namespace nr;

// Scatters circle triggers over a 1080 by 1920 area centred on the origin, then repeatedly moves
// them and steps the physics world. Ranges stay put, while monsters and shots travel in straight
// lines and turn back at the edges. Contacts come back through the counter component on each
// monster. Setup and 50 settling steps run before the timed loop, which uses the same advance
// routine.
constexpr float kStep = 0.02f;
constexpr float kHalfW = 540.0f, kHalfH = 960.0f;

// Counts what a monster hears, as the game's monster would react to it.
class HitCounter : public ComponentOf<HitCounter> {
public:
    long long hits = 0;
    void on_trigger_enter(Trigger&) override { ++hits; }
    void on_trigger_stay(Trigger&) override { ++hits; }
};

// Position and velocity are kept here and only written out to the object, so moving never reads
// the scene back.
struct Mover {
    SceneObject* object;
    Vec2 p, v;
};

void BM_TriggerStepPeakLoad(benchmark::State& state) {
    MemorySettings settings;
    Scene scene(settings);
    PhysicsWorld& world = scene.physics();
    world.set_layers_meet(trigger_layer::monster, trigger_layer::tower_range, true);
    world.set_layers_meet(trigger_layer::monster, trigger_layer::shot, true);
    scene.begin_play();

    // A fixed seed gives each run the same layout and headings, provided the order of the draws
    // below stays the same.
    std::mt19937 rng(42);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto add = [&](const char* name, Vec2 at, float r, LayerBits layer) -> SceneObject& {
        SceneObject& o = scene.create(name);
        o.set_local_position({at.x, at.y, 0});
        auto& c = o.add_component<CircleTrigger>();
        c.set_radius(r);
        c.set_layer(layer);
        return o;
    };
    auto heading = [&](float speed) {
        Vec2 d = direction_of(uni(0, 360));
        return Vec2{d.x * speed, d.y * speed};
    };

    std::vector<Mover> movers;
    std::vector<HitCounter*> counters;
    for (int i = 0; i < 100; ++i) add("Range", {uni(-kHalfW, kHalfW), uni(-kHalfH, kHalfH)}, 250, trigger_layer::tower_range);
    for (int i = 0; i < 100; ++i) {
        Vec2 at{uni(-kHalfW, kHalfW), uni(-kHalfH, kHalfH)};
        SceneObject& m = add("Monster", at, 30, trigger_layer::monster);
        counters.push_back(&m.add_component<HitCounter>());
        movers.push_back({&m, at, heading(uni(100, 500))});
    }
    for (int i = 0; i < 1400; ++i) {
        Vec2 at{uni(-kHalfW, kHalfW), uni(-kHalfH, kHalfH)};
        movers.push_back({&add("Shot", at, 10, trigger_layer::shot), at, heading(700)});
    }

    auto advance = [&] {
        for (Mover& m : movers) {
            // At speed 700 a shot covers 700 * 0.02 = 14 units a step.
            m.p = m.p + m.v * kStep;
            // The position is not clamped, so a mover may end a step just outside. With x at 535
            // and a speed of 350 it reaches 542, flips, and is back at 535 after the next step.
            if (m.p.x < -kHalfW || m.p.x > kHalfW) m.v.x = -m.v.x;
            if (m.p.y < -kHalfH || m.p.y > kHalfH) m.v.y = -m.v.y;
            m.object->set_local_position({m.p.x, m.p.y, 0});
        }
        // Runs after all movers are placed, so the step sees one consistent set of new positions.
        world.step();
    };
    // Reach steady state first: the world's buffers have grown and pairs exist.
    for (int i = 0; i < 50; ++i) advance();

    for (auto _ : state) advance();
    long long hits = 0;
    for (auto* c : counters) hits += c->hits;
    benchmark::DoNotOptimize(hits);
    // This is the pair count after the last step, not an average over the run.
    state.counters["pairs"] = static_cast<double>(world.pair_count());
    state.counters["triggers"] = 1600;
}
BENCHMARK(BM_TriggerStepPeakLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
