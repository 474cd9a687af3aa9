#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/bit_copy.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "platform/scene.hpp"
#include "platform/slider.hpp"
#include "probe.hpp"

using namespace nr;
using nr::test::Probe;

namespace {

struct SceneTest : ::testing::Test {
    MemorySettings settings;
    Scene scene{settings};
    Runner runner{scene};
    std::vector<std::string> log;

    Probe& probe(SceneObject& o, std::string tag) {
        auto& p = o.add_component<Probe>();
        p.log = &log;
        p.tag = std::move(tag);
        return p;
    }
};

// Several matches come in the order of the tree walk (roots in order, parents before children,
// children by index), whatever order the objects were made in, moved, or took freed slots in.
TEST_F(SceneTest, SuffixSearchListsMatchesInTreeOrder) {
    SceneObject& b = scene.create("B");
    SceneObject& bx = scene.create("X", &b);
    SceneObject& a = scene.create("A");
    SceneObject& ax = scene.create("X", &a);
    SceneObject& axx = scene.create("X", &ax);
    SceneObject& gone = scene.create("gone", &b);
    scene.create("X", &gone);
    gone.destroy();
    runner.frame(0.016f);
    // These take the freed slots, low in the table, though they come late in the tree.
    SceneObject& late = scene.create("late", &a);
    SceneObject& late_x = scene.create("X", &late);
    SceneObject& root_x = scene.create("X");
    bx.set_parent(&a);  // now A's last child
    ax.set_parent(&b);  // now B's only child
    std::vector<SceneObject*> walked;
    scene.walk([&](const SceneObject& o) {
        if (o.name() == "X") walked.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    ASSERT_EQ(walked, (std::vector<SceneObject*>{&ax, &axx, &late_x, &bx, &root_x}));
    EXPECT_EQ(scene.find_all_by_suffix("X"), walked);
    EXPECT_EQ(scene.find_all_by_suffix("X/X"), (std::vector<SceneObject*>{&axx}));
    EXPECT_EQ(scene.find_all_by_suffix("A/X"), (std::vector<SceneObject*>{&bx}));
    EXPECT_EQ(scene.find_all_by_suffix("A/#1"), (std::vector<SceneObject*>{&bx}));
    EXPECT_EQ(scene.find_all_by_suffix("#0/X"), (std::vector<SceneObject*>{&ax, &axx, &late_x}));
    EXPECT_EQ(scene.find_all_by_suffix("/A/X"), (std::vector<SceneObject*>{})) << "a leading slash asks for an unnamed parent";
    EXPECT_EQ(scene.find_all_by_suffix("A/X/"), (std::vector<SceneObject*>{&bx})) << "a trailing slash is dropped";
    EXPECT_EQ(scene.find_all_by_suffix(""), (std::vector<SceneObject*>{}));
}

TEST_F(SceneTest, RefIsNullOnlyAfterTheFrameThatDestroyedIt) {
    SceneObject& parent = scene.create("parent");
    SceneObject& child = scene.create("child", &parent);
    ObjectRef pr = parent.ref(), cr = child.ref();
    parent.destroy();
    EXPECT_TRUE(pr) << "removal waits for the end of the frame";
    runner.frame(0.016f);
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr) << "children go with their parent";
    // A new object may reuse the slot; the old ref must still be null.
    SceneObject& fresh = scene.create("fresh");
    EXPECT_FALSE(pr);
    EXPECT_EQ(fresh.ref().get(), &fresh);
    // Refs of no scene find nothing, even with the id of a live object.
    for (const ObjectRef& none : {ObjectRef(), ObjectRef(static_cast<const SceneObject*>(nullptr)), ObjectRef(nullptr, fresh.id())}) {
        EXPECT_EQ(none.get(), nullptr);
        EXPECT_FALSE(none);
    }
}

TEST_F(SceneTest, SetParentKeepsLocalValues) {
    SceneObject& a = scene.create("a");
    a.set_local_position({100, 50, 0});
    a.set_local_rotation(90);
    SceneObject& b = scene.create("b");
    b.set_local_position({10, 0, 0});
    b.set_parent(&a);
    EXPECT_EQ(b.local_position(), (Vec3{10, 0, 0}));
    Vec3 p = b.scene_position();
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 60, 1e-4) << "the parent's rotation turns the local offset";
    b.set_parent(nullptr);
    EXPECT_EQ(b.local_position(), (Vec3{10, 0, 0}));
    EXPECT_EQ(b.sibling_index(), 1);
}

TEST_F(SceneTest, SetParentRefusesCycles) {
    SceneObject& a = scene.create("a");
    SceneObject& b = scene.create("b", &a);
    a.set_parent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST_F(SceneTest, InactiveParentSilencesChildren) {
    SceneObject& parent = scene.create("parent");
    SceneObject& child = scene.create("child", &parent);
    probe(child, "c");
    parent.set_active(false);
    runner.frame(0.016f);
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_TRUE(child.active_self());
    EXPECT_TRUE(log.empty()) << "no awake, start or update under an inactive parent";
    parent.set_active(true);
    runner.frame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"c.awake", "c.enable", "c.start", "c.update"}));
}

