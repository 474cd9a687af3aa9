#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/layer_names.hpp"
#include "platform/memory_settings.hpp"
#include "platform/physics_world.hpp"
#include "platform/runner.hpp"
#include "platform/scene.hpp"
#include "platform/trigger.hpp"
#include "probe.hpp"

using namespace nr;
using nr::test::Probe;

namespace {

using nr::test::Layer;

using Log = std::vector<std::string>;

// Runs a test's own action from a trigger callback.
class OnContact : public ComponentOf<OnContact> {
public:
    std::function<void(const std::string& kind, Trigger& other)> fn;
    void on_trigger_enter(Trigger& o) override { call("enter", o); }
    void on_trigger_stay(Trigger& o) override { call("stay", o); }
    void on_trigger_exit(Trigger& o) override { call("exit", o); }

private:
    void call(const std::string& kind, Trigger& o) {
        if (fn) fn(kind, o);
    }
};

// What the tests work out by hand: two triggers touch when they are on different objects, both
// active, on layers that meet, and their shapes overlap.
bool touch_by_hand(const PhysicsWorld& w, const Trigger& a, const Trigger& b) {
    if (&a.object() == &b.object() || !a.object().active_in_hierarchy() || !b.object().active_in_hierarchy()) return false;
    return w.layers_meet(a.layer(), b.layer()) && a.overlaps(b);
}

// Only the contact lines of a probe log ("M.enter:S"), without the lifecycle ones.
Log contacts_only(const Log& log) {
    Log out;
    for (const auto& line : log)
        if (line.find(".enter:") != std::string::npos || line.find(".stay:") != std::string::npos ||
            line.find(".exit:") != std::string::npos)
            out.push_back(line);
    return out;
}

// A playing scene where monsters meet shots and tower ranges, plus helpers to place shapes.
struct Stage {
    MemorySettings settings;
    Scene scene{settings};
    Log log;

    Stage() {
        scene.physics().set_layers_meet(Layer::Monster, Layer::Shot, true);
        scene.physics().set_layers_meet(Layer::Monster, Layer::TowerRange, true);
        scene.begin_play();
    }

