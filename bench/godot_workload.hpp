#pragma once
// The peak tower-defence load that the Godot 3.2 anchor runs (../shared/anchors/godot_peak),
// rebuilt on our engine with small components in place of its script, so the two can be put
// side by side: monsters walking a 12-waypoint zig-zag road over the 1080 x 1920 canvas
// (circle r 32, 110..590 u/s, spread evenly along it, back to the start at its end), towers with a
// range of r 250 keeping a target list by enter and exit, and 14 shots per tower (r 10) homing at
// 700 u/s on their tower's first target, back at the tower on touching a monster, waiting there
// while it has none; the first launches 25 ms apart. Only monster-range and monster-shot meet.
//
// The shapes sit in the scene as the game's do: monsters under the match screen, each tower's
// range on its tower under a place under the map, the shots children of their tower, moved by
// their scene positions. Frames of 1/60 s with physics steps of 0.02 s, as the anchor runs.
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/trigger_layers.hpp"
#include "platform/memory_settings.hpp"
#include "platform/physics_world.hpp"
#include "platform/runner.hpp"
#include "platform/scene_object.hpp"
#include "support/scene_holder.hpp"
#include "platform/trigger.hpp"
#include "platform/vec.hpp"

namespace nr::bench::godot {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMonsterRadius = 32.0f, kTowerRadius = 250.0f, kShotRadius = 10.0f;
constexpr float kShotSpeed = 700.0f, kSpeedMin = 110.0f, kSpeedMax = 590.0f;
constexpr int kShotsPerTower = 14;
constexpr float kShotStagger = 0.025f;

/// The road: 6 rows across the canvas joined at alternate ends.
struct Road {
    std::vector<Vec2> wp, dir;
    std::vector<float> len;
    float total = 0.0f;

    Road() {
        const float ys[] = {100.0f, 440.0f, 780.0f, 1120.0f, 1460.0f, 1800.0f};
        for (int r = 0; r < 6; ++r) {
            const float a = r % 2 == 0 ? 60.0f : 1020.0f, b = r % 2 == 0 ? 1020.0f : 60.0f;
            wp.push_back({a, ys[r]});
            wp.push_back({b, ys[r]});
        }
        for (std::size_t s = 0; s + 1 < wp.size(); ++s) {
            const Vec2 d = wp[s + 1] - wp[s];
            const float l = std::sqrt(d.x * d.x + d.y * d.y);
            len.push_back(l);
            dir.push_back({d.x / l, d.y / l});
            total += l;
        }
    }
    int segments() const { return static_cast<int>(len.size()); }
};

/// Walks its object along the road; at the end it starts over.
class Walker : public ComponentOf<Walker> {
public:
    const Road* road = nullptr;
    Vec2 origin;  // the parent's scene position: the object's local position is road point - origin
    int seg = 0;
    float along = 0.0f, speed = 0.0f;

    void place() {
        const Vec2 p = road->wp[static_cast<std::size_t>(seg)] + road->dir[static_cast<std::size_t>(seg)] * along;
        object().set_local_position({p.x - origin.x, p.y - origin.y, 0.0f});
    }
    void update(float dt) override {
        float d = along + speed * dt;
        if (d >= road->len[static_cast<std::size_t>(seg)]) {
            d -= road->len[static_cast<std::size_t>(seg)];
            if (++seg >= road->segments()) seg = 0, d = 0.0f;
        }
        along = d;
        place();
    }
};

/// A tower's range: the monsters in it, in order of entry.
class Range : public ComponentOf<Range> {
public:
    std::vector<ObjectRef> targets;
    void on_trigger_enter(Trigger& other) override { targets.push_back(other.object().ref()); }
    void on_trigger_exit(Trigger& other) override {
        for (auto it = targets.begin(); it != targets.end(); ++it)
            if (*it == other.object().ref()) {
                targets.erase(it);
                return;
            }
    }
};

/// A shot: homes on its tower's first target, comes home on a hit or when there is none.
class Homing : public ComponentOf<Homing> {
public:
    Range* tower = nullptr;  // on the parent
    float delay = 0.0f;
    long long hits = 0;

    void update(float dt) override {
        if (delay > 0.0f) {
            delay -= dt;
            return;
        }
        SceneObject* goal = tower->targets.empty() ? nullptr : tower->targets.front().get();
        if (!goal) {
            if (object().local_position() != Vec3{}) object().set_local_position({});
            return;
        }
        object().set_scene_position(move_towards(object().scene_position(), goal->scene_position(), kShotSpeed * dt));
    }
    void on_trigger_enter(Trigger&) override {
        ++hits;
        object().set_local_position({});
    }
};

/// The whole load on one scene.
struct Workload {
    test::SceneHolder scene{12345};
    Runner& runner = scene.runner;
    Road road;
    std::vector<Range*> ranges;
    std::vector<Homing*> shots;
    std::vector<SceneObject*> shot_objects;

