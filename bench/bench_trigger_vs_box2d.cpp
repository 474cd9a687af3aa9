// Our trigger engine against Box2D 2.4 on the peak trigger load: 100 walking monsters (r 30),
// 100 tower ranges (r 250), 1,400 shots (r 10) bouncing around the canvas at 700 units/s; only
// monster-range and monster-shot pairs meet. Both engines move the same shapes along the same
// paths and take the same 0.02 s steps, and both read every contact each step. Each iteration runs
// a block of steps on one engine, then the same block on the other, so each runs with warm caches.
//
// Each engine moves its shapes the way a game on it would: Box2D's bodies by their velocity (set
// each step, integrated by its step), ours by setting local positions, with the shapes parented
// as in the game (monsters under the match screen, ranges on towers under places under the map,
// shots children of a tower), so our step pays the walk up through the parents.
// Counters: ours_us and box2d_us per step, box2d_over_ours.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/instruction_count.hpp"
#include "content/trigger_layers.hpp"
#include "platform/memory_settings.hpp"
#include "platform/physics_world.hpp"
#include "platform/scene.hpp"
#include "platform/trigger.hpp"

namespace {

using namespace nr;

constexpr float kStep = 0.02f;
constexpr float kHalfW = 540.0f, kHalfH = 960.0f;
// Box2D is tuned for metre-sized bodies; a game would put 100 canvas units in a metre.
constexpr float kMetres = 0.01f;
constexpr int kBlock = 10;  // steps per engine per iteration

enum class Kind { Range, Monster, Shot };

struct Mover {
    Kind kind;
    Vec2 p, v;
};

// The moving shapes: the same seed gives the same paths to both engines.
struct Swarm {
    std::vector<Mover> movers;

    Swarm() {
        std::mt19937 rng(42);
        auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        auto heading = [&](float speed) {
            Vec2 d = direction_of(uni(0, 360));
            return Vec2{d.x * speed, d.y * speed};
        };
        for (int i = 0; i < 100; ++i) movers.push_back({Kind::Range, {uni(-kHalfW, kHalfW), uni(-kHalfH, kHalfH)}, {}});
        for (int i = 0; i < 100; ++i) {
            Vec2 at{uni(-kHalfW, kHalfW), uni(-kHalfH, kHalfH)};
            movers.push_back({Kind::Monster, at, heading(uni(100, 500))});
        }
        for (int i = 0; i < 1400; ++i) {
            Vec2 at{uni(-kHalfW, kHalfW), uni(-kHalfH, kHalfH)};
            movers.push_back({Kind::Shot, at, heading(700)});
        }
    }

    // One step of movement; ranges stand still.
    static void move(Mover& m) {
        m.p = m.p + m.v * kStep;
        if (m.p.x < -kHalfW || m.p.x > kHalfW) m.v.x = -m.v.x;
        if (m.p.y < -kHalfH || m.p.y > kHalfH) m.v.y = -m.v.y;
    }
};

float radius_of(Kind k) { return k == Kind::Range ? 250.0f : k == Kind::Monster ? 30.0f : 10.0f; }

// What a monster hears, as the game's monster would react to it.
class HitCounter : public ComponentOf<HitCounter> {
public:
    long long hits = 0;
    void on_trigger_enter(Trigger&) override { ++hits; }
    void on_trigger_stay(Trigger&) override { ++hits; }
};

// Our engine: one scene object with a CircleTrigger per shape, in a tree as the game's.
struct Ours {
    MemorySettings settings;
    Scene scene{settings};
    Swarm swarm;
    std::vector<SceneObject*> objects;
    std::vector<Vec2> origins;  // scene position of each object's parent
    std::vector<HitCounter*> counters;

    Ours() {
        PhysicsWorld& world = scene.physics();
        world.set_layers_meet(trigger_layer::monster, trigger_layer::tower_range, true);
        world.set_layers_meet(trigger_layer::monster, trigger_layer::shot, true);
        SceneObject& canvas = scene.create("Canvas");
        canvas.set_local_position({3.0f, -5.0f, 0.0f});
        SceneObject& ingame = scene.create("Ingame", &canvas);
        ingame.set_local_position({-12.0f, 8.0f, 0.0f});
        SceneObject& map = scene.create("Map", &ingame);
        map.set_local_position({6.0f, -20.0f, 0.0f});
        SceneObject& places = scene.create("Places", &map);
        const Vec2 at_ingame{3.0f - 12.0f, -5.0f + 8.0f}, at_places{at_ingame.x + 6.0f, at_ingame.y - 20.0f};
        std::vector<SceneObject*> towers;
        scene.begin_play();
        for (const Mover& m : swarm.movers) {
            const char* name = m.kind == Kind::Range ? "Tower" : m.kind == Kind::Monster ? "Monster" : "Shot";
            SceneObject* parent = &ingame;
            Vec2 origin = at_ingame;
            if (m.kind == Kind::Range) {
                SceneObject& place = scene.create("Place", &places);
                place.set_local_position({m.p.x - at_places.x, m.p.y - at_places.y, 0.0f});
                parent = &place;
                origin = m.p;
            } else if (m.kind == Kind::Shot) {
                parent = towers[objects.size() % towers.size()];
                origin = swarm.movers[objects.size() % towers.size()].p;
            }
            SceneObject& o = scene.create(name, parent);
            o.set_local_position({m.p.x - origin.x, m.p.y - origin.y, 0});
            auto& c = o.add_component<CircleTrigger>();
            c.set_radius(radius_of(m.kind));
            c.set_layer(m.kind == Kind::Range ? trigger_layer::tower_range : m.kind == Kind::Monster ? trigger_layer::monster : trigger_layer::shot);
            if (m.kind == Kind::Monster) counters.push_back(&o.add_component<HitCounter>());
            if (m.kind == Kind::Range) towers.push_back(&o);
            objects.push_back(&o);
            origins.push_back(origin);
        }
    }

