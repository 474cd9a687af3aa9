// Our trigger engine against Box2D 2.4: the same scripted movements of circles and oriented boxes
// go through both, and at every physics step both must report the same enter and exit pairs.
//
// Boundary rule. The engines part ways only at exact touching: ours counts strict overlap, Box2D
// counts a distance below ten float epsilons, and both round in float. So the test works out each
// pair's exact separation in double (a third, independent opinion). A pair whose separation is
// within kMargin of zero at a step is "uncertain" there: its contact state is not compared at that
// step, and its events are not compared at that step or the next. Everywhere else both engines'
// contact state must equal the exact one, and each engine's events must be exactly the exact
// state's changes: enter when it begins, exit when it ends, nothing otherwise. An engine that
// sends a second enter (or an exit with no enter) for a pair fails anywhere, uncertain or not.
// Box2D works in canvas units here, so its polygon skin (0.01) is far inside the margin.
#include <gtest/gtest.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/layer_names.hpp"
#include "platform/memory_settings.hpp"
#include "platform/physics_world.hpp"
#include "support/scene_holder.hpp"
#include "platform/trigger.hpp"

namespace {

using nr::test::Layer;

using namespace nr;

constexpr float kStep = 0.02f;
constexpr float kHalfW = 540.0f, kHalfH = 960.0f;
constexpr double kMargin = 0.05;

// Which layers meet, the same in both engines; Shot and TowerRange do not, Beam meets itself.
const std::vector<std::pair<LayerBits, LayerBits>> kMeets = {
    {Layer::Monster, Layer::TowerRange}, {Layer::Monster, Layer::Shot},
    {Layer::Monster, Layer::Beam},       {Layer::Beam, Layer::Beam}};

bool meet(LayerBits a, LayerBits b) {
    for (auto [x, y] : kMeets)
        if ((x == a && y == b) || (x == b && y == a)) return true;
    return false;
}

// A scripted shape: straight moves bouncing off the canvas edges, a steady spin, and optional hops
// (every `hop_every` steps it jumps by `hop`, then back, as a pooled object would reappear).
struct Shape {
    bool box = false;
    float radius = 0;   // circles
    Vec2 half;          // boxes
    LayerBits layer = Layer::Monster;
    Vec2 p;
    Vec2 v;
    float angle = 0;    // degrees
    float spin = 0;     // degrees per second
    Vec2 hop;
    int hop_every = 0;
};

Shape circle(LayerBits layer, float r, Vec2 p, Vec2 v = {}) {
    Shape s;
    s.radius = r;
    s.layer = layer;
    s.p = p;
    s.v = v;
    return s;
}

Shape box(LayerBits layer, Vec2 half, Vec2 p, float angle, Vec2 v = {}, float spin = 0) {
    Shape s;
    s.box = true;
    s.half = half;
    s.layer = layer;
    s.p = p;
    s.v = v;
    s.angle = angle;
    s.spin = spin;
    return s;
}

void advance(Shape& s, int step) {
    s.p = s.p + s.v * kStep;
    if (s.p.x < -kHalfW || s.p.x > kHalfW) s.v.x = -s.v.x;
    if (s.p.y < -kHalfH || s.p.y > kHalfH) s.v.y = -s.v.y;
    s.angle = std::fmod(s.angle + s.spin * kStep + 360.0f, 360.0f);
    if (s.hop_every > 0 && step % s.hop_every == 0) {
        s.p = s.p + s.hop;
        s.hop = s.hop * -1.0f;
    }
}

// Exact signed separation in double: positive apart, negative overlapping. For two boxes it is the
// largest gap along the four box axes, which is at most the true distance when apart and the
// penetration depth when overlapping, so its sign and size are safe for the margin rule.
struct Exact {
    double x, y, ux, uy;  // centre and the box's x axis
};

Exact exact(const Shape& s) {
    double a = static_cast<double>(s.angle) * std::numbers::pi / 180.0;
    return {s.p.x, s.p.y, std::cos(a), std::sin(a)};
}

double circle_box_gap(const Shape& c, const Shape& b) {
    Exact ec = exact(c), eb = exact(b);
    double dx = ec.x - eb.x, dy = ec.y - eb.y;
    double lx = dx * eb.ux + dy * eb.uy, ly = -dx * eb.uy + dy * eb.ux;
    double hx = b.half.x, hy = b.half.y;
    double ox = std::fabs(lx) - hx, oy = std::fabs(ly) - hy;
    if (ox <= 0 && oy <= 0) return std::max(ox, oy) - c.radius;  // centre inside the box
    return std::hypot(std::max(ox, 0.0), std::max(oy, 0.0)) - c.radius;
}

double separation(const Shape& a, const Shape& b) {
    if (!a.box && !b.box) {
        Exact ea = exact(a), eb = exact(b);
        return std::hypot(eb.x - ea.x, eb.y - ea.y) - a.radius - b.radius;
    }
    if (!a.box) return circle_box_gap(a, b);
    if (!b.box) return circle_box_gap(b, a);
    Exact ea = exact(a), eb = exact(b);
    double dx = eb.x - ea.x, dy = eb.y - ea.y;
    auto reach = [](const Shape& s, const Exact& e, double ux, double uy) {
        return s.half.x * std::fabs(e.ux * ux + e.uy * uy) + s.half.y * std::fabs(-e.uy * ux + e.ux * uy);
    };
    const double axes[4][2] = {{ea.ux, ea.uy}, {-ea.uy, ea.ux}, {eb.ux, eb.uy}, {-eb.uy, eb.ux}};
    double gap = -1e300;
    for (const auto& u : axes)
        gap = std::max(gap, std::fabs(dx * u[0] + dy * u[1]) - reach(a, ea, u[0], u[1]) - reach(b, eb, u[0], u[1]));
    return gap;
}

enum class Kind { Enter, Exit };
using Pair = std::pair<int, int>;  // lower id first
using Events = std::map<Pair, std::vector<Kind>>;

Pair pair_of(int a, int b) { return a < b ? Pair{a, b} : Pair{b, a}; }

// Our engine's side: every object records the enters and exits it hears, with both ids.
class Recorder : public ComponentOf<Recorder> {
public:
    int id = -1;
    std::vector<std::tuple<int, int, Kind>>* log = nullptr;
    void on_trigger_enter(Trigger& other) override { put(other, Kind::Enter); }
    void on_trigger_exit(Trigger& other) override { put(other, Kind::Exit); }

private:
    void put(Trigger& other, Kind k) {
        Recorder* r = other.object().get_component<Recorder>();
        log->emplace_back(id, r ? r->id : -1, k);
    }
};

struct OurEngine {
    MemorySettings settings;
    test::SceneHolder scene{settings, 1};
    std::vector<SceneObject*> objects;
    std::vector<std::tuple<int, int, Kind>> heard;