    Workload(int monsters, int towers, int shots_per_tower = kShotsPerTower, std::uint32_t seed = 12345) {
        PhysicsWorld& world = scene.services.physics();
        world.set_layers_meet(trigger_layer::monster, trigger_layer::tower_range, true);
        world.set_layers_meet(trigger_layer::monster, trigger_layer::shot, true);
        // The match screen, and the map with its places, as the game lays them out (off the origin,
        // so every scene position is a sum through the parents).
        SceneObject& canvas = scene.create("Canvas");
        canvas.set_local_position({-540.0f, -960.0f, 0.0f});
        SceneObject& ingame = scene.create("Ingame", &canvas);
        ingame.set_local_position({12.0f, -8.0f, 0.0f});
        SceneObject& map = scene.create("Map", &ingame);
        map.set_local_position({-6.0f, 20.0f, 0.0f});
        SceneObject& places = scene.create("Places", &map);
        // Room for everything up front: no frame allocates.
        const std::size_t triggers = std::size_t(monsters) + std::size_t(towers) * (1 + std::size_t(shots_per_tower));
        world.reserve(triggers, std::size_t(monsters) * std::size_t(towers) / 4 + std::size_t(monsters) * 16 + 64);
        const Vec2 screen{-540.0f + 12.0f, -960.0f - 8.0f};
        const Vec2 at_places{screen.x - 6.0f, screen.y + 20.0f};

        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> speed(kSpeedMin, kSpeedMax);
        for (int i = 0; i < monsters; ++i) {
            SceneObject& m = scene.create("Monster", &ingame);
            auto& c = m.add_component<CircleTrigger>();
            c.set_radius(kMonsterRadius);
            c.set_layer(trigger_layer::monster);
            auto& w = m.add_component<Walker>();
            w.road = &road;
            w.origin = screen;
            float d = road.total * static_cast<float>(i) / static_cast<float>(monsters);
            while (w.seg < road.segments() - 1 && d >= road.len[static_cast<std::size_t>(w.seg)]) d -= road.len[static_cast<std::size_t>(w.seg++)];
            w.along = std::min(d, road.len[static_cast<std::size_t>(w.seg)]);
            w.speed = speed(rng);
            w.place();
        }
        // Towers in two lines in each band between rows (110 and 230 below the upper row); more
        // than 100 towers stack further lines across the same bands.
        for (int i = 0; i < towers; ++i) {
            const int band = (i / 20) % 5, line = (i / 10) % 2, col = i % 10, layer = i / 100;
            const Vec2 p{150.0f + static_cast<float>(col) * (780.0f / 9.0f) + 7.0f * static_cast<float>(layer),
                         100.0f + 340.0f * static_cast<float>(band) + (line ? 230.0f : 110.0f)};
            SceneObject& place = scene.create("Place", &places);
            place.set_local_position({p.x - at_places.x, p.y - at_places.y, 0.0f});
            SceneObject& t = scene.create("Tower", &place);
            auto& c = t.add_component<CircleTrigger>();
            c.set_radius(kTowerRadius);
            c.set_layer(trigger_layer::tower_range);
            Range& r = t.add_component<Range>();
            r.targets.reserve(static_cast<std::size_t>(monsters));
            ranges.push_back(&r);
            for (int j = 0; j < shots_per_tower; ++j) {
                SceneObject& s = scene.create("Shot", &t);
                auto& sc = s.add_component<CircleTrigger>();
                sc.set_radius(kShotRadius);
                sc.set_layer(trigger_layer::shot);
                Homing& h = s.add_component<Homing>();
                h.tower = &r;
                h.delay = static_cast<float>(j) * kShotStagger;
                shots.push_back(&h);
                shot_objects.push_back(&s);
            }
        }
        scene.begin_play();
    }

    void frame() { runner.frame(kFrame); }

    /// Shots away from their tower.
    int in_flight() const {
        int n = 0;
        for (const SceneObject* s : shot_objects) n += s->local_position() != Vec3{};
        return n;
    }
    long long hits() const {
        long long n = 0;
        for (const Homing* h : shots) n += h->hits;
        return n;
    }
    /// Monsters in range, summed over the towers.
    std::size_t in_range() const {
        std::size_t n = 0;
        for (const Range* r : ranges) n += r->targets.size();
        return n;
    }
};

}  // namespace nr::bench::godot