    void step() {
        for (std::size_t i = 0; i < swarm.movers.size(); ++i) {
            Mover& m = swarm.movers[i];
            if (m.kind == Kind::Range) continue;
            Swarm::move(m);
            objects[i]->set_local_position({m.p.x - origins[i].x, m.p.y - origins[i].y, 0});
        }
        scene.physics().step();
    }

    std::size_t pairs() { return scene.physics().pair_count(); }
    long long hits() const {
        long long n = 0;
        for (auto* c : counters) n += c->hits;
        return n;
    }
};

// Box2D: sensors only. Contacts need a dynamic body on one side, so monsters are dynamic bodies
// that never sleep, shots kinematic, ranges static. Each step sets every moving body's velocity
// for the step (a bounce turns it, as in the swarm) and Box2D's step moves them.
struct Box2D : b2ContactListener {
    static constexpr std::uint16_t kRange = 1, kMonster = 2, kShot = 4;

    b2World world{b2Vec2(0.0f, 0.0f)};
    Swarm swarm;
    std::vector<b2Body*> bodies;
    std::vector<long long> monster_hits;
    long long live_pairs = 0;

    Box2D() {
        world.SetContactListener(this);
        world.SetContinuousPhysics(false);  // sensors never need it; spare Box2D the work
        for (const Mover& m : swarm.movers) {
            b2BodyDef bd;
            bd.type = m.kind == Kind::Range ? b2_staticBody : m.kind == Kind::Monster ? b2_dynamicBody : b2_kinematicBody;
            bd.position.Set(m.p.x * kMetres, m.p.y * kMetres);
            bd.allowSleep = false;
            b2Body* body = world.CreateBody(&bd);
            b2CircleShape circle;
            circle.m_radius = radius_of(m.kind) * kMetres;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.isSensor = true;
            fd.filter.categoryBits = m.kind == Kind::Range ? kRange : m.kind == Kind::Monster ? kMonster : kShot;
            fd.filter.maskBits = m.kind == Kind::Monster ? (kRange | kShot) : kMonster;
            if (m.kind == Kind::Monster) {
                fd.userData.pointer = monster_hits.size() + 1;
                monster_hits.push_back(0);
            }
            body->CreateFixture(&fd);
            bodies.push_back(body);
        }
    }

    // The monster's counter of a contact (one side is always a monster).
    long long& hits_of(b2Contact* c) {
        std::uintptr_t id = c->GetFixtureA()->GetUserData().pointer;
        if (id == 0) id = c->GetFixtureB()->GetUserData().pointer;
        return monster_hits[id - 1];
    }
    void BeginContact(b2Contact* c) override {
        ++live_pairs;
        ++hits_of(c);
    }
    void EndContact(b2Contact*) override { --live_pairs; }

    void step() {
        for (std::size_t i = 0; i < swarm.movers.size(); ++i) {
            Mover& m = swarm.movers[i];
            if (m.kind == Kind::Range) continue;
            // The velocity of this step, before the swarm's bounce turns it for the next.
            bodies[i]->SetLinearVelocity(b2Vec2(m.v.x * kMetres, m.v.y * kMetres));
            Swarm::move(m);
        }
        world.Step(kStep, 8, 3);
        // The stays: walk the contact list as a game reading ongoing contacts would.
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching()) ++hits_of(c);
    }

    long long hits() const {
        long long n = 0;
        for (long long h : monster_hits) n += h;
        return n;
    }
};

double seconds_of(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_TriggerStepOursVsBox2D(benchmark::State& state) {
    auto ours = std::make_unique<Ours>();
    auto box2d = std::make_unique<Box2D>();
    // Reach steady state first: buffers have grown and pairs exist in both.
    for (int i = 0; i < 50; ++i) {
        ours->step();
        box2d->step();
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration ours_time{}, box2d_time{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            bench::Counted counted(bench::counting("ours"));
            ours->step();
        }
        auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            bench::Counted counted(bench::counting("box2d"));
            box2d->step();
        }
        auto t2 = Clock::now();
        ours_time += t1 - t0;
        box2d_time += t2 - t1;
    }
    benchmark::DoNotOptimize(ours->hits());
    benchmark::DoNotOptimize(box2d->hits());

    const double steps = static_cast<double>(state.iterations()) * kBlock;
    const double ours_us = seconds_of(ours_time) / steps * 1e6;
    const double box2d_us = seconds_of(box2d_time) / steps * 1e6;
    // Both worked on the same shapes: their pair counts agree up to shapes that exactly touch.
    // Box2D finds the touching pairs before it moves the bodies, so after its step they are those
    // of the positions one step earlier: ours before one more step of both, outside the timing.
    const double ours_pairs = static_cast<double>(ours->pairs());
    ours->step();
    box2d->step();
    const double box2d_pairs = static_cast<double>(box2d->live_pairs);
    if (std::fabs(ours_pairs - box2d_pairs) > 0.01 * ours_pairs + 1)
        state.SkipWithError("the two engines disagree on the number of overlapping pairs");
    state.counters["ours_us"] = ours_us;
    state.counters["box2d_us"] = box2d_us;
    state.counters["box2d_over_ours"] = ours_us > 0 ? box2d_us / ours_us : 0.0;
    state.counters["ours_pairs"] = ours_pairs;
    state.counters["box2d_pairs"] = box2d_pairs;
}
BENCHMARK(BM_TriggerStepOursVsBox2D)->Unit(benchmark::kMillisecond);

}  // namespace