    explicit OurEngine(const std::vector<Shape>& shapes) {
        for (auto [a, b] : kMeets) scene.services.physics().set_layers_meet(a, b, true);
        scene.begin_play();
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const Shape& s = shapes[i];
            SceneObject& o = scene.create("Shape" + std::to_string(i));
            if (s.box) {
                auto& t = o.add_component<BoxTrigger>();
                t.set_half_size(s.half);
                t.set_layer(s.layer);
            } else {
                auto& t = o.add_component<CircleTrigger>();
                t.set_radius(s.radius);
                t.set_layer(s.layer);
            }
            auto& r = o.add_component<Recorder>();
            r.id = static_cast<int>(i);
            r.log = &heard;
            objects.push_back(&o);
        }
        place(shapes);
    }

    void place(const std::vector<Shape>& shapes) {
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            objects[i]->set_local_position({shapes[i].p.x, shapes[i].p.y, 0});
            objects[i]->set_local_rotation(shapes[i].angle);
        }
    }

    // One step; each event must reach both objects, once each.
    Events step(std::vector<std::string>& faults) {
        heard.clear();
        scene.services.physics().step();
        std::map<std::tuple<int, int, Kind>, int> seen;
        for (auto& e : heard) ++seen[e];
        Events out;
        for (auto& [e, n] : seen) {
            auto [self, other, k] = e;
            if (other < 0) {
                faults.push_back("ours: an event named a trigger on an unknown object");
                continue;
            }
            int back = seen.count({other, self, k}) ? seen.at({other, self, k}) : 0;
            if (n != 1 || back != 1) {
                std::ostringstream m;
                m << "ours: " << (k == Kind::Enter ? "enter" : "exit") << " of " << self << "-" << other << " heard " << n
                  << " time(s) by " << self << " and " << back << " by " << other;
                faults.push_back(m.str());
            }
            if (self < other) out[pair_of(self, other)].push_back(k);
        }
        return out;
    }
};

struct Box2DEngine : b2ContactListener {
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<b2Body*> bodies;
    Events events;

