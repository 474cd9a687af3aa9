// Removing a tower (a sale, or the clearing of a restored match) must not lose a shot: its shots
// in flight, its beam and its strikes go back to their pools first. Every shot of the run is
// always either parked in exactly one pool or out in play.
#include "content/trigger_layers.hpp"
#include "game/towers/tower_removal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "tower_fixture.hpp"

namespace {

using nr::ObjectRef;
using nr::SceneObject;
using nr::Vec3;
using nr::test::open_place;
using nr::test::TowerScene;

// Shots in all pools of a match together; parked and flying ones must always add up to this.
constexpr int total_shots = 1400;
// Kinds as build() takes them, equal to the tower's index in the catalogue.
constexpr int wood = 0, snow = 2, fire = 4, laser = 5, lightning = 7;
// Places the tests build on. The restore test builds on 0, 1, open_place, 4 and 5 and then walks
// this list, so open_place has to be 3.
constexpr int free_places[] = {0, 1, 3, 4, 5};

// Looks one level up only: the object must hang directly on a child of a road, and null or a
// parentless object does not count.
bool is_road_piece(const TowerScene& m, const SceneObject* o) {
    if (!o || !o->parent()) return false;
    for (SceneObject* road : m.roads)
        if (o->parent() == road) return true;
    return false;
}

// A tower hangs on a place, and the place on places[0]. One that is marked for destruction still
// exists but no longer counts as standing, so a shot left on it is reported at once.
bool is_standing_tower(const TowerScene& m, const SceneObject* o) {
    return o && !o->destroy_pending() && o->parent() && o->parent()->parent() == m.places[0];
}

// Every shot is in one pool (parked) or out (active, on a standing tower or on the road), and
// none was lost.
void expect_every_shot_accounted(const TowerScene& m, const std::string& when) {
    SCOPED_TRACE(when);
    std::vector<const SceneObject*> all = m.all_shots();
    EXPECT_EQ(all.size(), static_cast<std::size_t>(total_shots));
    std::unordered_set<ObjectRef> pooled;
    for (ObjectRef r : m.pooled_shots()) {
        SceneObject* s = r.get();
        // Must stop here, since the checks below dereference the shot.
        ASSERT_NE(s, nullptr) << "a pool holds a shot that no longer exists";
        // insert() reports false for a shot already seen, whether in the same pool or in another
        // one.
        EXPECT_TRUE(pooled.insert(r).second) << s->name() << " is in a pool twice";
        EXPECT_FALSE(s->active_self()) << s->name();
        EXPECT_TRUE(s->parent() == m.pool_object || s->parent() == m.holder) << s->name();
    }
    std::size_t out = 0;
    for (const SceneObject* s : all) {
        if (pooled.count(s)) continue;
        ++out;
        EXPECT_TRUE(s->active_self()) << s->name() << " is neither parked nor in play";
        // Beams and strikes are laid on road pieces; the other shots stay children of the tower
        // that fired them.
        const bool on_road = s->name() == "Laser_Shot" || s->name() == "Lightning_Shot";
        if (on_road)
            EXPECT_TRUE(is_road_piece(m, s->parent())) << s->name();
        else
            EXPECT_TRUE(is_standing_tower(m, s->parent())) << s->name() << " flies from a removed tower";
    }
    // With 1400 shots in the scene, this sum is off when a pool holds an object that all_shots()
    // does not know: it counts as pooled but is never skipped in the loop.
    EXPECT_EQ(pooled.size() + out, static_cast<std::size_t>(total_shots));
}

struct Fight {
    TowerScene m;
    explicit Fight(std::uint32_t seed = 1) : m(seed) {
        m.play_new_game();
        m.im->attack = true;
    }
    Vec3 at(int place, float dx = 0.0f) const { return m.place_at(place) + Vec3{dx, 60.0f, 0}; }
    // Active objects named `name` (beams, strikes) anywhere in the scene.
    int out_named(const char* name) const {
        int n = 0;
        m.walk([&](const SceneObject& o) {
            // A parked shot keeps its name, so the name alone is not enough to tell that it is in
            // play.
            if (o.name() == name && o.active_in_hierarchy() && o.parent() != m.pool_object) ++n;
            return true;
        });
        return n;
    }
};

// Sells through the same buttons as a player: the tower, then sell, then the confirmation. No
// frame is run here, so a caller can look at the state right after the sale.
void sell(TowerScene& m, SceneObject* tower) {
    m.press(tower);
    m.press(m.sell_btn);
    m.press(m.sell_ok_btn);
}

}  // namespace