    SceneObject& object(const std::string& name, Vec2 at, SceneObject* parent = nullptr) {
        SceneObject& o = scene.create(name, parent);
        o.set_local_position({at.x, at.y, 0});
        return o;
    }
    Probe& probe(SceneObject& o, const std::string& tag) {
        auto& p = o.add_component<Probe>();
        p.log = &log;
        p.tag = tag;
        return p;
    }
    // A probed object with a circle trigger.
    SceneObject& circle(const std::string& name, Vec2 at, float r, LayerBits layer, SceneObject* parent = nullptr) {
        SceneObject& o = object(name, at, parent);
        auto& c = o.add_component<CircleTrigger>();
        c.set_radius(r);
        c.set_layer(layer);
        probe(o, name);
        return o;
    }
    // One physics step; the contact lines it produced.
    Log step() {
        log.clear();
        scene.physics().step();
        return contacts_only(log);
    }
    // The contact lines produced by `fn` (no step).
    Log during(const std::function<void()>& fn) {
        log.clear();
        fn();
        return contacts_only(log);
    }
    static void move(SceneObject& o, Vec2 to) { o.set_local_position({to.x, to.y, 0}); }
};

struct TriggerTest : ::testing::Test, Stage {};

TEST_F(TriggerTest, PassThroughGivesOneEnterStaysAndOneExit) {
    circle("M", {0, 0}, 30, Layer::Monster);
    SceneObject& s = circle("S", {-100, 0}, 10, Layer::Shot);
    struct Expect {
        float x;
        Log lines;
        std::size_t pairs;
    };
    // Touching at distance exactly 40 is not an overlap, on the way in and on the way out.
    const std::vector<Expect> steps = {
        {-60, {}, 0},
        {-40, {}, 0},
        {-20, {"M.enter:S", "S.enter:M"}, 1},
        {0, {"M.stay:S", "S.stay:M"}, 1},
        {20, {"M.stay:S", "S.stay:M"}, 1},
        {40, {"M.exit:S", "S.exit:M"}, 0},
        {60, {}, 0},
        {80, {}, 0},
    };
    for (const auto& e : steps) {
        move(s, {e.x, 0});
        EXPECT_EQ(step(), e.lines) << "shot at x=" << e.x;
        EXPECT_EQ(scene.physics().pair_count(), e.pairs) << "shot at x=" << e.x;
    }
}

TEST_F(TriggerTest, RunnerGivesOneStayPerPhysicsStepNotPerFrame) {
    circle("M", {0, 0}, 30, Layer::Monster);
    circle("S", {0, 0}, 10, Layer::Shot);
    Runner runner(scene);
    log.clear();
    runner.frame(0.1f);
    ASSERT_EQ(runner.steps_last_frame(), 5);
    Log want = {"M.enter:S", "S.enter:M"};
    for (int i = 0; i < 4; ++i) {
        want.push_back("M.stay:S");
        want.push_back("S.stay:M");
    }
    EXPECT_EQ(contacts_only(log), want);
    log.clear();
    runner.frame(0.01f);
    EXPECT_EQ(runner.steps_last_frame(), 0);
    EXPECT_TRUE(contacts_only(log).empty()) << "no step, no stay";
}

TEST(TriggerEnd, LeavingTheWorldEndsThePairOnce) {
    struct Case {
        const char* name;
        std::function<void(Scene&, SceneObject& parent, SceneObject& shot)> act;
        Log during_act;
        Log next_step;
        std::size_t pairs_after;
    };
    const std::vector<Case> cases = {
        {"deactivated", [](Scene&, SceneObject&, SceneObject& s) { s.set_active(false); }, {}, {"M.exit:S"}, 0},
        {"parent deactivated", [](Scene&, SceneObject& p, SceneObject&) { p.set_active(false); }, {}, {"M.exit:S"}, 0},
        {"destroyed and flushed",
         [](Scene& sc, SceneObject&, SceneObject& s) {
             s.destroy();
             sc.flush_destroyed();
         },
         {"M.exit:S"},
         {},
         0},
        {"parent destroyed and flushed",
         [](Scene& sc, SceneObject& p, SceneObject&) {
             p.destroy();
             sc.flush_destroyed();
         },
         {"M.exit:S"},
         {},
         0},
        {"deactivated, then destroyed before the step",
         [](Scene& sc, SceneObject&, SceneObject& s) {
             s.set_active(false);
             s.destroy();
             sc.flush_destroyed();
         },
         {"M.exit:S"},
         {},
         0},
        {"destroyed, not yet flushed: still there", [](Scene&, SceneObject&, SceneObject& s) { s.destroy(); }, {},
         {"M.stay:S", "S.stay:M"}, 1},
    };
    for (const auto& c : cases) {
        Stage st;
        st.circle("M", {0, 0}, 30, Layer::Monster);
        SceneObject& parent = st.object("P", {0, 0});
        SceneObject& shot = st.circle("S", {5, 0}, 10, Layer::Shot, &parent);
        ASSERT_EQ(st.step(), (Log{"M.enter:S", "S.enter:M"})) << c.name;
        EXPECT_EQ(st.during([&] { c.act(st.scene, parent, shot); }), c.during_act) << c.name;
        EXPECT_EQ(st.scene.physics().pair_count(), c.pairs_after) << c.name << ": counted off at once";
        EXPECT_EQ(st.step(), c.next_step) << c.name;
        EXPECT_EQ(st.scene.physics().pair_count(), c.pairs_after) << c.name;
        if (c.pairs_after == 0) {
            EXPECT_EQ(st.step(), Log{}) << c.name << ": the exit comes once";
        }
    }
}

TEST_F(TriggerTest, BothDestroyedInOneFlushTellsTheOneStillThere) {
    SceneObject& m = circle("M", {0, 0}, 30, Layer::Monster);
    SceneObject& s = circle("S", {0, 0}, 10, Layer::Shot);
    step();
    m.destroy();
    s.destroy();
    // M goes first: S is still in the scene and hears of it; nobody hears of S afterwards.
    EXPECT_EQ(during([&] { scene.flush_destroyed(); }), (Log{"S.exit:M"}));
    EXPECT_EQ(scene.physics().pair_count(), 0u);
    EXPECT_EQ(step(), Log{});
}

TEST(TriggerTeardown, SceneGoesWithExitsStillWaiting) {
    Log outside;  // outlives the scene, so that a callback during the teardown would show
    {
        Stage st;
        st.circle("M", {0, 0}, 30, Layer::Monster);
        SceneObject& s = st.circle("S", {0, 0}, 10, Layer::Shot);
        st.circle("R", {0, 0}, 100, Layer::TowerRange);
        st.step();
        s.set_active(false);  // its exit waits for the next step, which never comes
        st.scene.physics().remove(*s.get_component<CircleTrigger>());  // a second remove changes nothing
        EXPECT_EQ(st.scene.physics().pair_count(), 1u);
        for (const char* name : {"M", "S", "R"}) st.scene.find(name)->get_component<Probe>()->log = &outside;
    }
    EXPECT_EQ(contacts_only(outside), Log{}) << "no callbacks while the scene is taken down";
}

TEST_F(TriggerTest, DestroyedFromACallbackExitsAtTheEndOfTheFrame) {
    circle("M", {0, 0}, 30, Layer::Monster);
    SceneObject& s = circle("S", {0, 0}, 10, Layer::Shot);
    auto& act = s.add_component<OnContact>();
    act.fn = [&](const std::string& kind, Trigger&) {
        if (kind == "stay") s.destroy();
    };
    Runner runner(scene);
    log.clear();
    runner.frame(0.02f);
    EXPECT_EQ(contacts_only(log), (Log{"M.enter:S", "S.enter:M"}));
    log.clear();
    runner.frame(0.02f);
    EXPECT_EQ(contacts_only(log), (Log{"M.stay:S", "S.stay:M", "M.exit:S"}))
        << "the exit is delivered while the shot is freed, with the shot still readable";
    log.clear();
    runner.frame(0.02f);
    EXPECT_EQ(contacts_only(log), Log{});
}

TEST_F(TriggerTest, CallbackDeactivatingBothSides) {
    // A monster in a tower's range is hit by a shot: it dies and both go back to their pools.
    SceneObject& m = circle("M", {0, 0}, 30, Layer::Monster);
    circle("R", {0, 0}, 250, Layer::TowerRange);
    SceneObject& s = circle("S", {500, 0}, 10, Layer::Shot);
    bool killing = true;
    auto& act = m.add_component<OnContact>();
    act.fn = [&](const std::string& kind, Trigger& other) {
        if (killing && kind == "enter" && other.layer() == Layer::Shot) {
            m.set_active(false);
            other.object().set_active(false);
        }
    };
    EXPECT_EQ(step(), (Log{"M.enter:R", "R.enter:M"}));
    move(s, {10, 0});
    // The shot is inactive when its turn comes; the monster's stay with the range is dropped;
    // the range hears of the monster's end in the same step.
    EXPECT_EQ(step(), (Log{"M.enter:S", "R.exit:M"}));
    EXPECT_EQ(scene.physics().pair_count(), 0u);
    EXPECT_EQ(step(), Log{});
    // Back from the pools at the same places: fresh contacts.
    killing = false;
    m.set_active(true);
    s.set_active(true);
    EXPECT_EQ(step(), (Log{"M.enter:R", "R.enter:M", "M.enter:S", "S.enter:M"}));
    EXPECT_EQ(scene.physics().pair_count(), 2u);
}

TEST_F(TriggerTest, SecondShotOnADeadMonsterPassesOn) {
    SceneObject& m = circle("M", {0, 0}, 30, Layer::Monster);
    circle("S1", {0, 0}, 10, Layer::Shot);
    circle("S2", {5, 0}, 10, Layer::Shot);
    auto& act = m.add_component<OnContact>();
    act.fn = [&](const std::string& kind, Trigger& other) {
        if (kind == "enter") {
            m.set_active(false);
            other.object().set_active(false);
        }
    };
    // The pair with S2 ended before its enter was delivered: neither side hears of it.
    EXPECT_EQ(step(), (Log{"M.enter:S1"}));
    EXPECT_EQ(step(), Log{});
    EXPECT_EQ(scene.physics().pair_count(), 0u);
}

TEST_F(TriggerTest, ReuseGivesAFreshEnter) {
    SceneObject& m = circle("M", {0, 0}, 30, Layer::Monster);
    SceneObject& s = circle("S", {0, 0}, 10, Layer::Shot);
    auto& trigger = *s.get_component<CircleTrigger>();
    step();
    std::uint32_t epoch = trigger.epoch;
    // Back to the pool and out again at the same place, within one frame.
    s.set_active(false);
    s.set_active(true);
    EXPECT_GT(trigger.epoch, epoch);
    EXPECT_EQ(step(), (Log{"M.exit:S", "M.enter:S", "S.enter:M"})) << "never a stay for a reused shot";
    EXPECT_EQ(step(), (Log{"M.stay:S", "S.stay:M"}));
    // Reused somewhere else: only the exit.
    s.set_active(false);
    move(s, {1000, 0});
    s.set_active(true);
    EXPECT_EQ(step(), (Log{"M.exit:S"}));
    // The monster reused in place, from its own callback: exit at the end of the delivery, enter next step.
    move(s, {0, 0});
    step();
    auto& act = m.add_component<OnContact>();
    bool once = true;
    act.fn = [&](const std::string& kind, Trigger&) {
        if (kind == "stay" && once) {
            once = false;
            m.set_active(false);
            m.set_active(true);
        }
    };
    // The shot's half of that stay is still delivered: the pair ended during this very event.
    EXPECT_EQ(step(), (Log{"M.stay:S", "S.stay:M", "S.exit:M"}));
    EXPECT_EQ(step(), (Log{"M.enter:S", "S.enter:M"}));
}

TEST(TriggerLayers, MatrixDecidesWhoMeets) {
    struct Case {
        const char* name;
        std::vector<std::pair<LayerBits, LayerBits>> meet;
        std::vector<std::pair<LayerBits, LayerBits>> unmeet;
        LayerBits a, b;
        bool same_object;
        bool pair;
    };
    using L = nr::test::Layer;
    const std::vector<Case> cases = {
        {"nothing meets by default", {}, {}, L::Default, L::Default, false, false},
        {"monster meets shot", {{L::Monster, L::Shot}}, {}, L::Monster, L::Shot, false, true},
        {"symmetric", {{L::Monster, L::Shot}}, {}, L::Shot, L::Monster, false, true},
        {"set the other way round", {{L::Shot, L::Monster}}, {}, L::Monster, L::Shot, false, true},
        {"other layers stay apart", {{L::Monster, L::Shot}}, {}, L::Monster, L::Beam, false, false},
        {"a layer does not meet itself", {{L::Monster, L::Shot}}, {}, L::Shot, L::Shot, false, false},
        {"unless told", {{L::Beam, L::Beam}}, {}, L::Beam, L::Beam, false, true},
        {"cleared again", {{L::Monster, L::Strike}}, {{L::Strike, L::Monster}}, L::Monster, L::Strike, false, false},
        {"last layer", {{L::UserA, L::RoadEnd}}, {}, L::RoadEnd, L::UserA, false, true},
        {"same object never", {{L::Monster, L::Shot}}, {}, L::Monster, L::Shot, true, false},
    };
    for (const auto& c : cases) {
        MemorySettings settings;
        Scene scene(settings);
        PhysicsWorld& w = scene.physics();
        for (auto [x, y] : c.meet) w.set_layers_meet(x, y, true);
        for (auto [x, y] : c.unmeet) w.set_layers_meet(x, y, false);
        EXPECT_EQ(w.layers_meet(c.a, c.b), w.layers_meet(c.b, c.a)) << c.name;
        if (!c.same_object) {
            EXPECT_EQ(w.layers_meet(c.a, c.b), c.pair) << c.name;
        }
        scene.begin_play();
        Log log;
        SceneObject& a = scene.create("A");
        SceneObject& b = c.same_object ? a : scene.create("B");
        auto& ta = a.add_component<CircleTrigger>();
        ta.set_layer(c.a);
        auto& tb = b.add_component<CircleTrigger>();
        tb.set_layer(c.b);
        auto& p = b.add_component<Probe>();
        p.log = &log;
        w.step();
        EXPECT_EQ(w.pair_count(), c.pair ? 1u : 0u) << c.name;
        EXPECT_EQ(contacts_only(log).size(), c.pair ? 1u : 0u) << c.name;
    }
}

// Layers that already meet others start or stop meeting each other between steps: the next step
// follows the new matrix, though no shape moved and no layer gained or lost its only partner.
TEST_F(TriggerTest, MeetingChangedBetweenStepsCountsFromTheNextStep) {
    circle("M", {500, 500}, 30, Layer::Monster);  // far off: the shot and range keep meeting it
    circle("S", {0, 0}, 10, Layer::Shot);
    circle("R", {5, 0}, 100, Layer::TowerRange);
    PhysicsWorld& w = scene.physics();
    struct Case {
        bool meet;
        Log lines;
    };
    const std::vector<Case> steps = {
        {false, {}},
        {true, {"S.enter:R", "R.enter:S"}},
        {true, {"S.stay:R", "R.stay:S"}},
        {false, {"S.exit:R", "R.exit:S"}},
        {false, {}},
    };
    for (std::size_t k = 0; k < steps.size(); ++k) {
        w.set_layers_meet(Layer::Shot, Layer::TowerRange, steps[k].meet);
        EXPECT_EQ(step(), steps[k].lines) << "step " << k;
    }
}

TEST(TriggerLayers, AMaskSetsEveryLayerALayerMeetsAndAnythingButOneBitIsNoLayer) {
    MemorySettings settings;
    Scene scene(settings);
    PhysicsWorld& w = scene.physics();
    w.set_layers_meet(Layer::Monster, Layer::Beam, true);
    w.set_layer_mask(Layer::Monster, Layer::Shot | Layer::RoadEnd);
    EXPECT_TRUE(w.layers_meet(Layer::Monster, Layer::Shot));
    EXPECT_TRUE(w.layers_meet(Layer::RoadEnd, Layer::Monster)) << "meeting is both ways";
    EXPECT_FALSE(w.layers_meet(Layer::Monster, Layer::Beam)) << "left out of the mask: no longer meets";
    EXPECT_FALSE(w.layers_meet(Layer::Shot, Layer::RoadEnd));

    // Two bits, or none, is no layer: it meets nothing, and a mask for it changes nothing.
    const LayerBits two = Layer::Monster | Layer::Beam;
    w.set_layer_mask(two, 0xFF);
    EXPECT_FALSE(w.layers_meet(Layer::Beam, Layer::Shot));
    EXPECT_FALSE(w.layers_meet(two, Layer::Shot));
    EXPECT_FALSE(w.layers_meet(0, Layer::Shot));
    scene.begin_play();
    Log log;
    SceneObject& a = scene.create("A");
    a.add_component<CircleTrigger>().set_layer(two);
    a.add_component<Probe>().log = &log;
    scene.create("B").add_component<CircleTrigger>().set_layer(Layer::Shot);
    w.step();
    EXPECT_EQ(w.pair_count(), 0u);
    EXPECT_TRUE(contacts_only(log).empty());
}

TEST_F(TriggerTest, ChangingTheMatrixEndsPairs) {
    circle("M", {0, 0}, 30, Layer::Monster);
    circle("S", {0, 0}, 10, Layer::Shot);
    step();
    scene.physics().set_layers_meet(Layer::Shot, Layer::Monster, false);
    EXPECT_EQ(step(), (Log{"M.exit:S", "S.exit:M"}));
}

// One shape of the overlap table.
struct Shape {
    bool box;
    Vec2 at;
    float rotation = 0;
    float radius = 0;   // circles
    Vec2 half;          // boxes
    Vec2 offset;
};
Shape circle_at(Vec2 at, float r) { return {false, at, 0, r, {}, {}}; }
Shape box_at(Vec2 at, Vec2 half, float rot = 0) { return {true, at, rot, 0, half, {}}; }

Trigger& place(Scene& scene, const std::string& name, const Shape& s, LayerBits layer) {
    SceneObject& o = scene.create(name);
    o.set_local_position({s.at.x, s.at.y, 0});
    o.set_local_rotation(s.rotation);
    Trigger* t;
    if (s.box) {
        auto& b = o.add_component<BoxTrigger>();
        b.set_half_size(s.half);
        t = &b;
    } else {
        auto& c = o.add_component<CircleTrigger>();
        c.set_radius(s.radius);
        t = &c;
    }
    t->set_offset(s.offset);
    t->set_layer(layer);
    return *t;
}

TEST(TriggerShapes, OverlapTable) {
    struct Case {
        const char* name;
        Shape a, b;
        bool overlap;
    };
    const Vec2 sq{10, 10};
    const std::vector<Case> cases = {
        {"circles apart", circle_at({0, 0}, 10), circle_at({25, 0}, 10), false},
        {"circles overlap", circle_at({0, 0}, 10), circle_at({19.9f, 0}, 10), true},
        {"circles touch", circle_at({0, 0}, 10), circle_at({20, 0}, 10), false},
        {"circles touch on a diagonal", circle_at({0, 0}, 5), circle_at({6, 8}, 5), false},
        {"circle inside a circle", circle_at({0, 0}, 50), circle_at({3, -4}, 1), true},
        {"points never overlap", circle_at({0, 0}, 0), circle_at({0, 0}, 0), false},
        {"circle touches box edge", box_at({0, 0}, sq), circle_at({15, 0}, 5), false},
        {"circle crosses box edge", box_at({0, 0}, sq), circle_at({14.9f, 0}, 5), true},
        {"circle inside box", box_at({0, 0}, sq), circle_at({2, 3}, 1), true},
        {"circle near box corner", box_at({0, 0}, sq), circle_at({13, 13}, 5), true},
        {"circle off box corner, bounds overlap", box_at({0, 0}, sq), circle_at({14, 14}, 5), false},
        {"circle below box", box_at({0, 0}, sq), circle_at({0, -14.9f}, 5), true},
        {"90: circle touches the narrow side", box_at({0, 0}, {40, 10}, 90), circle_at({15, 0}, 5), false},
        {"90: circle crosses the narrow side", box_at({0, 0}, {40, 10}, 90), circle_at({14.9f, 0}, 5), true},
        {"90: circle at the far end", box_at({0, 0}, {40, 10}, 90), circle_at({0, 44}, 5), true},
        {"90: not where the unturned box is", box_at({0, 0}, {40, 10}, 90), circle_at({30, 0}, 5), false},
        {"-270 is 90", box_at({0, 0}, {40, 10}, -270), circle_at({30, 0}, 5), false},
        {"45: circle on the corner", box_at({0, 0}, sq, 45), circle_at({15, 0}, 1), true},
        {"45: circle past the corner", box_at({0, 0}, sq, 45), circle_at({15.2f, 0}, 1), false},
        {"45: circle off the edge", box_at({0, 0}, sq, 45), circle_at({11, 11}, 5), false},
        {"45: circle on the edge", box_at({0, 0}, sq, 45), circle_at({9, 9}, 5), true},
        {"boxes share an edge", box_at({0, 0}, sq), box_at({20, 0}, sq), false},
        {"boxes overlap", box_at({0, 0}, sq), box_at({19.9f, 0}, sq), true},
        {"boxes share a corner", box_at({0, 0}, sq), box_at({20, 20}, sq), false},
        {"diamond and box, bounds overlap", box_at({0, 0}, sq, 45), box_at({17, 17}, {5, 5}), false},
        {"diamond and box overlap", box_at({0, 0}, sq, 45), box_at({10, 10}, {5, 5}), true},
        {"diamond corner into box", box_at({0, 0}, sq, 45), box_at({19, 0}, {5, 5}), true},
        {"diamond corner short of box", box_at({0, 0}, sq, 45), box_at({19.2f, 0}, {5, 5}), false},
        {"cross of 0 and 90", box_at({0, 0}, {20, 5}), box_at({0, 0}, {20, 5}, 90), true},
        {"90 boxes share an edge", box_at({0, 0}, {20, 5}, 90), box_at({10, 0}, {20, 5}, 90), false},
        {"45 boxes side by side", box_at({0, 0}, {20, 5}, 45), box_at({10, -10}, {20, 5}, 45), false},
        {"45 boxes end to end", box_at({0, 0}, {20, 5}, 45), box_at({28, 28}, {20, 5}, 45), true},
        {"flat box", box_at({0, 0}, {20, 0}), circle_at({0, 0}, 5), false},
        {"box offset turned 180", {true, {0, 0}, 180, 0, {10, 5}, {30, 0}}, circle_at({-30, 0}, 1), true},
        {"box offset turned 180, unturned place", {true, {0, 0}, 180, 0, {10, 5}, {30, 0}}, circle_at({30, 0}, 1), false},
        {"circle offset turned 90", {false, {0, 0}, 90, 1, {}, {10, 0}}, circle_at({0, 10}, 1), true},
        {"circle offset turned 90, unturned place", {false, {0, 0}, 90, 1, {}, {10, 0}}, circle_at({10, 0}, 1), false},
    };
    for (const auto& c : cases) {
        MemorySettings settings;
        Scene scene(settings);
        scene.physics().set_layers_meet(Layer::Monster, Layer::Shot, true);
        scene.begin_play();
        Trigger& a = place(scene, "A", c.a, Layer::Monster);
        Trigger& b = place(scene, "B", c.b, Layer::Shot);
        EXPECT_EQ(a.overlaps(b), c.overlap) << c.name;
        EXPECT_EQ(b.overlaps(a), c.overlap) << c.name << " (the other way)";
        scene.physics().step();
        EXPECT_EQ(scene.physics().pair_count(), c.overlap ? 1u : 0u) << c.name << " (world)";
    }
}

TEST(TriggerShapes, QuarterTurnsAreExact) {
    struct Case {
        float degrees;
        Vec2 want;
    };
    const std::vector<Case> cases = {{0, {1, 0}},    {90, {0, 1}},    {180, {-1, 0}}, {270, {0, -1}},
                                     {-90, {0, -1}}, {450, {0, 1}},   {-360, {1, 0}}, {720, {1, 0}}};
    for (const auto& c : cases) EXPECT_EQ(direction_of(c.degrees), c.want) << c.degrees;
    Vec2 d = direction_of(45);
    EXPECT_NEAR(d.x, 0.70710678f, 1e-6);
    EXPECT_NEAR(d.y, 0.70710678f, 1e-6);
    d = direction_of(-30);
    EXPECT_NEAR(d.x, 0.8660254f, 1e-6);
    EXPECT_NEAR(d.y, -0.5f, 1e-6);
}

TEST(TriggerShapes, Bounds) {
    struct Case {
        const char* name;
        Shape s;
        Aabb want;
    };
    const std::vector<Case> cases = {
        {"circle", circle_at({5, -5}, 10), {{-5, -15}, {15, 5}}},
        {"box", box_at({0, 0}, {20, 5}), {{-20, -5}, {20, 5}}},
        {"box 90", box_at({100, 0}, {20, 5}, 90), {{95, -20}, {105, 20}}},
        {"box 45", box_at({0, 0}, {10, 10}, 45), {{-14.1421f, -14.1421f}, {14.1421f, 14.1421f}}},
        {"box offset 90", {true, {0, 0}, 90, 0, {2, 1}, {10, 0}}, {{-1, 8}, {1, 12}}},
    };
    for (const auto& c : cases) {
        MemorySettings settings;
        Scene scene(settings);
        Aabb got = place(scene, "A", c.s, Layer::Default).bounds();
        EXPECT_NEAR(got.min.x, c.want.min.x, 1e-3) << c.name;
        EXPECT_NEAR(got.min.y, c.want.min.y, 1e-3) << c.name;
        EXPECT_NEAR(got.max.x, c.want.max.x, 1e-3) << c.name;
        EXPECT_NEAR(got.max.y, c.want.max.y, 1e-3) << c.name;
    }
}

TEST_F(TriggerTest, ShapeOnAChildFollowsItsParent) {
    circle("M", {0, 0}, 5, Layer::Monster);
    SceneObject& tower = object("Tower", {100, 0});
    tower.set_local_rotation(90);
    SceneObject& beam = object("Beam", {0, 100}, &tower);  // turned with the tower: scene place (0, 0)
    auto& b = beam.add_component<BoxTrigger>();
    b.set_half_size({50, 2});
    b.set_layer(Layer::Shot);
    probe(beam, "Beam");
    EXPECT_EQ(step(), (Log{"M.enter:Beam", "Beam.enter:M"}));
    tower.set_local_rotation(0);  // the beam swings to (100, 100)
    EXPECT_EQ(step(), (Log{"M.exit:Beam", "Beam.exit:M"}));
}

TEST_F(TriggerTest, DeliveryOrderIsFixed) {
    scene.physics().set_layers_meet(Layer::Beam, Layer::Beam, true);
    SceneObject& a = circle("A", {0, 0}, 20, Layer::Beam);
    circle("B", {10, 0}, 20, Layer::Beam);
    SceneObject& c = circle("C", {0, 10}, 20, Layer::Beam);
    // A leaves and comes back before any step: its place in the world's list changes, its order not.
    a.set_active(false);
    a.set_active(true);
    EXPECT_EQ(step(), (Log{"A.enter:B", "B.enter:A", "A.enter:C", "C.enter:A", "B.enter:C", "C.enter:B"}));
    EXPECT_EQ(step(), (Log{"A.stay:B", "B.stay:A", "A.stay:C", "C.stay:A", "B.stay:C", "C.stay:B"}));
    // One step with all three kinds: exits first, then enters, then stays.
    move(c, {500, 0});
    circle("D", {0, -10}, 20, Layer::Beam);
    EXPECT_EQ(step(), (Log{"A.exit:C", "C.exit:A", "B.exit:C", "C.exit:B", "A.enter:D", "D.enter:A", "B.enter:D",
                           "D.enter:B", "A.stay:B", "B.stay:A"}));
    // Exits of a trigger removed between steps come before that step's own exits.
    move(c, {0, 0});
    step();
    SceneObject& b = *scene.find("B");
    b.set_active(false);
    move(c, {500, 0});
    EXPECT_EQ(step(), (Log{"A.exit:B", "C.exit:B", "D.exit:B", "A.exit:C", "C.exit:A", "C.exit:D", "D.exit:C",
                           "A.stay:D", "D.stay:A"}));
}

TEST_F(TriggerTest, RenumberedTriggersDeliverInTheirNewOrder) {
    scene.physics().set_layers_meet(Layer::Beam, Layer::Beam, true);
    SceneObject& a = circle("A", {0, 0}, 20, Layer::Beam);
    SceneObject& b = circle("B", {10, 0}, 20, Layer::Beam);
    SceneObject& c = circle("C", {500, 0}, 20, Layer::Beam);
    SceneObject& d = circle("D", {900, 0}, 20, Layer::Beam);
    d.set_active(false);  // registered once, out of the world now
    EXPECT_EQ(step(), (Log{"A.enter:B", "B.enter:A"}));
    auto trigger = [](SceneObject& o) { return o.get_component<CircleTrigger>(); };
    // B before A, C without an id while it is in the world, D out of the world with none.
    scene.physics().renumber({{trigger(a), 7}, {trigger(b), 3}, {trigger(c), 0}, {trigger(d), 0}}, 5);
    EXPECT_EQ(trigger(b)->contact_id(), 3u);
    EXPECT_EQ(trigger(a)->contact_id(), 7u);
    EXPECT_EQ(trigger(c)->contact_id(), 8u) << "a registered trigger left without one gets the next free id";
    EXPECT_EQ(trigger(d)->contact_id(), 0u);
    EXPECT_EQ(scene.physics().next_contact_id(), 9u);
    // The pair that was kept goes on as stay, now lower id first.
    EXPECT_EQ(step(), (Log{"B.stay:A", "A.stay:B"}));
    move(c, {5, 5});
    EXPECT_EQ(step(), (Log{"B.enter:C", "C.enter:B", "A.enter:C", "C.enter:A", "B.stay:A", "A.stay:B"}));
    // D comes back and takes the next id when it joins: it comes last.
    move(d, {0, 5});
    d.set_active(true);
    EXPECT_EQ(trigger(d)->contact_id(), 9u);
    step();
    // Pairs by (lower id, higher id): B-C, B-D, A-C, A-D, C-D.
    move(c, {500, 0});
    move(d, {500, 5});
    EXPECT_EQ(step(), (Log{"B.exit:C", "C.exit:B", "B.exit:D", "D.exit:B", "A.exit:C", "C.exit:A", "A.exit:D", "D.exit:A",
                           "B.stay:A", "A.stay:B", "C.stay:D", "D.stay:C"}));
}

TEST_F(TriggerTest, RenumberingRightAfterATriggerWasFreedKeepsTheOtherPairs) {
    // B is destroyed and freed between two steps: its pairs are over, and renumbering the others
    // before the next step must neither read B nor bring its pairs back.
    scene.physics().set_layers_meet(Layer::Beam, Layer::Beam, true);
    SceneObject& a = circle("A", {0, 0}, 20, Layer::Beam);
    SceneObject& b = circle("B", {10, 0}, 20, Layer::Beam);
    SceneObject& c = circle("C", {5, 5}, 20, Layer::Beam);
    step();
    EXPECT_EQ(step(), (Log{"A.stay:B", "B.stay:A", "A.stay:C", "C.stay:A", "B.stay:C", "C.stay:B"}));
    EXPECT_EQ(during([&] {
                  b.destroy();
                  scene.flush_destroyed();
              }),
              (Log{"A.exit:B", "C.exit:B"}));
    auto trigger = [](SceneObject& o) { return o.get_component<CircleTrigger>(); };
    scene.physics().renumber({{trigger(a), 9}, {trigger(c), 2}}, 10);
    EXPECT_EQ(scene.physics().pair_count(), 1u);
    EXPECT_EQ(step(), (Log{"C.stay:A", "A.stay:C"}));
}

TEST_F(TriggerTest, EveryComponentOfBothObjectsInOrder) {
    SceneObject& m = circle("M", {0, 0}, 30, Layer::Monster);
    probe(m, "M2");
    circle("S", {0, 0}, 10, Layer::Shot);
    auto& adder = m.add_component<OnContact>();
    adder.fn = [&](const std::string& kind, Trigger&) {
        if (kind == "enter") probe(m, "M3");  // the component list grows during the walk
    };
    EXPECT_EQ(step(), (Log{"M.enter:S", "M2.enter:S", "M3.enter:S", "S.enter:M"}));
    EXPECT_EQ(step(), (Log{"M.stay:S", "M2.stay:S", "M3.stay:S", "S.stay:M"}));
}

// Parts that override only some of the trigger callbacks: the world calls just those.
class EntersOnly : public ComponentOf<EntersOnly> {
public:
    std::function<void()> fn;
    void on_trigger_enter(Trigger&) override {
        if (fn) fn();
    }
};
class ExitsOnly : public ComponentOf<ExitsOnly> {
public:
    void on_trigger_exit(Trigger&) override {}
};
class SilentPart : public ComponentOf<SilentPart> {
public:
    void update(float) override {}
};
// Overrides stay one level below the class that is attached.
class StaysBase : public Component {
public:
    void on_trigger_stay(Trigger&) override {}
};
class StaysDerived : public ComponentOf<StaysDerived, StaysBase> {};

TEST(TriggerCalls, AClassIsCalledForWhatItOverrides) {
    namespace tc = trigger_call;
    static_assert(trigger_calls_of<SilentPart>() == 0);
    static_assert(trigger_calls_of<CircleTrigger>() == 0);
    static_assert(trigger_calls_of<EntersOnly>() == tc::enter);
    static_assert(trigger_calls_of<ExitsOnly>() == tc::exit);
    static_assert(trigger_calls_of<StaysDerived>() == tc::stay);
    static_assert(trigger_calls_of<Probe>() == tc::all);
    Stage st;
    SceneObject& o = st.object("O", {0, 0});
    EXPECT_EQ(o.trigger_calls(), 0);
    o.add_component<SilentPart>();
    o.add_component<CircleTrigger>();
    EXPECT_EQ(o.trigger_calls(), 0);
    o.add_component<ExitsOnly>();
    o.add_component<StaysDerived>();
    EXPECT_EQ(o.trigger_calls(), tc::exit | tc::stay);
    // Copies keep what their class overrides.
    SceneObject& copy = st.scene.instantiate(o, {1, 0, 0});
    EXPECT_EQ(copy.trigger_calls(), tc::exit | tc::stay);
    ASSERT_EQ(copy.components().size(), 4u);
    EXPECT_EQ(copy.components()[2]->trigger_calls(), tc::exit);
    EXPECT_EQ(copy.components()[3]->trigger_calls(), tc::stay);
}

TEST_F(TriggerTest, APartAddedByACallbackHearsTheRestOfTheWalk) {
    // M hears enters only, S nothing at all: their stays cost no call, until a part that wants
    // them is added from M's enter; it hears that same enter, then the stays and the exit.
    SceneObject& m = object("M", {0, 0});
    m.add_component<CircleTrigger>().set_layer(Layer::Monster);
    SceneObject& s = object("S", {0, 0});
    auto& shot = s.add_component<CircleTrigger>();
    shot.set_layer(Layer::Shot);
    shot.set_radius(5);
    auto& enters = m.add_component<EntersOnly>();
    enters.fn = [&] {
        if (m.components().size() == 2) probe(m, "M2");
    };
    EXPECT_EQ(step(), (Log{"M2.enter:S"}));
    EXPECT_EQ(step(), (Log{"M2.stay:S"}));
    move(s, {500, 0});
    EXPECT_EQ(step(), (Log{"M2.exit:S"}));
    // A silent pair still counts as a pair, and its end is still owed to who hears it.
    move(s, {0, 0});
    EXPECT_EQ(step(), (Log{"M2.enter:S"}));
    EXPECT_EQ(scene.physics().pair_count(), 1u);
}

TEST_F(TriggerTest, EarsGivenByACallbackHearTheSameStep) {
    // Only M hears anything when the steps begin. Its enter gives Y (in a later pair) a part that
    // hears; its first stay gives parts to S1, the other side of the same pair, and to S3, in a
    // later pair nobody heard. Each is called in that same step.
    SceneObject& m = circle("M", {0, 0}, 30, Layer::Monster);
    SceneObject& s1 = object("S1", {0, 0});
    s1.add_component<CircleTrigger>().set_layer(Layer::Shot);
    SceneObject& x = object("X", {500, 0});
    x.add_component<CircleTrigger>().set_layer(Layer::Monster);
    SceneObject& s3 = object("S3", {500, 0});
    s3.add_component<CircleTrigger>().set_layer(Layer::Shot);
    SceneObject& y = object("Y", {1000, 0});
    y.add_component<CircleTrigger>().set_layer(Layer::Monster);
    SceneObject& s5 = object("S5", {1000, 0});
    s5.add_component<CircleTrigger>().set_layer(Layer::Shot);
    auto& adder = m.add_component<OnContact>();
    adder.fn = [&](const std::string& kind, Trigger&) {
        if (kind == "enter") probe(y, "Y");
        if (kind == "stay" && s1.components().size() == 1) probe(s1, "S1"), probe(s3, "S3");
    };
    EXPECT_EQ(step(), (Log{"M.enter:S1", "Y.enter:S5"}));
    const Log stays{"M.stay:S1", "S1.stay:M", "S3.stay:X", "Y.stay:S5"};
    EXPECT_EQ(step(), stays);
    EXPECT_EQ(step(), stays);
}

TEST_F(TriggerTest, WhoHearsIsReadAgainWhenPartsAreAddedOrSlotsMove) {
    // X, A and B are monsters, in that order of registration; A and B each have a shot on them.
    // A hears through its probe from the start; B's probe is given to it later.
    SceneObject& x = object("X", {-500, 0});
    x.add_component<CircleTrigger>().set_layer(Layer::Monster);
    SceneObject& a = circle("A", {0, 0}, 30, Layer::Monster);
    SceneObject& b = object("B", {500, 0});
    b.add_component<CircleTrigger>().set_layer(Layer::Monster);
    SceneObject& sa = object("SA", {0, 0});
    sa.add_component<CircleTrigger>().set_layer(Layer::Shot);
    SceneObject& sb = object("SB", {500, 0});
    sb.add_component<CircleTrigger>().set_layer(Layer::Shot);
    EXPECT_EQ(step(), (Log{"A.enter:SA"}));
    EXPECT_EQ(step(), (Log{"A.stay:SA"}));
    probe(b, "B");
    EXPECT_EQ(step(), (Log{"A.stay:SA", "B.stay:SB"}));
    // X leaves: A, B and the shots move down a slot each, and each still hears its own.
    x.set_active(false);
    EXPECT_EQ(step(), (Log{"A.stay:SA", "B.stay:SB"}));
    // A second part that hears, on an object whose calls already have every bit.
    probe(a, "A2");
    EXPECT_EQ(step(), (Log{"A.stay:SA", "A2.stay:SA", "B.stay:SB"}));
    // One added by C's own stay hears that same stay, after the part that added it (C's only
    // part with calls, until then).
    SceneObject& c = object("C", {1000, 0});
    c.add_component<CircleTrigger>().set_layer(Layer::Monster);
    object("SC", {1000, 0}).add_component<CircleTrigger>().set_layer(Layer::Shot);
    auto& adder = c.add_component<OnContact>();
    adder.fn = [&](const std::string& kind, Trigger&) {
        if (kind == "stay" && c.components().size() == 2) probe(c, "C2");
    };
    EXPECT_EQ(step(), (Log{"A.stay:SA", "A2.stay:SA", "B.stay:SB"}));
    EXPECT_EQ(step(), (Log{"A.stay:SA", "A2.stay:SA", "B.stay:SB", "C2.stay:SC"}));
    EXPECT_EQ(step(), (Log{"A.stay:SA", "A2.stay:SA", "B.stay:SB", "C2.stay:SC"}));
}

// A part that hears only stays.
class LoggedStay : public ComponentOf<LoggedStay> {
public:
    Log* log = nullptr;
    void on_trigger_stay(Trigger& o) override { log->push_back(object().name() + ".stay:" + o.object().name()); }
};

TEST_F(TriggerTest, WhoHearsMovesWithItsTriggerWhenOthersLeaveAndComeBack) {
    // Monsters X, A and B, each on a shot of its own, in the order X, SX, A, SA, B, SB of
    // registration; all hear, X only its stays. When X leaves, every later slot moves down; when
    // it comes back (with its old id, so first again) they move up; both at once when it leaves
    // and comes back between two steps. Each must keep hearing its own events, and X's return is
    // a new registration, heard by X itself and not by whoever sat in its slot meanwhile (SX,
    // whose part would hear X's stay if X's slot kept SX's ears).
    SceneObject& x = object("X", {-500, 0});
    x.add_component<CircleTrigger>().set_layer(Layer::Monster);
    x.add_component<LoggedStay>().log = &log;
    circle("SX", {-500, 0}, 10, Layer::Shot);
    circle("A", {0, 0}, 30, Layer::Monster);
    circle("SA", {0, 0}, 10, Layer::Shot);
    circle("B", {500, 0}, 30, Layer::Monster);
    circle("SB", {500, 0}, 10, Layer::Shot);
    const Log enter_x{"SX.enter:X"};
    const Log stay_x{"X.stay:SX", "SX.stay:X"};
    const Log stay_ab{"A.stay:SA", "SA.stay:A", "B.stay:SB", "SB.stay:B"};
    auto cat = [](std::initializer_list<Log> parts) {
        Log all;
        for (const Log& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    EXPECT_EQ(step(), (Log{"SX.enter:X", "A.enter:SA", "SA.enter:A", "B.enter:SB", "SB.enter:B"}));
    EXPECT_EQ(step(), cat({stay_x, stay_ab}));
    struct Case {
        const char* name;
        bool out, in;  // X goes out, comes in, before the step
        Log first, next;
    };
    const Case cases[] = {
        {"out", true, false, cat({{"SX.exit:X"}, stay_ab}), stay_ab},
        {"back in", false, true, cat({enter_x, stay_ab}), cat({stay_x, stay_ab})},
        {"out and back in", true, true, cat({{"SX.exit:X"}, enter_x, stay_ab}), cat({stay_x, stay_ab})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.out) x.set_active(false);
        if (c.in) x.set_active(true);
        EXPECT_EQ(step(), c.first);
        EXPECT_EQ(step(), c.next);
    }
}

TEST_F(TriggerTest, PairsKeepTheirEventsWhenSeveralSlotsLeaveAndComeBackAtOnce) {
    // Eight monsters, each on a shot of its own, far apart, registered M0, S0, M1, S1, ... S3 is a
    // box. Several triggers leave or come back (with their old ids, so into the middle) at once:
    // the slots in between move by runs, down past the holes and up past the joiners, and every
    // pair must go on hearing its own events. The box is read again wherever it lands.
    constexpr int kPairs = 8;
    std::vector<SceneObject*> monsters, shots;
    for (int i = 0; i < kPairs; ++i) {
        const Vec2 at{-1400.0f + 400.0f * static_cast<float>(i), 0.0f};
        const std::string n = std::to_string(i);
        monsters.push_back(&circle("M" + n, at, 30, Layer::Monster));
        if (i == 3) {
            SceneObject& box = object("S3", at);
            auto& b = box.add_component<BoxTrigger>();
            b.set_half_size({20, 5});
            b.set_layer(Layer::Shot);
            probe(box, "S3");
            shots.push_back(&box);
        } else {
            shots.push_back(&circle("S" + n, at, 10, Layer::Shot));
        }
    }
    // A pair's lines, lower side (the monster) first.
    auto both = [](const std::string& kind, int i) {
        const std::string n = std::to_string(i);
        return Log{"M" + n + "." + kind + ":S" + n, "S" + n + "." + kind + ":M" + n};
    };
    auto each = [&](const std::string& kind, const std::set<int>& pairs) {
        Log all;
        for (int i : pairs) {
            const Log two = both(kind, i);
            all.insert(all.end(), two.begin(), two.end());
        }
        return all;
    };
    std::set<int> every;
    for (int i = 0; i < kPairs; ++i) every.insert(i);
    auto but = [&](const std::set<int>& out) {
        std::set<int> rest;
        std::set_difference(every.begin(), every.end(), out.begin(), out.end(), std::inserter(rest, rest.end()));
        return rest;
    };
    auto cat = [](std::initializer_list<Log> parts) {
        Log all;
        for (const Log& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    EXPECT_EQ(step(), each("enter", every));
    EXPECT_EQ(step(), each("stay", every));
    struct Side {
        int pair;
        bool shot;  // the shot leaves, else the monster
    };
    struct Case {
        const char* name;
        std::vector<Side> sides;
        bool out, in;  // the sides go out, come back in, before the step
    };
    const Case cases[] = {
        {"three out, far apart", {{1, false}, {4, true}, {6, false}}, true, false},
        {"the same three back in", {{1, false}, {4, true}, {6, false}}, false, true},
        {"the box and both ends out", {{0, false}, {3, true}, {7, true}}, true, false},
        {"two back in, one still out", {{0, false}, {3, true}}, false, true},
        {"two out and back in at once, the last out one back too", {{2, true}, {5, false}, {7, true}}, true, true},
    };
    std::set<int> away;  // pairs with a side out of the world
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> pairs;
        Log exits;
        for (const Side& side : c.sides) {
            pairs.insert(side.pair);
            SceneObject& o = side.shot ? *shots[static_cast<std::size_t>(side.pair)] : *monsters[static_cast<std::size_t>(side.pair)];
            if (c.out && !away.count(side.pair)) {
                o.set_active(false);
                // The side that stays hears the exit.
                exits.push_back(both("exit", side.pair)[side.shot ? 0 : 1]);
            } else if (c.out) {
                o.set_active(false);
            }
            if (c.in) o.set_active(true);
        }
        if (c.out && !c.in) away.insert(pairs.begin(), pairs.end());
        std::set<int> entering;
        if (c.in) {
            for (int i : pairs) {
                if (!c.out || away.count(i)) entering.insert(i);
                away.erase(i);
            }
            if (c.out)
                for (int i : pairs) entering.insert(i);
        }
        std::set<int> staying = but(away);
        for (int i : entering) staying.erase(i);
        EXPECT_EQ(step(), cat({exits, each("enter", entering), each("stay", staying)}));
        EXPECT_EQ(step(), each("stay", but(away)));
    }
    EXPECT_TRUE(away.empty());
}

TEST(TriggerStays, APartHearsStaysOnlyFromTheLayersItAsksFor) {
    // M (a monster) sits on the shot S and in the range R: pairs M-S, then M-R. M's probe asks
    // for the stays of shots only; enters and exits still come from every layer. What it asks
    // for is read at each delivery, so S's stay callback can change it for M-R of the same step.
    // A part given to an object without calls, by S's stay, sends the rest of the step's stays
    // down the longer path, which must check the same.
    enum class Change { None, SecondPart, WidenFromS, NarrowFromS, ListenerFromS };
    struct Case {
        const char* name;
        Change change;
        Log stays;
    };
    const Case cases[] = {
        {"its only part", Change::None, {"M.stay:S", "S.stay:M", "R.stay:M"}},
        {"beside a part that hears all", Change::SecondPart, {"M.stay:S", "M2.stay:S", "S.stay:M", "M2.stay:R", "R.stay:M"}},
        {"widened earlier in the step", Change::WidenFromS, {"M.stay:S", "S.stay:M", "M.stay:R", "R.stay:M"}},
        {"narrowed earlier in the step", Change::NarrowFromS, {"M.stay:S", "S.stay:M", "R.stay:M"}},
        {"after a new listener in the step", Change::ListenerFromS, {"M.stay:S", "S.stay:M", "R.stay:M"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        SceneObject& m = st.circle("M", {0, 0}, 30, Layer::Monster);
        SceneObject& s = st.circle("S", {0, 0}, 10, Layer::Shot);
        SceneObject& r = st.circle("R", {0, 0}, 200, Layer::TowerRange);
        Probe& heard = *m.get_component<Probe>();
        heard.hear_stays_from(c.change == Change::NarrowFromS ? nr::every_layer : Layer::Shot);
        if (c.change == Change::SecondPart) st.probe(m, "M2");
        SceneObject& z = st.object("Z", {5000, 0});
        if (c.change == Change::WidenFromS || c.change == Change::NarrowFromS || c.change == Change::ListenerFromS) {
            auto& act = s.add_component<OnContact>();
            act.fn = [&, c](const std::string& kind, Trigger&) {
                if (kind != "stay") return;
                if (c.change == Change::ListenerFromS) {
                    if (z.components().empty()) st.probe(z, "Z");
                } else {
                    heard.hear_stays_from(c.change == Change::WidenFromS ? nr::every_layer : Layer::Shot);
                }
            };
        }
        const bool two = c.change == Change::SecondPart;
        Log enters{"M.enter:S", "S.enter:M", "M.enter:R", "R.enter:M"};
        if (two) enters = {"M.enter:S", "M2.enter:S", "S.enter:M", "M.enter:R", "M2.enter:R", "R.enter:M"};
        EXPECT_EQ(st.step(), enters);
        EXPECT_EQ(st.step(), c.stays);
        st.move(r, {2000, 0});
        const Log apart = two ? Log{"M.exit:R", "M2.exit:R", "R.exit:M", "M.stay:S", "M2.stay:S", "S.stay:M"}
                              : Log{"M.exit:R", "R.exit:M", "M.stay:S", "S.stay:M"};
        EXPECT_EQ(st.step(), apart);
    }
}

TEST(TriggerStays, APartOfAnObjectWithTwoShapesHearsWhatItAsksForFromTheNextStep) {
    // M has two circles, both on the shot S: pairs M1-S and M2-S. What M's probe hears is kept
    // by the world between steps; a change of it, made between steps, holds from the next one.
    enum class Hears { Shots, Ranges, Asleep };
    struct Case {
        const char* name;
        Hears before, after;
    };
    const Case cases[] = {
        {"asks for shots again", Hears::Ranges, Hears::Shots},
        {"stops asking for shots", Hears::Shots, Hears::Ranges},
        {"wakes", Hears::Asleep, Hears::Shots},
        {"falls asleep", Hears::Shots, Hears::Asleep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        SceneObject& m = st.circle("M", {0, 0}, 30, Layer::Monster);
        auto& second = m.add_component<CircleTrigger>();
        second.set_radius(20);
        second.set_layer(Layer::Monster);
        st.circle("S", {0, 0}, 10, Layer::Shot);
        Probe& heard = *m.get_component<Probe>();
        auto hear = [&](Hears h) {
            heard.wake_stays();
            heard.hear_stays_from(h == Hears::Ranges ? Layer::TowerRange : Layer::Shot);
            if (h == Hears::Asleep) heard.sleep_stays_until_departure(Layer::Shot, st.scene.physics().departures(Layer::Shot));
        };
        auto stays = [](Hears h) {
            return h == Hears::Shots ? Log{"M.stay:S", "S.stay:M", "M.stay:S", "S.stay:M"} : Log{"S.stay:M", "S.stay:M"};
        };
        hear(c.before);
        EXPECT_EQ(st.step(), (Log{"M.enter:S", "S.enter:M", "M.enter:S", "S.enter:M"}));
        EXPECT_EQ(st.step(), stays(c.before));
        hear(c.after);
        EXPECT_EQ(st.step(), stays(c.after));
    }
}

TEST(TriggerStays, APartAsleepHearsNoStaysUntilATriggerOfItsLayerLeaves) {
    // M sits on the shots S1, S2 and S3; X (a shot) and R (a range) are elsewhere. M's probe
    // sleeps through its stays until a shot leaves the world: R leaving does not wake it, X
    // leaving from S1's stay does, for M's next stays in that same step.
    Stage st;
    SceneObject& m = st.circle("M", {0, 0}, 30, Layer::Monster);
    SceneObject& s1 = st.circle("S1", {0, 0}, 10, Layer::Shot);
    st.circle("S2", {5, 0}, 10, Layer::Shot);
    st.circle("S3", {-5, 0}, 10, Layer::Shot);
    SceneObject& x = st.circle("X", {3000, 0}, 10, Layer::Shot);
    SceneObject& r = st.circle("R", {-3000, 0}, 10, Layer::TowerRange);
    Probe& heard = *m.get_component<Probe>();
    bool armed = false;
    s1.add_component<OnContact>().fn = [&](const std::string& kind, Trigger&) {
        if (kind == "stay" && armed) x.set_active(false);
    };
    st.step();
    heard.sleep_stays_until_departure(Layer::Shot, st.scene.physics().departures(Layer::Shot));
    const Log quiet{"S1.stay:M", "S2.stay:M", "S3.stay:M"};
    EXPECT_EQ(st.step(), quiet);
    r.set_active(false);
    EXPECT_EQ(st.step(), quiet);
    armed = true;
    EXPECT_EQ(st.step(), (Log{"S1.stay:M", "M.stay:S2", "S2.stay:M", "M.stay:S3", "S3.stay:M"}));
    armed = false;
    heard.sleep_stays_until_departure(Layer::Shot, st.scene.physics().departures(Layer::Shot));
    EXPECT_EQ(st.step(), quiet);
    heard.wake_stays();
    EXPECT_EQ(st.step(), (Log{"M.stay:S1", "S1.stay:M", "M.stay:S2", "S2.stay:M", "M.stay:S3", "S3.stay:M"}));
}

TEST_F(TriggerTest, AStayWhoseSideLeftEarlierInTheDeliveryIsDropped) {
    // M1 and M2 both sit on the shot S (pairs M1-S, then M2-S). M1's stay takes S out of the
    // world, or out and back in (a new registration): M2's stay of that step is dropped either
    // way, and M1's other part still hears its own stay. The pairs then end with M2's exit or
    // begin again with enters.
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "out and back" : "out");
        Stage st;
        SceneObject& m1 = st.circle("M1", {0, 0}, 30, Layer::Monster);
        st.circle("M2", {5, 0}, 30, Layer::Monster);
        SceneObject& s = st.circle("S", {0, 0}, 10, Layer::Shot);
        auto& act = m1.add_component<OnContact>();
        bool armed = false;
        act.fn = [&](const std::string& kind, Trigger&) {
            if (kind != "stay" || !armed) return;
            armed = false;
            s.set_active(false);
            if (back) s.set_active(true);
        };
        st.probe(m1, "M1b");
        const Log enters{"M1.enter:S", "M1b.enter:S", "S.enter:M1", "M2.enter:S", "S.enter:M2"};
        EXPECT_EQ(st.step(), enters);
        armed = true;
        EXPECT_EQ(st.step(), (Log{"M1.stay:S", "M1b.stay:S", "M1.exit:S", "M1b.exit:S", "M2.exit:S"}));
        EXPECT_EQ(st.step(), back ? enters : Log{});
    }
}

// A part that hears only exits, on a pair nobody hears the enter of; its exit is still owed.
class LoggedExit : public ComponentOf<LoggedExit> {
public:
    Log* log = nullptr;
    void on_trigger_exit(Trigger& o) override { log->push_back("X.exit:" + o.object().name()); }
};

TEST_F(TriggerTest, AnExitIsOwedAfterAnEnterNobodyHeard) {
    SceneObject& x = object("X", {0, 0});
    x.add_component<CircleTrigger>().set_layer(Layer::Monster);
    x.add_component<LoggedExit>().log = &log;
    SceneObject& s = object("S", {0, 0});
    s.add_component<CircleTrigger>().set_layer(Layer::Shot);
    EXPECT_EQ(step(), Log{});
    EXPECT_EQ(step(), Log{});
    log.clear();
    move(s, {500, 0});
    scene.physics().step();
    EXPECT_EQ(log, (Log{"X.exit:S"}));
    // Ended by leaving the world, too.
    move(s, {0, 0});
    scene.physics().step();
    log.clear();
    s.set_active(false);
    scene.physics().step();
    EXPECT_EQ(log, (Log{"X.exit:S"}));
}

TEST_F(TriggerTest, DeactivatingItselfSilencesTheRestOfItsComponents) {
    SceneObject& s = circle("S", {0, 0}, 10, Layer::Shot);
    circle("M", {0, 0}, 30, Layer::Monster);
    auto& act = s.add_component<OnContact>();
    act.fn = [&](const std::string&, Trigger&) { s.set_active(false); };
    probe(s, "S2");
    // The monster still hears of the hit; the shot's pair then ends with an exit to the monster.
    EXPECT_EQ(step(), (Log{"S.enter:M", "M.enter:S", "M.exit:S"}));
}

TEST_F(TriggerTest, ComingBackFromACallbackIsANewRegistration) {
    // S leaves the world and comes back inside its own stay: the rest of its components do not
    // hear that stay, which belonged to the registration that ended.
    SceneObject& s = circle("S", {0, 0}, 10, Layer::Shot);
    circle("M", {0, 0}, 30, Layer::Monster);
    auto& act = s.add_component<OnContact>();
    act.fn = [&](const std::string& kind, Trigger&) {
        if (kind != "stay") return;
        s.set_active(false);
        s.set_active(true);
    };
    probe(s, "S2");
    EXPECT_EQ(step(), (Log{"S.enter:M", "S2.enter:M", "M.enter:S"}));
    EXPECT_EQ(step(), (Log{"S.stay:M", "M.stay:S", "M.exit:S"}));
    EXPECT_EQ(step(), (Log{"S.enter:M", "S2.enter:M", "M.enter:S"}));
}

TEST_F(TriggerTest, StepFromACallbackIsIgnored) {
    SceneObject& m = circle("M", {0, 0}, 30, Layer::Monster);
    circle("S", {0, 0}, 10, Layer::Shot);
    auto& act = m.add_component<OnContact>();
    act.fn = [&](const std::string&, Trigger&) { scene.physics().step(); };
    EXPECT_EQ(step(), (Log{"M.enter:S", "S.enter:M"}));
}

TEST_F(TriggerTest, CopiesAreTriggersOfTheirOwn) {
    circle("M", {0, 0}, 30, Layer::Monster);
    SceneObject& tmpl = circle("Shot", {0, 0}, 10, Layer::Shot);
    tmpl.set_active(false);
    SceneObject& one = scene.instantiate(tmpl, {5, 0, 0});
    one.set_name("One");
    one.get_component<Probe>()->tag = "One";
    // A copy of a live, registered shot.
    SceneObject& two = scene.instantiate(one, {-5, 0, 0});
    two.set_name("Two");
    two.get_component<Probe>()->tag = "Two";
    EXPECT_EQ(step(), (Log{"M.enter:One", "One.enter:M", "M.enter:Two", "Two.enter:M"}));
    one.set_active(false);
    EXPECT_EQ(step(), (Log{"M.exit:One", "M.stay:Two", "Two.stay:M"}));
}

TEST(TriggerGrid, PlacesAndSizes) {
    struct Case {
        const char* name;
        float cell;
        Shape a, b;
        bool overlap;
    };
    const std::vector<Case> cases = {
        {"far off the canvas", 128, circle_at({1e6f, -1e6f}, 30), circle_at({1e6f + 35, -1e6f}, 10), true},
        {"far off, apart", 128, circle_at({1e6f, -1e6f}, 30), circle_at({1e6f + 45, -1e6f}, 10), false},
        {"one clamped cell", 1, circle_at({3e9f, 3e9f}, 300), circle_at({3e9f + 256, 3e9f}, 300), true},
        {"one clamped cell, apart", 1, circle_at({3e9f, 3e9f}, 300), circle_at({3e9f + 1024, 3e9f}, 300), false},
        {"across a cell border", 128, circle_at({127, 127}, 5), circle_at({130, 130}, 5), true},
        {"negative cells", 128, circle_at({-129, -1}, 5), circle_at({-125, 1}, 5), true},
        {"many cells wide, one pair", 8, circle_at({0, 0}, 30), circle_at({10, 10}, 30), true},
        {"huge box against a small circle", 8, box_at({0, 0}, {5000, 5000}, 30), circle_at({100, 100}, 1), true},
        {"huge box misses", 8, box_at({0, 0}, {5000, 10}), circle_at({0, 100}, 1), false},
        {"two huge shapes", 1, circle_at({0, 0}, 500), circle_at({999, 0}, 500), true},
        {"huge and tiny cells", 100000, circle_at({0, 0}, 5), circle_at({9, 0}, 5), true},
        // Shapes whose place or bounds are not finite floats meet nothing; near the limit they still do.
        {"centre not a number", 128, circle_at({std::nanf(""), 0}, 30), circle_at({0, 0}, 10), false},
        {"radius not a number", 128, circle_at({0, 0}, std::nanf("")), circle_at({0, 0}, 10), false},
        {"radius infinite", 128, circle_at({0, 0}, HUGE_VALF), circle_at({0, 0}, 10), false},
        {"bounds past the largest float", 128, circle_at({3e38f, 0}, 1e38f), circle_at({3e38f, 0}, 10), false},
        {"bounds past the largest float, below", 128, circle_at({0, -3e38f}, 1e38f), circle_at({0, -3e38f}, 10), false},
        {"close to the largest float", 128, circle_at({3e38f, -3e38f}, 1e37f), circle_at({3e38f, -3e38f}, 10), true},
        {"box bounds past the largest float", 128, box_at({3e38f, 0}, {1e38f, 5}), circle_at({3e38f, 0}, 10), false},
    };
    for (const auto& c : cases) {
        Stage st;
        st.scene.physics().set_cell_size(c.cell);
        Trigger& a = place(st.scene, "A", c.a, Layer::Monster);
        place(st.scene, "B", c.b, Layer::Shot);
        st.probe(a.object(), "A");
        EXPECT_EQ(st.step(), c.overlap ? Log{"A.enter:B"} : Log{}) << c.name;
        EXPECT_EQ(st.step(), c.overlap ? Log{"A.stay:B"} : Log{}) << c.name;
        EXPECT_EQ(st.scene.physics().pair_count(), c.overlap ? 1u : 0u) << c.name;
    }
}

// Crowds of shots round a monster, from 1 to 13 in a run of a grid's entries: those at exactly
// the sum of the radii (sums that are exact in floats) touch and do not pair, those a little
// closer pair, whatever their place in the run.
TEST(TriggerGrid, TouchingShotsInACrowdDoNotPair) {
    const Vec2 touching[] = {{40, 0}, {0, 40}, {-40, 0}, {0, -40}, {24, 32}, {-32, 24}, {-24, -32}, {32, -24}};
    const Vec2 inside[] = {{39.5f, 0}, {0, 39.5f}, {-39.5f, 0}, {0, -39.5f}, {23.5f, 32}, {-32, 23.5f}, {-24, -31.5f}, {31.5f, -24}};
    // And a single column of cells, where a row's run is followed by the next row's, inside the
    // search too: every shot is found once.
    {
        Stage st;
        Trigger& m = place(st.scene, "M", circle_at({0, 0}, 30), Layer::Monster);
        st.probe(m.object(), "M");
        for (int j = 0; j < 6; ++j) place(st.scene, "S" + std::to_string(j), circle_at({0, -35.0f + 14.0f * float(j)}, 10), Layer::Shot);
        Log got = st.step();
        EXPECT_EQ(got, (Log{"M.enter:S0", "M.enter:S1", "M.enter:S2", "M.enter:S3", "M.enter:S4", "M.enter:S5"}));
    }
    // More than 16 round a monster in a grid of many cells, the monster below them in slots: its
    // pairs come from four cells at once, yet enter and stay in the shots' order.
    {
        Stage st;
        Trigger& m = place(st.scene, "M", circle_at({0, 0}, 30), Layer::Monster);
        st.probe(m.object(), "M");
        Log entered, stayed;
        for (int j = 0; j < 24; ++j) {
            const float a = 0.2618f * float(j), d = 20.0f + 5.0f * float(j % 3);
            const std::string name = "S" + std::to_string(j);
            place(st.scene, name, circle_at({d * std::cos(a), d * std::sin(a)}, 10), Layer::Shot);
            entered.push_back("M.enter:" + name);
            stayed.push_back("M.stay:" + name);
        }
        std::mt19937 rng(9);
        auto far = [&]() {
            const float v = std::uniform_real_distribution<float>(100, 600)(rng);
            return rng() % 2 ? v : -v;
        };
        for (int j = 0; j < 60; ++j) place(st.scene, "F" + std::to_string(j), circle_at({far(), far()}, 10), Layer::Shot);
        EXPECT_EQ(st.step(), entered);
        EXPECT_EQ(st.step(), stayed);
    }
    for (int n = 1; n <= 26; ++n) {
        SCOPED_TRACE(std::to_string(n) + " shots");
        Stage st;
        // On the origin, too: where the last run of entries ends, nothing is read as a shot.
        const Vec2 at = n <= 13 ? Vec2{200, -100} : Vec2{0, 0};
        Trigger& m = place(st.scene, "M", circle_at(at, 30), Layer::Monster);
        st.probe(m.object(), "M");
        std::set<std::string> want;
        for (int j = 0; j < n; ++j) {
            const bool close = (j * 5) % 3 == 0;  // an uneven mix along the run
            const Vec2 d = close ? inside[j % 8] : touching[j % 8];
            const std::string name = "S" + std::to_string(j);
            place(st.scene, name, circle_at(at + d, 10), Layer::Shot);
            if (close) want.insert("M.enter:" + name);
        }
        Log got = st.step();
        EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), want);
        EXPECT_EQ(got.size(), want.size());
        EXPECT_EQ(st.scene.physics().pair_count(), want.size());
    }
}

// Objects with a monster and a shot shape each, among shots of their own: an object's two shapes
// overlap yet never pair, whether the shots' grid is one cell or many and whichever side of the
// pairs the searching monsters are.
TEST(TriggerGrid, ShapesOfOneObjectNeverPairInAnyGrid) {
    struct Case {
        const char* name;
        int shots;  // of their own object each
        float spread;
        bool monsters_first;
    };
    const std::vector<Case> cases = {
        {"few shapes, one cell, monsters first", 4, 20, true},
        {"few shapes, one cell, monsters last", 4, 20, false},
        {"many shapes over many cells, monsters first", 60, 300, true},
        {"many shapes over many cells, monsters last", 60, 300, false},
    };
    for (const auto& c : cases) {
        Stage st;
        // Objects without shapes first, so that no object of the search has the first number.
        for (int i = 0; i < 3; ++i) st.scene.create("pad" + std::to_string(i));
        std::mt19937 rng(3);
        auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        struct Made {
            std::string name;
            Vec2 at;
            float r;
            bool monster;
        };
        std::vector<Made> made;  // shapes, by object
        auto both = [&](int i) {
            const std::string name = "M" + std::to_string(i);
            const Vec2 at{uni(-20, 20), uni(-20, 20)};
            SceneObject& o = st.circle(name, at, 30, Layer::Monster);
            auto& shot = o.add_component<CircleTrigger>();
            shot.set_radius(10);
            shot.set_layer(Layer::Shot);
            made.push_back({name, at, 30, true});
            made.push_back({name, at, 10, false});
        };
        if (c.monsters_first)
            for (int i = 0; i < 3; ++i) both(i);
        for (int i = 0; i < c.shots; ++i) {
            const std::string name = "S" + std::to_string(i);
            const Vec2 at{uni(-c.spread, c.spread), uni(-c.spread, c.spread)};
            st.circle(name, at, 10, Layer::Shot);
            made.push_back({name, at, 10, false});
        }
        if (!c.monsters_first)
            for (int i = 0; i < 3; ++i) both(i);
        // Two objects with both shapes pair twice (each one's monster with the other's shot).
        std::multiset<std::string> want;
        for (const Made& m : made)
            for (const Made& s : made) {
                const Vec2 d = s.at - m.at;
                if (m.monster && !s.monster && m.name != s.name && d.x * d.x + d.y * d.y < (m.r + s.r) * (m.r + s.r)) {
                    want.insert(m.name + ".enter:" + s.name);
                    want.insert(s.name + ".enter:" + m.name);
                }
            }
        ASSERT_GT(want.size(), 12u) << c.name;
        const Log got = st.step();
        EXPECT_EQ(std::multiset<std::string>(got.begin(), got.end()), want) << c.name;
        EXPECT_EQ(st.scene.physics().pair_count() * 2, want.size()) << c.name;
    }
}

TEST(TriggerGrid, MatchesEveryPairTestedByHand) {
    enum class Boxes { EveryThird, None, OnlyShots, OnlyMonsters };
    struct Case {
        const char* name;
        float cell;
        int far_every;  // every n-th shape sits far out, so that its layer's grid must hash
        int shapes = 300;  // over five layers: a layer of few shapes keeps them in one cell
        // Layers in one run of slots each (made one layer after the other) rather than taking
        // turns: a search then finds its shape always the lower or always the higher of its pairs.
        bool runs = false;
        Boxes boxes = Boxes::EveryThird;  // the other shapes are circles
        bool too_big = true;  // every 100th shape is too big for the grid (and is tested against all)
        // With runs: the monsters' run first, then the other layers taking turns.
        bool others_take_turns = false;
    };
    const std::vector<Case> cases = {
        {"close together", 32, 0},
        {"some far out", 32, 7},
        {"tiny cells", 2, 0},
        {"few a layer", 32, 0, 100},
        {"few a layer, some far out", 32, 7, 100},
        {"just too many for one cell", 32, 0, 165},
        {"circles, a run of slots a layer", 32, 0, 300, true, Boxes::None},
        {"few circles, a run of slots a layer", 32, 0, 100, true, Boxes::None},
        {"circles, a run a layer, some far out", 32, 7, 300, true, Boxes::None},
        {"boxes among the shots only, a run a layer", 32, 0, 300, true, Boxes::OnlyShots},
        {"circles taking turns", 32, 0, 300, false, Boxes::None},
        // Without shapes too big for the grid, each group of pairs may come out of the searches in
        // order: from searches of a layer wholly above the grid's, or of one cell from below.
        {"circles, a run a layer, none too big", 32, 0, 300, true, Boxes::None, false},
        {"few circles, a run a layer, none too big", 32, 0, 100, true, Boxes::None, false},
        {"few, boxes among the monsters, a run a layer, none too big", 32, 0, 100, true, Boxes::OnlyMonsters, false},
        {"few circles, monsters below the others taking turns, none too big", 32, 0, 100, true, Boxes::None, false, true},
        {"few circles, a run a layer, some far out, none too big", 32, 7, 100, true, Boxes::None, false},
    };
    for (const auto& c : cases) {
        Stage st;
        PhysicsWorld& w = st.scene.physics();
        w.set_layers_meet(Layer::Beam, Layer::Beam, true);
        w.set_cell_size(c.cell);
        const LayerBits layers[] = {Layer::Monster, Layer::Shot, Layer::TowerRange, Layer::Beam, Layer::Strike};
        std::mt19937 rng(7);
        auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        std::vector<Trigger*> all;
        for (int i = 0; i < c.shapes; ++i) {
            Vec2 at{uni(-400, 400), uni(-400, 400)};
            // Far-out shapes come in clusters, so that they still meet each other.
            if (c.far_every && i % c.far_every == 0) at = at + Vec2{i % 2 ? 1e5f : -1e5f, 5e4f};
            const int run = i * 5 / c.shapes;
            const LayerBits layer = layers[!c.runs ? i % 5 : c.others_take_turns && run > 0 ? 1 + i % 4 : run];
            const bool box = c.boxes == Boxes::EveryThird  ? i % 3 == 0
                             : c.boxes == Boxes::OnlyShots ? layer == Layer::Shot && i % 2 == 0
                                                           : c.boxes == Boxes::OnlyMonsters && layer == Layer::Monster && i % 2 == 0;
            Shape s = box ? box_at(at, {uni(1, 60), uni(1, 20)}, uni(0, 360)) : circle_at(at, uni(1, 60));
            if (c.too_big && i % 100 == 0) s.radius = s.half.x = 3000;  // bigger than the grid takes
            Trigger& t = place(st.scene, "o" + std::to_string(i), s, layer);
            st.probe(t.object(), t.object().name());
            all.push_back(&t);
        }
        std::set<std::pair<std::size_t, std::size_t>> before;  // the pairs of the round before, by index
        for (int round = 0; round < 6; ++round) {
            std::set<std::pair<std::string, std::string>> want;
            std::set<std::pair<std::size_t, std::size_t>> now;
            for (std::size_t i = 0; i < all.size(); ++i)
                for (std::size_t j = i + 1; j < all.size(); ++j)
                    if (w.layers_meet(all[i]->layer(), all[j]->layer()) && all[i]->overlaps(*all[j])) {
                        auto x = all[i]->object().name(), y = all[j]->object().name();
                        want.insert(std::minmax(x, y));
                        now.insert({i, j});
                    }
            Log lines = st.step();
            std::multiset<std::pair<std::string, std::string>> got;
            for (const auto& l : lines) {
                auto dot = l.find('.'), colon = l.find(':');
                std::string kind = l.substr(dot + 1, colon - dot - 1);
                if (kind == "exit") continue;
                got.insert(std::minmax(l.substr(0, dot), l.substr(colon + 1)));
            }
            ASSERT_FALSE(want.empty()) << c.name;
            EXPECT_EQ(w.pair_count(), want.size()) << c.name << " round " << round;
            for (const auto& p : want)
                EXPECT_EQ(got.count(p), 2u) << c.name << ": " << p.first << "-" << p.second << " round " << round;
            EXPECT_EQ(got.size(), want.size() * 2) << c.name << " round " << round;
            // And in the order of the rules: the enters, then the stays, each pair by (lower, higher)
            // registration (the shapes were registered in index order), its lower side first.
            Log in_order, got_order;
            for (const bool stays : {false, true})
                for (auto [i, j] : now)
                    if (before.count({i, j}) == (stays ? 1u : 0u)) {
                        const std::string kind = stays ? ".stay:" : ".enter:";
                        const std::string& x = all[i]->object().name();
                        const std::string& y = all[j]->object().name();
                        in_order.push_back(x + kind + y);
                        in_order.push_back(y + kind + x);
                    }
            for (const auto& l : lines)
                if (l.find(".exit:") == std::string::npos) got_order.push_back(l);
            EXPECT_EQ(got_order, in_order) << c.name << " round " << round;
            before = now;
            for (Trigger* t : all) {
                Vec3 p = t->object().local_position();
                t->object().set_local_position({p.x + uni(-40, 40), p.y + uni(-40, 40), 0});
                t->object().set_local_rotation(t->object().local_rotation() + uni(-30, 30));
            }
        }
    }
}

// Ranges that stood still for some steps are searched through cells made for them once. Whatever
// then changes one of them (a plain move, which tells the world nothing, along one axis or both,
// its parent moving, its size, offset or layer, leaving and coming back, a range or a second shape
// joining, a wider monster than the cells were made for), the next steps find exactly the pairs a
// test of every pair by hand finds. Each change is made to change the pairs.
TEST(TriggerGrid, RangesThatStoodStillAreSearchedAgainAfterEveryChange) {
    struct Parts {
        Stage& st;
        SceneObject& holder;
        SceneObject& r0;  // a range under the holder, at the origin
        SceneObject& m0;  // the first monster, inside r0
        std::vector<Trigger*>& all;
    };
    struct Change {
        const char* name;
        std::function<void(Parts&)> apply;
    };
    auto trigger_of = [](SceneObject& o) { return o.get_component<CircleTrigger>(); };
    // Lone monsters at (450, 0) and (0, 450): no range reaches them before the change.
    const std::vector<Change> changes = {
        {"a plain move", [](Parts& s) { Stage::move(s.r0, {440, 10}); }},
        {"a plain move along x only", [](Parts& s) { Stage::move(s.r0, {400, 0}); }},
        {"a plain move along y only", [](Parts& s) { Stage::move(s.r0, {0, 400}); }},
        {"by scene position", [](Parts& s) { s.r0.set_scene_position({420, 0, 0}); }},
        {"its parent moves", [](Parts& s) { Stage::move(s.holder, {0, 380}); }},
        {"its radius", [&](Parts& s) { trigger_of(s.r0)->set_radius(400); }},
        {"its offset", [&](Parts& s) { trigger_of(s.r0)->set_offset({400, 0}); }},
        {"its layer", [&](Parts& s) { trigger_of(s.r0)->set_layer(Layer::Beam); }},
        {"it leaves", [](Parts& s) { s.r0.set_active(false); }},
        {"it leaves and comes back elsewhere", [](Parts& s) {
             s.r0.set_active(false);
             Stage::move(s.r0, {420, 0});
             s.r0.set_active(true);
         }},
        {"another range joins", [](Parts& s) {
             s.all.push_back(s.st.circle("R+", {0, 420}, 60, Layer::TowerRange).get_component<CircleTrigger>());
         }},
        {"a second shape on its object", [](Parts& s) {
             auto& c = s.r0.add_component<CircleTrigger>();
             c.set_radius(60);
             c.set_offset({410, 0});
             c.set_layer(Layer::TowerRange);
             s.all.push_back(&c);
         }},
        // A searching layer that is no longer all circles reads the ranges' own grid again.
        {"a box joins the monsters", [](Parts& s) {
             SceneObject& o = s.st.object("MB", {0, 0});
             auto& b = o.add_component<BoxTrigger>();
             b.set_half_size({15, 5});
             b.set_layer(Layer::Monster);
             s.st.probe(o, "MB");
             s.all.push_back(&b);
         }},
        // With the monsters first, every range's slot moves down by one, its shape the same.
        {"the first monster leaves", [](Parts& s) { s.m0.set_active(false); }},
        {"a wider monster joins", [](Parts& s) {
             // Reaching a range from further off than any monster before.
             s.all.push_back(s.st.circle("M+", {0, -230}, 150, Layer::Monster).get_component<CircleTrigger>());
         }},
    };
    for (const bool ranges_first : {true, false})
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + (ranges_first ? ", ranges first" : ", monsters first"));
            Stage st;
            PhysicsWorld& w = st.scene.physics();
            std::mt19937 rng(5);
            auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
            std::vector<Trigger*> all;
            std::vector<SceneObject*> monsters;  // and shots: the ones that walk (but the first)
            SceneObject& holder = st.object("H", {0, 0});
            SceneObject* r0 = nullptr;
            auto make_ranges = [&]() {
                r0 = &st.circle("R0", {0, 0}, 100, Layer::TowerRange, &holder);
                all.push_back(r0->get_component<CircleTrigger>());
                // More than a few, so that they get a grid of many cells; none reaches past 400.
                for (int i = 0; i < 40; ++i)
                    all.push_back(st.circle("R" + std::to_string(i + 1), {uni(-300, 300), uni(-300, 300)}, uni(20, 100), Layer::TowerRange)
                                      .get_component<CircleTrigger>());
            };
            auto make_monsters = [&]() {
                for (int i = 0; i < 30; ++i) {
                    const Vec2 at = i == 0 ? Vec2{0, 0} : Vec2{uni(-350, 350), uni(-350, 350)};
                    monsters.push_back(&st.circle("M" + std::to_string(i), at, i == 0 ? 10 : uni(10, 40), Layer::Monster));
                    all.push_back(monsters.back()->get_component<CircleTrigger>());
                }
                all.push_back(st.circle("LoneX", {450, 0}, 20, Layer::Monster).get_component<CircleTrigger>());
                all.push_back(st.circle("LoneY", {0, 450}, 20, Layer::Monster).get_component<CircleTrigger>());
                // Walking shots, with a grid of their own made every step, while the ranges' is not.
                for (int i = 0; i < 40; ++i) {
                    monsters.push_back(&st.circle("S" + std::to_string(i), {uni(-350, 350), uni(-350, 350)}, uni(5, 15), Layer::Shot));
                    all.push_back(monsters.back()->get_component<CircleTrigger>());
                }
            };
            if (ranges_first) make_ranges();
            make_monsters();
            if (!ranges_first) make_ranges();
            auto pairs_by_hand = [&]() {
                std::set<std::pair<std::string, std::string>> want;
                for (std::size_t i = 0; i < all.size(); ++i)
                    for (std::size_t j = i + 1; j < all.size(); ++j) {
                        const Trigger *a = all[i], *b = all[j];
                        if (touch_by_hand(w, *a, *b)) want.insert(std::minmax(a->object().name(), b->object().name()));
                    }
                return want;
            };
            auto step_and_check = [&](const std::string& when) {
                const auto want = pairs_by_hand();
                const Log lines = st.step();
                std::set<std::pair<std::string, std::string>> got;
                for (const auto& l : lines) {
                    const auto dot = l.find('.'), colon = l.find(':');
                    if (l.substr(dot + 1, colon - dot - 1) != "exit") got.insert(std::minmax(l.substr(0, dot), l.substr(colon + 1)));
                }
                EXPECT_EQ(got, want) << when;
                EXPECT_EQ(w.pair_count(), want.size()) << when;
                return want;
            };
            // The monsters and shots walk, the ranges stand still: long enough for their cells to be made.
            std::set<std::pair<std::string, std::string>> before;
            for (int k = 0; k < 5; ++k) {
                for (std::size_t i = 1; i < monsters.size(); ++i)
                    Stage::move(*monsters[i], monsters[i]->local_position().xy() + Vec2{uni(-5, 5), uni(-5, 5)});
                before = step_and_check("still, step " + std::to_string(k));
            }
            Parts s{st, holder, *r0, *monsters[0], all};
            change.apply(s);
            EXPECT_NE(pairs_by_hand(), before) << "the change changes the pairs";
            for (int k = 0; k < 3; ++k) step_and_check("after the change, step " + std::to_string(k));
        }
}

// The world keeps its own copy of every registered shape from step to step. Whatever changes a
// shape between steps (its object placed by local or scene position, turned, moved under another
// parent or with its parent, its trigger's size, offset or layer, a second trigger on the object,
// the object leaving and coming back, an ear for the stays added later), the next step must find
// exactly the pairs a test of every pair by hand finds, and the stays must reach the new ears.
void copy_follows_every_change(unsigned seed) {
    Stage st;
    PhysicsWorld& w = st.scene.physics();
    std::mt19937 rng(seed);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const LayerBits layers[] = {Layer::Monster, Layer::Shot, Layer::TowerRange};
    // Parents (some turned), and shapes under them or at the root.
    std::vector<SceneObject*> parents;
    for (int i = 0; i < 6; ++i) {
        SceneObject& p = st.object("p" + std::to_string(i), {uni(-200, 200), uni(-200, 200)});
        if (i % 2) p.set_local_rotation(uni(-90, 90));
        parents.push_back(&p);
    }
    std::vector<Trigger*> all;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 60; ++i) {
        SceneObject* parent = i % 3 == 0 ? nullptr : parents[pick(parents.size())];
        SceneObject& o = st.object("o" + std::to_string(i), {uni(-150, 150), uni(-150, 150)}, parent);
        Trigger* t;
        if (i % 5 == 0) {
            auto& b = o.add_component<BoxTrigger>();
            b.set_half_size({uni(5, 40), uni(5, 40)});
            t = &b;
        } else {
            auto& c = o.add_component<CircleTrigger>();
            c.set_radius(uni(5, 40));
            if (i % 4 == 0) c.set_offset({uni(-20, 20), uni(-20, 20)});
            t = &c;
        }
        t->set_layer(layers[i % 3]);
        all.push_back(t);
        objects.push_back(&o);
    }
    // Some objects get a second trigger; a few have children of their own.
    for (int i = 1; i < 60; i += 13) {
        auto& c = objects[static_cast<std::size_t>(i)]->add_component<CircleTrigger>();
        c.set_radius(uni(5, 30));
        c.set_layer(layers[(i + 1) % 3]);
        all.push_back(&c);
    }
    for (int i = 2; i < 60; i += 17) objects[static_cast<std::size_t>(i)]->set_parent(objects[static_cast<std::size_t>(i + 1)]);