TEST_F(SceneTest, LifecycleOrderAcrossObjects) {
    SceneObject& a = scene.create("a");
    SceneObject& b = scene.create("b");
    probe(a, "a");
    probe(b, "b");
    runner.frame(0.016f);
    runner.frame(0.016f);
    std::vector<std::string> want = {"a.awake", "a.enable", "b.awake", "b.enable", "a.start",
                                     "b.start", "a.update", "b.update", "a.update", "b.update"};
    EXPECT_EQ(log, want);
}

TEST_F(SceneTest, RenewedObjectsTakeTheirFramesLastAndStartNowRunsStartOnce) {
    SceneObject& a = scene.create("a");
    SceneObject& b = scene.create("b");
    SceneObject& c = scene.create("c");
    SceneObject& a_child = scene.create("a1", &a);
    for (SceneObject* o : {&a, &a_child, &b, &c}) probe(*o, o->name());
    SceneObject& asleep = scene.create("z");
    Probe& z = probe(asleep, "z");
    asleep.set_active(false);
    runner.frame(0.016f);
    // a and its child after c, in that order; b inactive meanwhile keeps its place when it returns.
    b.set_active(false);
    scene.renew_creation_order(a);
    b.set_active(true);
    log.clear();
    runner.frame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"b.update", "c.update", "a.update", "a1.update"}));
    EXPECT_LT(c.components().front()->creation_index(), a.components().front()->creation_index());

    // start() of an inactive object's component, once; then it updates in the frame it comes back.
    log.clear();
    scene.start_now(z);
    scene.start_now(z);
    EXPECT_EQ(log, (std::vector<std::string>{"z.start"}));
    EXPECT_TRUE(z.started());
}

// Once everything has started the start walk is passed over; what joins later still starts
// once, before its first frame, and what comes back after a pause does not start again.
TEST_F(SceneTest, LateComersStartOnceAfterQuietFrames) {
    SceneObject& a = scene.create("a");
    probe(a, "a");
    for (int i = 0; i < 3; ++i) runner.frame(0.016f);
    log.clear();
    probe(a, "late");
    SceneObject& b = scene.create("b");
    probe(b, "b");
    runner.frame(0.016f);
    // (Their awake came as they were added, before the probes had a log.)
    EXPECT_EQ(log, (std::vector<std::string>{"late.start", "b.start", "a.update", "late.update", "b.update"}));
    log.clear();
    a.set_active(false);
    runner.frame(0.016f);
    a.set_active(true);
    runner.frame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.disable", "late.disable", "b.update", "a.enable", "late.enable",
                                             "a.update", "late.update", "b.update"}));
}

TEST_F(SceneTest, DestroyCallsDisableAndDestroyOnce) {
    SceneObject& a = scene.create("a");
    probe(a, "a");
    runner.frame(0.016f);
    log.clear();
    a.destroy();
    a.destroy();
    runner.frame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "a.disable", "a.destroy"}));
}

struct Counter : ComponentOf<Counter> {
    std::vector<std::string>* log = nullptr;
    void fire(const std::string& what) { log->push_back(what); }
};

TEST_F(SceneTest, DelayedCallsFireInOrderAndDieWithTheirComponent) {
    SceneObject& a = scene.create("a");
    SceneObject& b = scene.create("b");
    auto& ca = a.add_component<Counter>();
    auto& cb = b.add_component<Counter>();
    ca.log = cb.log = &log;
    runner.frame(0.0f);
    ca.invoke("late", 0.5f, [&] { ca.fire("a-late"); });
    ca.invoke("early", 0.1f, [&] { ca.fire("a-early"); });
    cb.invoke("never", 0.2f, [&] { cb.fire("b"); });
    ca.invoke("same", 0.1f, [&] { ca.fire("a-early-2"); });
    b.destroy();
    for (int i = 0; i < 40; ++i) runner.frame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a-early", "a-early-2", "a-late"}));
}

TEST_F(SceneTest, DelayedCallWaitsItsTime) {
    SceneObject& a = scene.create("a");
    auto& c = a.add_component<Counter>();
    c.log = &log;
    runner.frame(0.0f);
    c.invoke("x", 1.5f, [&] { c.fire("x"); });
    for (int i = 0; i < 89; ++i) runner.frame(1.0f / 60);
    EXPECT_TRUE(log.empty());
    runner.frame(1.0f / 60);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SceneTest, InstantiateCopiesTreeAndComponents) {
    SceneObject& tmpl = scene.create("tower");
    tmpl.set_active(false);
    tmpl.set_local_rotation(30);
    tmpl.set_size({110, 110});
    SceneObject& part = scene.create("part", &tmpl);
    part.set_local_position({5, 6, 0});
    probe(tmpl, "t");
    auto& btn = tmpl.add_component<Button>();
    int pressed_on_copy = 0;
    btn.on_click([&](SceneObject& self) {
        if (&self != &tmpl) ++pressed_on_copy;
    });
    runner.frame(0.016f);
    EXPECT_TRUE(log.empty()) << "an inactive template never runs";

    SceneObject& copy = scene.instantiate(tmpl, {40, 50, 0});
    EXPECT_TRUE(copy.active_self());
    EXPECT_EQ(copy.name(), "tower");
    EXPECT_EQ(copy.local_position(), (Vec3{40, 50, 0}));
    EXPECT_EQ(copy.local_rotation(), 0.0f) << "copies come with no rotation";
    EXPECT_EQ(copy.size(), (Vec2{110, 110}));
    ASSERT_EQ(copy.child_count(), 1);
    EXPECT_EQ(copy.child(0)->local_position(), (Vec3{5, 6, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"t.awake", "t.enable"})) << "awake at once, during play";
    EXPECT_TRUE(scene.press(copy));
    EXPECT_EQ(pressed_on_copy, 1) << "a template binding acts on the copy";
    EXPECT_EQ(scene.selected_control(), copy.ref());
}