    // Our layers are bits already: Box2D takes them as its category and mask bits.
    static std::uint16_t bit(LayerBits l) { return l; }
    static std::uint16_t mask(LayerBits l) {
        std::uint16_t m = 0;
        for (int other = 0; other < max_trigger_layers; ++other)
            if (meet(l, static_cast<LayerBits>(1u << other))) m |= static_cast<std::uint16_t>(1u << other);
        return m;
    }

    explicit Box2DEngine(const std::vector<Shape>& shapes) {
        world.SetContactListener(this);
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const Shape& s = shapes[i];
            // Contacts need a dynamic body on one side; with no velocity they stay where placed.
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.allowSleep = false;
            b2Body* body = world.CreateBody(&bd);
            b2CircleShape c;
            b2PolygonShape p;
            b2FixtureDef fd;
            if (s.box) {
                p.SetAsBox(s.half.x, s.half.y);
                fd.shape = &p;
            } else {
                c.m_radius = s.radius;
                fd.shape = &c;
            }
            fd.isSensor = true;
            fd.filter.categoryBits = bit(s.layer);
            fd.filter.maskBits = mask(s.layer);
            fd.userData.pointer = i + 1;
            body->CreateFixture(&fd);
            bodies.push_back(body);
        }
        place(shapes);
    }

    void place(const std::vector<Shape>& shapes) {
        for (std::size_t i = 0; i < shapes.size(); ++i)
            bodies[i]->SetTransform(b2Vec2(shapes[i].p.x, shapes[i].p.y),
                                    shapes[i].angle * std::numbers::pi_v<float> / 180.0f);
    }

    void record(b2Contact* c, Kind k) {
        int a = static_cast<int>(c->GetFixtureA()->GetUserData().pointer) - 1;
        int b = static_cast<int>(c->GetFixtureB()->GetUserData().pointer) - 1;
        events[pair_of(a, b)].push_back(k);
    }
    void BeginContact(b2Contact* c) override { record(c, Kind::Enter); }
    void EndContact(b2Contact* c) override { record(c, Kind::Exit); }

    Events step() {
        events.clear();
        world.Step(kStep, 8, 3);
        return std::move(events);
    }
};

// Per-case totals, so a case that compares nothing cannot pass quietly.
struct Tally {
    int enters = 0, exits = 0;        // exact state changes
    int compared = 0, skipped = 0;    // events compared / left out by the margin rule
    int uncertain = 0, checked = 0;   // (pair, step) states
};

std::string describe(const Shape& s) {
    std::ostringstream o;
    if (s.box)
        o << "box " << s.half.x << "x" << s.half.y << " at (" << s.p.x << ", " << s.p.y << ") " << s.angle << " deg";
    else
        o << "circle r " << s.radius << " at (" << s.p.x << ", " << s.p.y << ")";
    return o.str();
}

const char* name_of(const std::vector<Kind>& ks) {
    if (ks.empty()) return "nothing";
    if (ks.size() > 1) return "several events";
    return ks[0] == Kind::Enter ? "enter" : "exit";
}