TEST(TowerRemoval, SellingATowerSendsItsShotsInFlightBackFirst) {
    for (int kind : {wood, snow, fire}) {
        Fight f;
        // Shots that do not end on contact, so several are out when the tower goes.
        f.m.services.physics().set_layers_meet(nr::trigger_layer::monster, nr::trigger_layer::shot, kind != wood);
        SceneObject* tower = f.m.build(kind, open_place);
        f.m.still_monster(49, f.at(open_place, 100));
        f.m.still_monster(49, f.at(open_place, -100));
        // 0.6 s in all, longer than the wood tower's 0.5 s cooldown, so a second wood shot joins
        // the first.
        f.m.frames(30, 0.02f);
        // Listed before the sale, because afterwards the shots are no longer children of the
        // tower. The pointers stay usable since shots are parked, not destroyed.
        const std::vector<SceneObject*> out = nr::test::TowerScene::shots_of(*tower);
        ASSERT_GE(out.size(), 2u) << kind;
        sell(f.m, tower);
        for (SceneObject* s : out) {
            EXPECT_FALSE(s->active_self()) << kind;
            EXPECT_EQ(s->parent(), f.m.pool_object) << kind;
        }
        expect_every_shot_accounted(f.m, "right after the sale");
        // Checked again after some frames, once the removal has had time to run its course.
        f.m.frames(3, 0.02f);
        expect_every_shot_accounted(f.m, "after the sale's frame");
    }
}

TEST(TowerRemoval, SellingABeamTowerTakesItsBeamOrStrikesOffTheRoad) {
    for (int kind : {laser, lightning}) {
        Fight f;
        SceneObject* tower = f.m.build(kind, open_place);
        f.m.frames(1, 0.02f);
        const char* name = kind == laser ? "Laser_Shot" : "Lightning_Shot";
        // No monster is needed for these two: one frame lays a single beam, or a volley of three
        // strikes.
        ASSERT_EQ(f.out_named(name), kind == laser ? 1 : 3);
        sell(f.m, tower);
        EXPECT_EQ(f.out_named(name), 0) << name;
        // 4 s, more than two of the lightning tower's 1.75 s waits, so a sold tower that went on
        // working would show.
        f.m.frames(200, 0.02f);
        EXPECT_EQ(f.out_named(name), 0) << name;
        const auto& pooled = kind == laser ? f.m.pool->Laser_Shot_OP.size() : f.m.pool->Lightning_Shot_OP.size();
        EXPECT_EQ(pooled, 100u) << name;
        expect_every_shot_accounted(f.m, name);
    }
}

TEST(TowerRemoval, ASoldTowerFiresOrLaysNothingInTheRestOfItsFrame) {
    struct Row {
        int kind;
        const char* shot;
    };
    for (Row r : {Row{wood, "Wood_Shot"}, Row{laser, "Laser_Shot"}, Row{lightning, "Lightning_Shot"}}) {
        // A first run finds the frame in which the tower puts out its second shot, beam or volley;
        // the same run again (same seed) sells the tower just before that frame.
        auto run = [&](int sell_before) {
            // The fixed seed makes both runs go alike up to the sale; without it the frame found
            // by the first run would mean nothing in the second.
            Fight f(5);
            f.m.services.physics().set_layers_meet(nr::trigger_layer::monster, nr::trigger_layer::shot, false);
            SceneObject* tower = f.m.build(r.kind, open_place);
            f.m.still_monster(49, f.at(open_place));
            int puts = 0;
            const auto& laser_pool = f.m.pool->Laser_Shot_OP;
            const auto& strike_pool = f.m.pool->Lightning_Shot_OP;
            for (int frame = 0; frame < 600; ++frame) {
                if (frame == sell_before) {
                    // Sold right before the frame in which the next shot is due, so the tower's
                    // last frame is the one that would have fired it.
                    sell(f.m, tower);
                    f.m.frames(1, 0.02f);
                    EXPECT_EQ(f.out_named(r.shot), 0) << r.shot;
                    expect_every_shot_accounted(f.m, r.shot);
                    return frame;
                }
                // The pool's size would not show a beam going back in the same frame as the next
                // is taken, so a changed front is looked for instead.
                const ObjectRef front = r.kind == laser ? laser_pool.front() : ObjectRef();
                const std::size_t strikes = strike_pool.size();
                const int children = nr::test::TowerScene::shot_count(*tower);
                f.m.frames(1, 0.02f);
                // Wood shows a new child, laser a new front of its pool, lightning a pool that has
                // shrunk.
                const bool put = r.kind == wood      ? nr::test::TowerScene::shot_count(*tower) > children
                                 : r.kind == laser   ? laser_pool.front() != front
                                                     : strike_pool.size() < strikes;
                if (put && ++puts == 2) return frame;
            }
            return -1;
        };
        // No frame has number -1, so this run never sells.
        const int due = run(-1);
        // Also catches the -1 of a run in which no second shot came.
        ASSERT_GT(due, 0) << r.shot;
        run(due);
    }
}