TEST_F(SceneTest, AwakeWaitsForTheSceneToBeBuilt) {
    SceneObject& a = scene.create("a");
    probe(a, "a");
    scene.create("later", &a);
    EXPECT_TRUE(log.empty());
    scene.begin_play();
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.enable"}));
}

TEST_F(SceneTest, FindByPathAndSuffix) {
    SceneObject& canvas = scene.create("Canvas");
    SceneObject& menu = scene.create("Menu", &canvas);
    SceneObject& load = scene.create("Load_Btn", &menu);
    SceneObject& places = scene.create("Easy0_Tower", &canvas);
    scene.create("R", &places);
    SceneObject& third = scene.create("N", &places);
    SceneObject& tower = scene.create("Wood Tower", &third);
    EXPECT_EQ(scene.find("Canvas/Menu/Load_Btn"), &load);
    EXPECT_EQ(canvas.find("Menu/Load_Btn"), &load);
    EXPECT_EQ(canvas.find("Easy0_Tower/#1/Wood Tower"), &tower);
    EXPECT_EQ(canvas.find("Menu/Nothing"), nullptr);
    EXPECT_EQ(scene.find_all_by_suffix("Load_Btn"), (std::vector<SceneObject*>{&load}));
    EXPECT_EQ(scene.find_all_by_suffix("Easy0_Tower/#1/Wood Tower"), (std::vector<SceneObject*>{&tower}));
    EXPECT_EQ(scene.find_all_by_suffix("Easy0_Tower/#0").size(), 1u);
    EXPECT_EQ(scene.find_all_by_suffix("u/Load_Btn").size(), 0u) << "whole names only";
    EXPECT_EQ(tower.full_path(), "Canvas/Easy0_Tower/N/Wood Tower");
}

TEST_F(SceneTest, TopmostButtonWinsAndBlockersStopPresses) {
    std::vector<std::string> pressed;
    auto button = [&](const char* name, Vec3 pos, SceneObject* parent) -> SceneObject& {
        SceneObject& o = scene.create(name, parent);
        o.set_local_position(pos);
        o.set_size({200, 100});
        o.add_component<Button>().on_click([&pressed, name] { pressed.push_back(name); });
        return o;
    };
    SceneObject& back = button("back", {0, 0, 0}, nullptr);
    SceneObject& front = button("front", {50, 0, 0}, nullptr);
    EXPECT_TRUE(scene.press_at({60, 0}));
    EXPECT_TRUE(scene.press_at({-90, 0}));
    EXPECT_EQ(pressed, (std::vector<std::string>{"front", "back"}));

    front.get_component<Button>()->interactable = false;
    EXPECT_FALSE(scene.press_at({60, 0})) << "a disabled button on top still takes the press";
    front.set_active(false);
    EXPECT_TRUE(scene.press_at({60, 0})) << "an inactive one does not";

    SceneObject& panel = scene.create("panel");
    panel.set_size({1000, 1000});
    panel.add_component<Image>().pointer_target = true;
    EXPECT_FALSE(scene.press_at({0, 0})) << "a dialog backdrop keeps presses from the map";
    EXPECT_EQ(pressed.size(), 3u);
    (void)back;
}

TEST_F(SceneTest, PressNeedsActiveInteractableButton) {
    SceneObject& o = scene.create("o");
    EXPECT_FALSE(scene.press(o)) << "no button";
    auto& b = o.add_component<Button>();
    int n = 0;
    b.on_click([&] { ++n; });
    b.interactable = false;
    EXPECT_FALSE(scene.press(o));
    b.interactable = true;
    o.set_active(false);
    EXPECT_FALSE(scene.press(o));
    o.set_active(true);
    EXPECT_TRUE(scene.press(o));
    EXPECT_EQ(n, 1);
}

TEST(Slider, KeepsValueBetweenZeroAndMaximum) {
    struct Case {
        float max, value, want;
    } cases[] = {{100, 50, 50}, {100, 150, 100}, {100, -5, 0}, {0, 3, 0}, {100, NAN, 0}};
    for (auto c : cases) {
        Slider s;
        s.set_max_value(c.max);
        s.set_value(c.value);
        EXPECT_EQ(s.value(), c.want) << c.max << " " << c.value;
    }
    Slider s;
    s.set_max_value(400);
    s.set_value(400);
    s.set_max_value(100);
    EXPECT_EQ(s.value(), 100) << "lowering the maximum lowers the value";
}