// Runs a script through both engines and checks every step; returns the totals.
Tally run_both(std::vector<Shape> shapes, int steps) {
    OurEngine ours(shapes);
    Box2DEngine theirs(shapes);
    const int n = static_cast<int>(shapes.size());
    std::vector<Pair> pairs;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            if (meet(shapes[a].layer, shapes[b].layer)) pairs.push_back({a, b});

    std::map<Pair, bool> exact_was, ours_in, theirs_in;
    std::set<Pair> uncertain_before;
    Tally t;
    int faults = 0;
    auto fail = [&](int step, const std::string& what) {
        if (++faults <= 12) ADD_FAILURE() << "step " << step << ": " << what;
    };

    for (int step = 1; step <= steps; ++step) {
        if (step > 1) {
            for (Shape& s : shapes) advance(s, step);
            ours.place(shapes);
            theirs.place(shapes);
        }
        std::vector<std::string> own_faults;
        Events ev_ours = ours.step(own_faults);
        Events ev_theirs = theirs.step();
        for (auto& f : own_faults) fail(step, f);

        // Events for pairs whose layers do not meet are wrong in themselves.
        for (const Events* ev : {&ev_ours, &ev_theirs})
            for (auto& [p, ks] : *ev)
                if (!meet(shapes[p.first].layer, shapes[p.second].layer))
                    fail(step, std::string(ev == &ev_ours ? "ours" : "Box2D") + " reported a pair whose layers do not meet: " +
                                   std::to_string(p.first) + "-" + std::to_string(p.second));

        std::set<Pair> uncertain_now;
        for (const Pair& p : pairs) {
            const Shape& a = shapes[p.first];
            const Shape& b = shapes[p.second];
            const double gap = separation(a, b);
            const bool exact_in = gap < 0;
            const bool unsure = std::fabs(gap) < kMargin;
            if (unsure) uncertain_now.insert(p);
            const bool was = exact_was[p];
            const std::vector<Kind> none;
            const auto& ko = ev_ours.count(p) ? ev_ours.at(p) : none;
            const auto& kt = ev_theirs.count(p) ? ev_theirs.at(p) : none;

            // Each engine's own bookkeeping: one event at most, enter only from outside, exit only from inside.
            for (auto [who, ks, in] : {std::tuple{"ours", &ko, &ours_in[p]}, std::tuple{"Box2D", &kt, &theirs_in[p]}}) {
                for (Kind k : *ks) {
                    if ((k == Kind::Enter) == *in)
                        fail(step, std::string(who) + ": " + (k == Kind::Enter ? "second enter" : "exit without enter") +
                                       " for " + std::to_string(p.first) + "-" + std::to_string(p.second));
                    *in = k == Kind::Enter;
                }
                if (ks->size() > 1) fail(step, std::string(who) + ": several events in one step for a pair");
            }

            std::vector<Kind> expect;
            if (exact_in && !was) expect.push_back(Kind::Enter);
            if (!exact_in && was) expect.push_back(Kind::Exit);
            if (!unsure) {
                if (exact_in && !was) ++t.enters;
                if (!exact_in && was) ++t.exits;
            }

            auto context = [&] {
                std::ostringstream o;
                o << "pair " << p.first << "-" << p.second << " (" << describe(a) << "; " << describe(b)
                  << "), exact separation " << gap;
                return o.str();
            };
            if (unsure) {
                ++t.uncertain;
            } else {
                ++t.checked;
                if (ours_in[p] != exact_in || theirs_in[p] != exact_in)
                    fail(step, context() + ": in contact exactly " + (exact_in ? "yes" : "no") + ", ours " +
                                   (ours_in[p] ? "yes" : "no") + ", Box2D " + (theirs_in[p] ? "yes" : "no"));
            }
            if (!unsure && !uncertain_before.count(p)) {
                if (!expect.empty() || !ko.empty() || !kt.empty()) ++t.compared;
                if (ko != expect || kt != expect)
                    fail(step, context() + ": expected " + name_of(expect) + ", ours " + name_of(ko) + ", Box2D " +
                                   name_of(kt));
            } else if (!expect.empty() || !ko.empty() || !kt.empty()) {
                ++t.skipped;
            }
            exact_was[p] = exact_in;
        }
        uncertain_before = std::move(uncertain_now);
    }
    if (faults > 12) ADD_FAILURE() << faults - 12 << " more faults not shown";
    return t;
}

// A hand-made script with its known number of exact contacts begun and ended.
struct Scripted {
    const char* name;
    std::function<std::vector<Shape>()> shapes;
    int steps;
    int enters;
    int exits;
};