TEST(TowerRemoval, ARestoreSendsEveryShotBeamAndStrikeBackBeforeItClearsThePlaces) {
    Fight f;
    f.m.services.physics().set_layers_meet(nr::trigger_layer::monster, nr::trigger_layer::shot, false);
    f.m.build(wood, 0);
    f.m.build(snow, 1);
    f.m.build(fire, open_place);
    f.m.build(laser, 4);
    f.m.build(lightning, 5);
    for (int p : free_places) f.m.still_monster(49, f.at(p));
    // 0.12 s is enough for the wood, snow and fire towers to have at least one shot each in
    // flight, with the beam and one volley on the road.
    f.m.frames(6, 0.02f);
    ASSERT_EQ(f.out_named("Laser_Shot"), 1);
    ASSERT_EQ(f.out_named("Lightning_Shot"), 3);
    int flying = 0;
    for (int p : free_places) flying += nr::test::TowerScene::shot_count(*f.m.tower_on(p));
    ASSERT_GE(flying, 3);

    // The stored match already holds the five towers built above, which is why each place must
    // have one again at the end.
    f.m.gm->Load_Game();
    EXPECT_EQ(f.out_named("Laser_Shot"), 0);
    EXPECT_EQ(f.out_named("Lightning_Shot"), 0);
    expect_every_shot_accounted(f.m, "right after the restore");
    f.m.frames(1, 0.02f);
    expect_every_shot_accounted(f.m, "after the restore's frame");
    for (int p : free_places) ASSERT_NE(f.m.tower_on(p), nullptr) << "the restore rebuilds place " << p;
}

TEST(TowerRemoval, ReturnTowerShotsLeavesTheTowerStandingAndEmpty) {
    Fight f;
    f.m.services.physics().set_layers_meet(nr::trigger_layer::monster, nr::trigger_layer::shot, false);
    SceneObject* tower = f.m.build(wood, open_place);
    f.m.still_monster(49, f.at(open_place));
    // 1.2 s gives room for shots at about 0, 0.5 and 1 s, and none of them ends on the monster.
    f.m.frames(60, 0.02f);
    ASSERT_GE(nr::test::TowerScene::shot_count(*tower), 2);
    nr::Return_Tower_Shots(*tower);
    EXPECT_EQ(nr::test::TowerScene::shot_count(*tower), 0);
    EXPECT_TRUE(tower->active_self());
    EXPECT_EQ(f.m.pool->Wood_Shot_OP.size(), 100u);
    // A shot given back twice would push the pool above its 100.
    nr::Return_Tower_Shots(*tower);  // nothing out: nothing more goes back
    EXPECT_EQ(f.m.pool->Wood_Shot_OP.size(), 100u);
}

TEST(PoolConservation, NoShotIsLostWhateverTheSequence) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Fight f(seed);
        // Derived from the seed alone, so a failing seed plays the same operations again.
        nr::Random dice(seed * 7919u);
        // References to monsters that may since have died or gone back to their pool; they are
        // looked at again before use.
        std::vector<ObjectRef> monsters;
        for (int op = 0; op < 120; ++op) {
            // The upper bound is left out, as the index into the five places below requires. This
            // gives 0 to 7, and 7 falls to the default, where only time passes.
            const int what = dice.range(0, 8);
            const int place = free_places[dice.range(0, 5)];
            switch (what) {
                case 0:
                case 1:
                    if (!f.m.tower_on(place)) f.m.build(dice.range(0, 11), place);
                    break;
                case 2:
                    if (!f.m.pool->Monster_OP.empty()) {
                        SceneObject& mon = f.m.still_monster(dice.range(30, 50), f.at(place, dice.range(-80.0f, 80.0f)));
                        // One monster in two walks and can leave the range with shots still after
                        // it; the others stand still.
                        if (dice.range(0, 2) == 0) TowerScene::unit(mon).speed = 150.0f;  // walks off
                        monsters.push_back(&mon);
                    }
                    break;
                case 3:
                    if (!monsters.empty()) {
                        const auto i = static_cast<std::size_t>(dice.range(0, static_cast<int>(monsters.size())));
                        // A monster that is gone or already parked must not die a second time; it
                        // is only taken off the list.
                        if (SceneObject* mon = monsters[i].get(); mon && mon->active_self()) TowerScene::unit(*mon).Death();
                        monsters.erase(monsters.begin() + static_cast<std::ptrdiff_t>(i));
                    }
                    break;
                case 4:
                    if (SceneObject* t = f.m.tower_on(place)) sell(f.m, t);
                    break;
                case 5:
                    if (dice.range(0, 3) == 0) f.m.gm->Load_Game();  // restore the stored match
                    break;
                case 6:
                    f.m.im->attack = !f.m.im->attack;  // a wave starts or ends
                    break;
                default:
                    break;
            }
            // 1 to 39 frames, up to 0.78 s, so the next operation meets cooldowns and flights at
            // changing points.
            f.m.frames(dice.range(1, 40), 0.02f);
            expect_every_shot_accounted(f.m, "after operation " + std::to_string(op));
            // Stops at the first failure, since later operations would mostly report the same lost
            // shot again.
            if (HasFatalFailure() || HasFailure()) return;
        }
    }
}