    struct Change {
        const char* name;
        std::function<void(std::size_t)> apply;  // on object i (or the trigger i)
    };
    std::vector<Change> changes = {
        {"local position", [&](std::size_t i) { Stage::move(*objects[i], {uni(-150, 150), uni(-150, 150)}); }},
        {"scene position", [&](std::size_t i) { objects[i]->set_scene_position({uni(-250, 250), uni(-250, 250), 0}); }},
        {"turn", [&](std::size_t i) { objects[i]->set_local_rotation(uni(-180, 180)); }},
        {"parent moves", [&](std::size_t i) { Stage::move(*parents[i % parents.size()], {uni(-200, 200), uni(-200, 200)}); }},
        {"parent turns", [&](std::size_t i) { parents[i % parents.size()]->set_local_rotation(uni(-180, 180)); }},
        {"another parent", [&](std::size_t i) { objects[i]->set_parent(i % 2 ? parents[pick(parents.size())] : nullptr); }},
        {"radius or size", [&](std::size_t i) {
             Trigger* t = all[i % all.size()];
             if (auto* c = dynamic_cast<CircleTrigger*>(t)) c->set_radius(uni(0, 50));
             if (auto* b = dynamic_cast<BoxTrigger*>(t)) b->set_half_size({uni(0, 50), uni(0, 50)});
         }},
        {"offset", [&](std::size_t i) { all[i % all.size()]->set_offset({uni(-30, 30), uni(-30, 30)}); }},
        {"layer", [&](std::size_t i) { all[i % all.size()]->set_layer(layers[pick(3)]); }},
        {"leaves and comes back", [&](std::size_t i) {
             objects[i]->set_active(false);
             Stage::move(*objects[i], {uni(-150, 150), uni(-150, 150)});
             objects[i]->set_active(true);
         }},
        {"leaves", [&](std::size_t i) { objects[i]->set_active(!objects[i]->active_self()); }},
        {"a second trigger", [&](std::size_t i) {
             auto& c = objects[i]->add_component<CircleTrigger>();
             c.set_radius(uni(5, 30));
             c.set_layer(layers[pick(3)]);
             all.push_back(&c);
         }},
    };
    // Every object hears the stays only once it has a probe; probes come one object a round.
    std::vector<bool> heard(objects.size(), false);
    for (int round = 0; round < 80; ++round) {
        for (int k = 0; k < 6; ++k) {
            const Change& c = changes[pick(changes.size())];
            c.apply(pick(objects.size()));
        }
        const std::size_t ear = pick(objects.size());
        if (!heard[ear]) {
            st.probe(*objects[ear], objects[ear]->name());
            heard[ear] = true;
        }
        std::set<std::pair<const Trigger*, const Trigger*>> want;
        std::set<std::pair<std::string, std::string>> want_heard;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const Trigger *a = all[i], *b = all[j];
                if (touch_by_hand(w, *a, *b)) {
                    want.insert(std::minmax(a, b));
                    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}})
                        if (heard[static_cast<std::size_t>(std::find(objects.begin(), objects.end(), &x->object()) - objects.begin())])
                            want_heard.insert({x->object().name(), y->object().name()});
                }
            }
        const Log lines = st.step();
        ASSERT_EQ(w.pair_count(), want.size()) << "seed " << seed << " round " << round;
        // Each pair heard by a side gives that side one line (enter or stay) naming the other object.
        std::set<std::pair<std::string, std::string>> got;
        for (const auto& l : lines) {
            auto dot = l.find('.'), colon = l.find(':');
            if (l.substr(dot + 1, colon - dot - 1) != "exit") got.insert({l.substr(0, dot), l.substr(colon + 1)});
        }
        ASSERT_EQ(got, want_heard) << "seed " << seed << " round " << round;
    }
}