TEST(RandomRanges, BoundsAndDeterminism) {
    Random r(7);
    EXPECT_EQ(r.range(5, 5), 5) << "lo when equal";
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
    bool saw_lo = false, saw_hi = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        float f = r.range(1.0f, 1.0f + 1.0f / (1 << 3));
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 1.125f);
        saw_lo |= f < 1.0f + 1e-4f;
        saw_hi |= f > 1.125f - 1e-4f;
    }
    EXPECT_TRUE(saw_lo);
    EXPECT_TRUE(saw_hi) << "the draw spreads up to the upper bound";
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
}

TEST(ResourcesTest, EqualPathsGiveTheSamePicture) {
    Resources res;
    Picture a = res.load_picture("Image/Monster/Lv3");
    Picture b = res.load_picture("Image/Monster/Lv3");
    Picture c = res.load_picture("Image/Monster/Lv4");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_TRUE(a);
    EXPECT_FALSE(Picture{});
    EXPECT_EQ(res.path_of(c), "Image/Monster/Lv4");
}

TEST_F(SceneTest, RunnerStepsPhysicsEveryFiftiethOfASecond) {
    int total = 0;
    for (int i = 0; i < 60; ++i) {
        runner.frame(1.0f / 60);
        total += runner.steps_last_frame();
    }
    EXPECT_EQ(total, 50);
}

}  // namespace

namespace {

/// Turns other objects on or off from its own update.
struct Switcher : ComponentOf<Switcher> {
    SceneObject* wake = nullptr;
    SceneObject* sleep = nullptr;
    void update(float) override {
        if (wake) wake->set_active(true);
        if (sleep) sleep->set_active(false);
    }
};

TEST_F(SceneTest, ObjectsSwitchedDuringTheWalkAreMetWhereTheWalkHasNotBeen) {
    SceneObject& early = scene.create("early");
    SceneObject& sw = scene.create("switch");
    SceneObject& later_on = scene.create("later_on");
    SceneObject& later_off = scene.create("later_off");
    probe(early, "early");
    auto& s = sw.add_component<Switcher>();
    probe(later_on, "on");
    probe(later_off, "off");
    // Its parent's switch silences it too: the walk must not reach it.
    probe(scene.create("off_child", &later_off), "off_child");
    later_on.set_active(false);
    runner.frame(0.0f);
    log.clear();
    s.wake = &later_on;
    s.sleep = &later_off;
    early.set_active(false);
    runner.frame(0.016f);
    // "on" wakes during the walk: awake at once, its start and first frame in the next frame;
    // "off" sleeps before its turn and gets no frame, nor does the child under it.
    std::vector<std::string> want = {"early.disable", "on.awake", "on.enable", "off.disable", "off_child.disable"};
    EXPECT_EQ(log, want);
    log.clear();
    s.wake = s.sleep = nullptr;
    runner.frame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"on.start", "on.update"}));
}

}  // namespace

// The scene position and rotation of a deep chain with turns at every level, against the sums
// taken parent first (the definition), to the last bit; past the walk's own depth too.
TEST_F(SceneTest, ScenePlaceOfADeepTurnedChainIsTheParentFirstSum) {
    std::vector<SceneObject*> chain;
    for (int i = 0; i < 45; ++i) {
        SceneObject& o = scene.create("n" + std::to_string(i), chain.empty() ? nullptr : chain.back());
        o.set_local_position({3.0f + 0.7f * static_cast<float>(i), -1.25f * static_cast<float>(i % 5), 0.5f});
        o.set_local_rotation(i % 4 == 0 ? 0.0f : 17.5f * static_cast<float>(i % 7) - 30.0f);
        chain.push_back(&o);
    }
    Vec3 p = chain[0]->local_position();
    float r = chain[0]->local_rotation();
    for (std::size_t i = 1; i < chain.size(); ++i) {
        Vec3 l = chain[i]->local_position();
        if (r != 0.0f) {
            float rad = r * std::numbers::pi_v<float> / 180.0f;
            float c = std::cos(rad), s = std::sin(rad);
            l = {l.x * c - l.y * s, l.x * s + l.y * c, l.z};
        }
        p = p + l;
        r = r + chain[i]->local_rotation();
        Vec3 got = chain[i]->scene_position();
        ASSERT_EQ(got.x, p.x) << "depth " << i;
        ASSERT_EQ(got.y, p.y) << "depth " << i;
        ASSERT_EQ(got.z, p.z) << "depth " << i;
        ASSERT_EQ(chain[i]->scene_rotation(), r) << "depth " << i;
    }
}