const Scripted kScripts[] = {
    {"circles meet head on",
     [] {
         return std::vector<Shape>{circle(Layer::Monster, 30, {-300.5f, 0}, {200, 0}),
                                   circle(Layer::Shot, 10, {300.5f, 0}, {-200, 0})};
     },
     150, 1, 1},
    {"circle grazes the top corner of a box turned 45 degrees",
     [] {
         // The corner is at (56.57, 84.85); the circle's path dips 5 units into it.
         return std::vector<Shape>{box(Layer::Beam, {100, 20}, {0, 0}, 45),
                                   circle(Layer::Monster, 30, {-400, 109.85f}, {300, 0})};
     },
     150, 1, 1},
    {"box spinning beside a circle sweeps it with both ends",
     [] {
         return std::vector<Shape>{box(Layer::Beam, {150, 10}, {0, 0}, 20, {}, 90),
                                   circle(Layer::Monster, 20, {130, 0})};
     },
     200, 2, 2},
    {"boxes at 30 and 120 degrees slide through each other",
     [] {
         return std::vector<Shape>{box(Layer::Beam, {80, 30}, {-400, 10}, 30, {150, 0}),
                                   box(Layer::Beam, {60, 40}, {0.5f, -20}, 120, {-20, 5})};
     },
     200, 1, 1},
    {"circle crosses thin beams at 0, 30, 60 and 90 degrees",
     [] {
         return std::vector<Shape>{circle(Layer::Monster, 25, {-500, -900}, {250, 450}),
                                   box(Layer::Beam, {200, 8}, {-300, -540}, 0),
                                   box(Layer::Beam, {200, 8}, {-100, -180}, 30),
                                   box(Layer::Beam, {200, 8}, {100, 180}, 60),
                                   box(Layer::Beam, {200, 8}, {300, 540}, 90)};
     },
     200, 4, 4},
    {"a hopping circle alternates between a range and a turned box",
     [] {
         Shape m = circle(Layer::Monster, 30, {-200, 0});
         m.hop = {400, 0};
         m.hop_every = 3;
         return std::vector<Shape>{m, circle(Layer::TowerRange, 100, {200, 0}), box(Layer::Beam, {50, 50}, {-200, 0}, 45)};
     },
     60, 21, 20},
    {"a shot crossing a range is not a contact, a monster crossing it is",
     [] {
         return std::vector<Shape>{circle(Layer::TowerRange, 250, {0, 0}), circle(Layer::Shot, 10, {-500, 100}, {700, 0}),
                                   circle(Layer::Monster, 30, {0, -500.5f}, {0, 300})};
     },
     150, 1, 1},
};

// Shown in test names and failures instead of the bytes of the struct.
void PrintTo(const Scripted& s, std::ostream* os) { *os << s.name; }

class Box2DDifferentialScript : public ::testing::TestWithParam<Scripted> {};

TEST_P(Box2DDifferentialScript, BothEnginesReportTheExactEntersAndExits) {
    const Scripted& s = GetParam();
    Tally t = run_both(s.shapes(), s.steps);
    EXPECT_EQ(t.enters, s.enters) << "the script does not do what its name says";
    EXPECT_EQ(t.exits, s.exits) << "the script does not do what its name says";
    EXPECT_EQ(t.skipped, 0) << "a hand-made script should stay clear of exact touching";
}

INSTANTIATE_TEST_SUITE_P(Scripts, Box2DDifferentialScript, ::testing::ValuesIn(kScripts), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// A crowd of circles and boxes at many angles, some spinning, some hopping, all layers mixed.
std::vector<Shape> crowd(unsigned seed, int count) {
    std::mt19937 rng(seed);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const float angles[] = {0, 15, 30, 45, 60, 90, 120, 135, 170, 250, 333};
    const LayerBits layers[] = {Layer::Monster, Layer::Monster, Layer::TowerRange, Layer::Shot, Layer::Beam};
    std::vector<Shape> out;
    for (int i = 0; i < count; ++i) {
        Vec2 at{uni(-kHalfW, kHalfW), uni(-kHalfH, kHalfH)};
        Vec2 dir = direction_of(uni(0, 360));
        Vec2 v = dir * uni(0, 400);
        Shape s = pick(3) == 0 ? box(Layer::Beam, {uni(5, 200), uni(5, 60)}, at, angles[pick(11)], v)
                               : circle(Layer::Monster, uni(8, 150), at, v);
        s.layer = layers[pick(5)];
        if (s.box && pick(3) == 0) s.spin = uni(-180, 180);
        if (pick(10) == 0) {
            s.hop = {uni(-300, 300), uni(-300, 300)};
            s.hop_every = 2 + pick(6);
        }
        out.push_back(s);
    }
    return out;
}

class Box2DDifferentialCrowd : public ::testing::TestWithParam<unsigned> {};

TEST_P(Box2DDifferentialCrowd, BothEnginesReportTheExactEntersAndExits) {
    Tally t = run_both(crowd(GetParam(), 80), 250);
    std::printf("enters %d, exits %d, events compared %d, left out %d; states checked %d, uncertain %d\n", t.enters,
                t.exits, t.compared, t.skipped, t.checked, t.uncertain);
    // The crowd must really exercise contacts, and the margin rule must leave out only a sliver.
    EXPECT_GT(t.enters, 100);
    EXPECT_GT(t.exits, 100);
    EXPECT_LT(t.skipped * 20, t.compared) << "more than 5% of the events fell under the margin rule";
    EXPECT_LT(t.uncertain * 1000, t.checked);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Box2DDifferentialCrowd, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

}  // namespace