TEST(TriggerGrid, TheWorldsCopyOfAShapeFollowsEveryChange) {
    for (unsigned seed : {11u, 23u, 37u, 51u}) copy_follows_every_change(seed);
}

// A plain move writes the centre into the world's copy unchecked; the step still skips a shape
// whose place is not finite, as when it was read, and takes it back once it is.
TEST(TriggerGrid, AMoveToAPlaceThatIsNotFiniteMeetsNothingUntilMovedBack) {
    const float inf = HUGE_VALF;
    struct Case {
        const char* name;
        Vec2 bad;
        float radius;  // of the moving shape: with 1e38 the bounds pass the largest float
        bool finite = false;  // the place is fine after all: the shape meets the one waiting there
    };
    const std::vector<Case> places = {
        {"not a number", {std::nanf(""), 0}, 10},
        {"infinite", {0, inf}, 10},
        {"minus infinite", {-inf, 0}, 10},
        {"bounds past the largest float", {3e38f, 0}, 1e38f},
        {"bounds close to the largest float", {3e38f, 0}, 1e37f, true},
        {"a centre at the largest float", {0, std::numeric_limits<float>::max()}, 10, true},
    };
    for (const auto& c : places)
        for (bool move_shot : {false, true})
            for (int crowd : {0, 40})
                for (bool by_scene : {false, true}) {
                    if (crowd && !move_shot && c.radius > 1000) continue;  // so wide a monster meets the crowd
                    SCOPED_TRACE(std::string(c.name) + (move_shot ? ", the shot moves" : ", the monster moves") + ", " +
                                 std::to_string(crowd) + " more shots" + (by_scene ? ", by scene position" : ""));
                    Stage st;
                    SceneObject& holder = st.object("Holder", {5, 5});
                    SceneObject& m = st.circle("M", {0, 0}, move_shot ? 30 : c.radius, Layer::Monster, &holder);
                    SceneObject& s = st.circle("S", {10, 0}, move_shot ? c.radius : 10, Layer::Shot, &holder);
                    // Waiting at the bad place: it would pair with a shape there that took part.
                    st.circle("W", c.bad, 10, move_shot ? Layer::Monster : Layer::Shot);
                    // A crowd of shots far off, so that the shots' layer has a grid of many cells.
                    for (int i = 0; i < crowd; ++i) st.circle("C" + std::to_string(i), {3000.0f + 40.0f * float(i), 3000}, 10, Layer::Shot);
                    SceneObject& mover = move_shot ? s : m;
                    const Vec2 home = mover.scene_position().xy();
                    auto go = [&](Vec2 to) {
                        if (by_scene)
                            mover.set_scene_position({to.x, to.y, 0});
                        else
                            Stage::move(mover, to - Vec2{5, 5});
                    };
                    const Log entered{"M.enter:S", "S.enter:M"}, stayed{"M.stay:S", "S.stay:M"}, left{"M.exit:S", "S.exit:M"};
                    const std::string me = move_shot ? "S" : "M";
                    auto with_waiting = [&](const std::string& kind) { return Log{me + "." + kind + ":W", "W." + kind + ":" + me}; };
                    auto joined = [](Log a, const Log& b) { return a.insert(a.end(), b.begin(), b.end()), a; };
                    EXPECT_EQ(st.step(), entered);
                    go(c.bad);
                    EXPECT_EQ(st.step(), c.finite ? joined(left, with_waiting("enter")) : left);
                    EXPECT_EQ(st.step(), c.finite ? with_waiting("stay") : Log{});
                    EXPECT_EQ(st.scene.physics().pair_count(), c.finite ? 1u : 0u);
                    go(home);
                    EXPECT_EQ(st.step(), c.finite ? joined(with_waiting("exit"), entered) : entered);
                    // There and back between two steps: the pair goes on.
                    go(c.bad);
                    go(home);
                    EXPECT_EQ(st.step(), stayed);
                    EXPECT_EQ(st.scene.physics().pair_count(), 1u);
                }
}


}  // namespace