// An object placed by scene position reads back, to the last bit, what its local position gives
// through the parents (a twin at the same local position, read the lazy way), whether the parents
// were up to date when it was placed or not, and it still follows when they move afterwards.
TEST_F(SceneTest, PlacingByScenePositionReadsBackTheParentFirstSum) {
    struct Case {
        float turn;         // the parent's rotation
        bool parent_moved;  // the parent moves just before the placing (its place not yet read)
        bool with_child;    // the placed object has a child of its own
        float top_turn;     // the rotation above the parent (with a turn of 0 the parent is not turned)
    };
    const Case cases[] = {{0.0f, false, false, 11.0f},   {0.0f, true, false, 11.0f},  {33.3f, false, false, 11.0f},
                          {33.3f, true, false, 11.0f},   {-170.0f, true, false, 11.0f}, {90.0f, false, true, 11.0f},
                          {-47.25f, true, true, 11.0f},  {0.0f, false, false, 0.0f},  {0.0f, true, true, 0.0f},
                          {-0.0f, false, true, 0.0f},    {33.3f, true, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("turn " + std::to_string(c.turn) + (c.parent_moved ? ", parent moved" : "") +
                     (c.with_child ? ", with a child" : "") + ", above " + std::to_string(c.top_turn));
        SceneObject& top = scene.create("top");
        top.set_local_position({101.7f, -33.1f, 0.0f});
        top.set_local_rotation(c.top_turn);
        SceneObject& parent = scene.create("parent", &top);
        parent.set_local_position({13.37f, 7.9f, 0.25f});
        parent.set_local_rotation(c.turn);
        SceneObject& placed = scene.create("placed", &parent);
        SceneObject& twin = scene.create("twin", &parent);
        SceneObject* below = c.with_child ? &scene.create("below", &placed) : nullptr;
        if (below) below->set_local_position({-4.5f, 2.25f, 0.0f});
        (void)placed.scene_position();  // read: up to date, so the placing must mark what is below
        if (below) (void)below->scene_position();
        if (c.parent_moved) top.set_local_position({-58.3f, 240.9f, 1.0f});
        const auto same = [](Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
        const auto check = [&](const char* when) {
            twin.set_local_position(placed.local_position());
            EXPECT_TRUE(same(placed.scene_position(), twin.scene_position())) << when;
            EXPECT_EQ(placed.scene_rotation(), twin.scene_rotation()) << when;
            if (below) {
                SceneObject& twin_below = scene.create("twin below", &twin);
                twin_below.set_local_position(below->local_position());
                EXPECT_TRUE(same(below->scene_position(), twin_below.scene_position())) << when;
            }
        };
        placed.set_scene_position({377.123f, 1201.77f, 0.0f});
        check("after the placing");
        // Near the origin, far from the parent: the parent's place plus the difference is not
        // the asked point itself.
        placed.set_scene_position({0.1f, -0.3f, 0.0f});
        check("after a placing near the origin");
        top.set_local_rotation(-21.5f);
        parent.set_local_position({-9.0f, 3.3f, 0.5f});
        check("after the parents moved");
        // The placing itself lands close to the asked point (within rounding of the turns).
        placed.set_scene_position({5.0f, -6.0f, 0.0f});
        EXPECT_NEAR(placed.scene_position().x, 5.0f, 1e-3f);
        EXPECT_NEAR(placed.scene_position().y, -6.0f, 1e-3f);
    }
}

// An object moved by its local position reads back, to the last bit, the sums taken parent first
// (by hand, and those of a twin with a child of its own at the same local position), whatever the
// parent's turn, whether the parent or the object were up to date, and whether the object has a
// child (which must follow it); and it follows the parents later.
TEST_F(SceneTest, MovingAnObjectReadsBackTheParentFirstSum) {
    struct Case {
        float turn;         // the parent's rotation
        bool parent_moved;  // the parent moves just before (its place not yet read)
        bool leaf_read;     // the object (and its child) were read, so up to date, before it moves
        bool root;          // the object is a root object itself
        bool with_child;    // the object has a child of its own
    };
    const Case cases[] = {{0.0f, false, true, false, false},   {0.0f, false, false, false, false},
                          {-0.0f, false, true, false, false},  {0.0f, true, true, false, false},
                          {33.3f, false, true, false, false},  {-170.0f, true, false, false, false},
                          {0.0f, false, true, true, false},    {0.0f, false, false, true, false},
                          {0.0f, false, true, false, true},    {0.0f, false, false, false, true},
                          {0.0f, true, true, false, true},     {-0.0f, false, true, false, true},
                          {33.3f, false, true, false, true},   {0.0f, false, true, true, true}};
    const auto same = [](Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    // The definition: the parent's place plus the local position turned by the parent's rotation.
    const auto parent_first = [](const SceneObject& o) {
        if (!o.parent()) return o.local_position();
        Vec3 l = o.local_position();
        if (const float r = o.parent()->scene_rotation(); r != 0.0f) {
            const float rad = r * std::numbers::pi_v<float> / 180.0f;
            const float c = std::cos(rad), s = std::sin(rad);
            l = {l.x * c - l.y * s, l.x * s + l.y * c, l.z};
        }
        return o.parent()->scene_position() + l;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("turn " + std::to_string(c.turn) + (c.parent_moved ? ", parent moved" : "") +
                     (c.leaf_read ? ", leaf read" : "") + (c.root ? ", root" : "") + (c.with_child ? ", with a child" : ""));
        SceneObject& top = scene.create("top");
        top.set_local_position({101.7f, -33.1f, 0.0f});
        SceneObject& parent = scene.create("parent", &top);
        parent.set_local_position({13.37f, 7.9f, 0.25f});
        parent.set_local_rotation(c.turn);
        SceneObject* up = c.root ? nullptr : &parent;
        SceneObject& leaf = scene.create("leaf", up);
        leaf.set_local_rotation(12.5f);
        SceneObject& twin = scene.create("twin", up);
        twin.set_local_rotation(12.5f);
        SceneObject& below = scene.create("below", &twin);
        below.set_local_position({-4.5f, 2.25f, 0.0f});
        SceneObject* own = c.with_child ? &scene.create("own", &leaf) : nullptr;
        if (own) own->set_local_position(below.local_position());
        (void)parent.scene_position();
        if (c.leaf_read) {
            (void)leaf.scene_position(), (void)below.scene_position();
            if (own) (void)own->scene_position();
        }
        if (c.parent_moved) top.set_local_position({-58.3f, 240.9f, 1.0f});
        const auto check = [&](const char* when) {
            EXPECT_TRUE(same(leaf.scene_position(), twin.scene_position())) << when;
            EXPECT_TRUE(same(leaf.scene_position(), parent_first(leaf))) << when;
            EXPECT_EQ(leaf.scene_rotation(), twin.scene_rotation()) << when;
            // The twin's child follows it (a new object is read the lazy way).
            SceneObject& fresh = scene.create("fresh", &twin);
            fresh.set_local_position(below.local_position());
            EXPECT_TRUE(same(below.scene_position(), fresh.scene_position())) << when;
            if (own) {
                EXPECT_TRUE(same(own->scene_position(), below.scene_position())) << when;
                EXPECT_EQ(own->scene_rotation(), below.scene_rotation()) << when;
            }
        };
        for (Vec3 to : {Vec3{377.123f, -1201.77f, 0.5f}, Vec3{-0.1f, 0.3f, 0.0f}}) {
            leaf.set_local_position(to);
            twin.set_local_position(to);
            check("after the move");
        }
        top.set_local_rotation(-21.5f);
        parent.set_local_position({-9.0f, 3.3f, 0.5f});
        check("after the parents moved");
        leaf.set_local_position({4.0f, 5.0f, 0.0f});
        twin.set_local_position({4.0f, 5.0f, 0.0f});
        check("moved again under turned parents");
    }
}

// An object moved again and again (a monster with its name and health bar): whatever brought one
// of its children up to date between two moves, or made a new one, every child follows the next
// moves, at every depth. The object is a root or under an up-to-date parent that is not turned.
TEST_F(SceneTest, ChildrenFollowAMovedObjectHoweverTheyWereBroughtUpToDateBetweenMoves) {
    enum class Way { Nothing, ReadChild, ReadGrandchild, PlaceChildInScene, MoveChild, TurnChild, NewChild, NewChildRead };
    const Way ways[] = {Way::Nothing,           Way::ReadChild, Way::ReadGrandchild, Way::PlaceChildInScene,
                        Way::MoveChild,         Way::TurnChild, Way::NewChild,       Way::NewChildRead};
    const auto same = [](Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    for (const bool root : {true, false}) {
        for (const Way way : ways) {
            SCOPED_TRACE(std::string(root ? "root" : "under a holder") + ", way " + std::to_string(static_cast<int>(way)));
            SceneObject& holder = scene.create("holder");
            holder.set_local_position({-20.5f, 300.25f, 0.0f});
            SceneObject& mover = scene.create("mover", root ? nullptr : &holder);
            SceneObject& name = scene.create("name", &mover);
            name.set_local_position({0.0f, -62.0f, 0.0f});
            SceneObject& bar = scene.create("bar", &mover);
            bar.set_local_position({0.0f, 58.0f, 0.0f});
            SceneObject& fill = scene.create("fill", &bar);
            fill.set_local_position({-44.75f, 0.5f, 0.0f});
            std::vector<SceneObject*> below{&name, &bar, &fill};
            for (SceneObject* o : below) (void)o->scene_position();
            // Every object below, against its parent's place plus its local position (none is turned).
            const auto check = [&](const char* when) {
                for (const SceneObject* o : below) {
                    const Vec3 want = o->parent()->scene_position() + o->local_position();
                    EXPECT_TRUE(same(o->scene_position(), want)) << when << ": " << o->name();
                }
            };
            Vec3 at{13.37f, -7.9f, 0.0f};
            for (int move = 0; move < 3; ++move) {
                at = at + Vec3{31.7f, 11.1f, 0.0f};
                mover.set_local_position(at);
                switch (way) {
                    case Way::Nothing: break;
                    case Way::ReadChild: (void)bar.scene_position(); break;
                    case Way::ReadGrandchild: (void)fill.scene_position(); break;
                    case Way::PlaceChildInScene: bar.set_scene_position(mover.scene_position() + Vec3{1.5f, 60.0f, 0.0f}); break;
                    case Way::MoveChild: name.set_local_position(name.local_position() + Vec3{0.25f, -1.0f, 0.0f}); break;
                    case Way::TurnChild:
                        bar.set_local_rotation(0.0f);
                        (void)bar.scene_rotation();
                        break;
                    case Way::NewChild:
                    case Way::NewChildRead:
                        below.push_back(&scene.create("new", move % 2 ? &mover : &bar));
                        below.back()->set_local_position({2.0f * static_cast<float>(move), 3.5f, 0.0f});
                        if (way == Way::NewChildRead) (void)below.back()->scene_position();
                        break;
                }
                mover.set_local_position(at + Vec3{0.5f, -0.25f, 0.0f});
                check("after the next move");
            }
        }
    }
}

// Moving objects between parents (the same one too), making and removing others in between, in any
// order: each list of children (and the roots) loses the moved object from where it was and has it
// last, the others staying in their order, as a model of the lists kept by hand says.
// A rotation set toward a direction is worked out only when read: whatever reads it first, and
// whatever happens to the object in between, it and everything below it read back the bits of
// the angle set at once (atan2 in degrees, minus 90, minus what is taken off), next to a twin
// turned that way.
TEST_F(SceneTest, ARotationSetTowardADirectionReadsBackTheAngleSetAtOnce) {
    struct Direction {
        Vec2 d;
        float up_turn;  // the rotation of the aim's parent, taken off the angle as the towers do
    };
    const Direction directions[] = {
        {{0.0f, 1.0f}, 0.0f},      {{0.0f, -1.0f}, 0.0f},     {{1.0f, 0.0f}, 0.0f},        {{-1.0f, 0.0f}, 0.0f},
        {{1.0f, 1.0f}, 0.0f},      {{-1.0f, 1.0f}, 0.0f},     {{1.0f, -1.0f}, 0.0f},       {{-1.0f, -1.0f}, 0.0f},
        {{3e-38f, -1e-39f}, 0.0f}, {{-2e38f, 3e37f}, 0.0f},   {{1e-30f, 4e30f}, 0.0f},     {{-0.0f, -5.0f}, 0.0f},
        {{123.4f, -56.7f}, 37.5f}, {{-0.25f, 0.125f}, -90.0f}, {{-3.0f, -4.0f}, 179.75f},
    };
    enum class Read { Local, Scene, Grandchild, MovedAtOnce, PlacedAtOnce, MovedAsARoot, Copied, Reparented, TurnedAgain };
    const Read reads[] = {Read::Local,        Read::Scene,  Read::Grandchild, Read::MovedAtOnce, Read::PlacedAtOnce,
                          Read::MovedAsARoot, Read::Copied, Read::Reparented, Read::TurnedAgain};
    const auto same = [](Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    for (const Direction& dir : directions) {
        const float at_once = std::atan2(dir.d.y, dir.d.x) * 180.0f / std::numbers::pi_v<float> - 90.0f - dir.up_turn;
        for (const Read read : reads) {
            SCOPED_TRACE("direction " + std::to_string(dir.d.x) + ", " + std::to_string(dir.d.y) + ", turn " +
                         std::to_string(dir.up_turn) + ", read " + std::to_string(static_cast<int>(read)));
            // tower / aim / barrel / tip, and a twin of it whose aim is turned at once.
            const auto tower = [&](const char* name) -> SceneObject& {
                SceneObject& t = scene.create(name);
                t.set_local_position({240.5f, 913.25f, 0.0f});
                t.set_local_rotation(dir.up_turn);
                SceneObject& aim = scene.create("Aim", &t);
                SceneObject& barrel = scene.create("Barrel", &aim);
                barrel.set_local_position({0.0f, 58.0f, 0.0f});
                scene.create("Tip", &barrel).set_local_position({1.5f, 9.0f, 0.0f});
                return t;
            };
            SceneObject& lazy = tower("lazy");
            SceneObject& eager = tower("eager");
            SceneObject& aim = *lazy.find("Aim");
            SceneObject& twin = *eager.find("Aim");
            // Read once before the turn, so that the turn has something up to date to mark.
            (void)lazy.find("Aim/Barrel/Tip")->scene_position();
            aim.set_local_rotation_toward(dir.d, dir.up_turn);
            twin.set_local_rotation(at_once);
            SceneObject* got = &lazy;  // the tree whose aim is compared
            SceneObject* want = &eager;
            switch (read) {
            case Read::Local: EXPECT_EQ(bit_copy<std::uint32_t>(aim.local_rotation()), bit_copy<std::uint32_t>(at_once)); break;
            case Read::Scene: (void)aim.scene_rotation(); break;
            case Read::Grandchild: (void)lazy.find("Aim/Barrel/Tip")->scene_position(); break;
            case Read::MovedAtOnce:
            case Read::PlacedAtOnce:
                // Under an up-to-date parent with no turn, a move brings the aim up to date at once.
                // Turned another way and read first, so that a stale angle would show.
                lazy.set_local_rotation(0.0f);
                eager.set_local_rotation(0.0f);
                aim.set_local_rotation(77.0f);
                (void)aim.scene_position();
                aim.set_local_rotation_toward(dir.d, dir.up_turn);
                if (read == Read::MovedAtOnce) {
                    aim.set_local_position({3.0f, -2.0f, 0.0f});
                    twin.set_local_position({3.0f, -2.0f, 0.0f});
                } else {
                    aim.set_scene_position({250.0f, 900.0f, 0.0f});
                    twin.set_scene_position({250.0f, 900.0f, 0.0f});
                }
                break;
            case Read::MovedAsARoot:
                aim.set_parent(nullptr);
                twin.set_parent(nullptr);
                aim.set_local_rotation(77.0f);
                (void)aim.scene_position();
                (void)twin.scene_position();
                aim.set_local_rotation_toward(dir.d, dir.up_turn);
                aim.set_local_position({-7.0f, 11.0f, 0.0f});
                twin.set_local_position({-7.0f, 11.0f, 0.0f});
                got = &aim;
                want = &twin;
                break;
            case Read::Copied:
                got = &scene.instantiate(lazy, {5.0f, 6.0f, 0.0f});
                want = &scene.instantiate(eager, {5.0f, 6.0f, 0.0f});
                break;
            case Read::Reparented: {
                SceneObject& other = scene.create("other");
                other.set_local_rotation(-12.0f);
                aim.set_parent(&other);
                twin.set_parent(&scene.create("other twin"));
                twin.parent()->set_local_rotation(-12.0f);
                got = &other;
                want = twin.parent();
                break;
            }
            case Read::TurnedAgain:
                // Set at once after the pending turn: that one wins.
                aim.set_local_rotation(12.5f);
                twin.set_local_rotation(12.5f);
                break;
            }
            SceneObject& a = got->name() == "Aim" ? *got : *got->find("Aim");
            SceneObject& b = want->name() == "Aim" ? *want : *want->find("Aim");
            EXPECT_EQ(bit_copy<std::uint32_t>(a.local_rotation()), bit_copy<std::uint32_t>(b.local_rotation()));
            EXPECT_EQ(bit_copy<std::uint32_t>(a.scene_rotation()), bit_copy<std::uint32_t>(b.scene_rotation()));
            EXPECT_TRUE(same(a.scene_position(), b.scene_position()));
            for (const char* below : {"Barrel", "Barrel/Tip"}) {
                EXPECT_TRUE(same(a.find(below)->scene_position(), b.find(below)->scene_position())) << below;
                EXPECT_EQ(a.find(below)->scene_rotation(), b.find(below)->scene_rotation()) << below;
            }
        }
    }
    // What the angle means: counter-clockwise from straight up.
    SceneObject& o = scene.create("pointer");
    const std::pair<Vec2, float> meanings[] = {{{0.0f, 2.0f}, 0.0f}, {{-3.0f, 0.0f}, 90.0f}, {{0.0f, -1.0f}, -180.0f}, {{4.0f, 4.0f}, -45.0f}};
    for (const auto& [d, degrees] : meanings) {
        o.set_local_rotation_toward(d, 0.0f);
        EXPECT_NEAR(o.local_rotation(), degrees, 1e-4f) << d.x << ", " << d.y;
    }
}

TEST_F(SceneTest, ReparentingKeepsEveryListInOrder) {
    std::mt19937 rng(7);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::vector<SceneObject*> holders;
    std::map<const SceneObject*, std::vector<SceneObject*>> model;  // by parent; null: the roots
    model[nullptr].assign(scene.roots().begin(), scene.roots().end());
    for (int i = 0; i < 3; ++i) {
        holders.push_back(&scene.create("h" + std::to_string(i)));
        model[nullptr].push_back(holders.back());
    }
    std::vector<SceneObject*> items;
    auto target = [&]() -> SceneObject* { const std::size_t k = pick(holders.size() + 1); return k == holders.size() ? nullptr : holders[k]; };
    auto make = [&](SceneObject* parent) {
        items.push_back(&scene.create("o" + std::to_string(items.size()), parent));
        model[parent].push_back(items.back());
    };
    for (int i = 0; i < 30; ++i) make(target());
    for (int round = 0; round < 600; ++round) {
        const std::size_t op = pick(10);
        if (op < 7 && !items.empty()) {
            SceneObject* o = items[pick(items.size())];
            SceneObject* to = target();
            auto& from = model[o->parent()];
            from.erase(std::find(from.begin(), from.end(), o));
            model[to].push_back(o);
            o->set_parent(to);
        } else if (op < 9) {
            make(target());
        } else if (!items.empty()) {
            const std::size_t k = pick(items.size());
            SceneObject* o = items[k];
            auto& from = model[o->parent()];
            from.erase(std::find(from.begin(), from.end(), o));
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(k));
            o->destroy();
            runner.frame(0.016f);
        }
        ASSERT_EQ(scene.roots(), model[nullptr]) << "round " << round;
        for (SceneObject* h : holders) ASSERT_EQ(h->children(), model[h]) << "round " << round << ", " << h->name();
    }
}

// Room reserved for children is there on the object and on every copy of it, so moving
// objects under a copy allocates nothing; the copy starts with no children all the same.
TEST_F(SceneTest, ReservedRoomForChildrenPassesToCopies) {
    SceneObject& tmpl = scene.create("Tower");
    tmpl.set_active(false);
    tmpl.reserve_children(200);
    EXPECT_GE(tmpl.children().capacity(), 200u);
    SceneObject& copy = scene.instantiate(tmpl, {});
    EXPECT_EQ(copy.child_count(), 0);
    EXPECT_GE(copy.children().capacity(), 200u);
    SceneObject& plain = scene.instantiate(scene.create("Plain"), {});
    EXPECT_LT(plain.children().capacity(), 200u);
}