// Departures count, per layer, every way a trigger leaves the world, and only those.
TEST(TriggerDepartures, CountEveryLeaveUnderItsLayer) {
    Stage st;
    PhysicsWorld& w = st.scene.physics();
    SceneObject& m = st.circle("M", {0, 0}, 30, Layer::Monster);
    SceneObject& s = st.circle("S", {0, 0}, 10, Layer::Shot);
    st.step();
    EXPECT_EQ(w.departures(Layer::Monster), 0u) << "joining is no departure";
    st.step();
    EXPECT_EQ(w.departures(Layer::Monster), 0u) << "nor is a step";
    m.set_active(false);
    EXPECT_EQ(w.departures(Layer::Monster), 1u);
    m.set_active(false);
    EXPECT_EQ(w.departures(Layer::Monster), 1u) << "leaving twice is leaving once";
    m.set_active(true);
    st.step();
    EXPECT_EQ(w.departures(Layer::Monster), 1u);
    m.destroy();
    st.scene.flush_destroyed();
    EXPECT_EQ(w.departures(Layer::Monster), 2u) << "destroyed while in the world";
    EXPECT_EQ(w.departures(Layer::Shot), 0u) << "other layers keep their own count";
    s.set_active(false);
    EXPECT_EQ(w.departures(Layer::Shot), 1u);
    EXPECT_EQ(w.departures(Layer::Monster | Layer::Shot), 3u) << "several layers add up";
    EXPECT_EQ(w.departures(0), 0u) << "no layer";
}

// A scene torn down with many live contacts: every trigger forgotten, no callback, and a fresh
// scene afterwards pairs as before (nothing of the old one is read again).
TEST(TriggerTeardown, ManyContactsGoQuietlyAndTheNextSceneStartsClean) {
    Log outside;
    for (int round = 0; round < 2; ++round) {
        Stage st;
        for (int i = 0; i < 40; ++i) st.circle("M" + std::to_string(i), {static_cast<float>(i), 0}, 30, Layer::Monster);
        for (int i = 0; i < 20; ++i) st.circle("R" + std::to_string(i), {static_cast<float>(2 * i), 5}, 100, Layer::TowerRange);
        st.step();
        st.step();
        EXPECT_EQ(st.scene.physics().pair_count(), 800u);
        for (SceneObject* o : st.scene.roots()) o->get_component<Probe>()->log = &outside;
    }
    EXPECT_EQ(contacts_only(outside), Log{});
}
