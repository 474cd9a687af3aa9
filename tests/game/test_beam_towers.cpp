/*
 * Runs the laser and lightning towers through whole frames and checks where their shots lie, how
 * long they stay out and that they return to the pool. A Beams object starts a new game and builds
 * one tower; road_of then swaps in a road whose child names decide what may be hit. Setting
 * im->attack starts or ends a wave, and the tower reacts during the next frames call. The road has
 * to be in place before the wave starts, because shots are laid in the wave's first frame. Tower,
 * road and pool are shared through the one match, so pool sizes tell how many shots are out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tower_fixture.hpp"

namespace {

using nr::ObjectRef;
using nr::SceneObject;
using nr::Vec3;
using nr::test::open_place;
using nr::test::TowerScene;

constexpr int laser = 5;
constexpr int lightning = 7;
// Sums of ticks carry no rounding error, so 32 ticks are exactly 0.5 s and equal tick counts give
// equal floats.
constexpr float tick = 1.0f / 64.0f;  // exact in binary

// A road of the given child names, made the road in play.
SceneObject& road_of(TowerScene& m, std::initializer_list<const char*> names) {
    SceneObject& road = m.create("Test_Road", m.ingame);
    float x = 0.0f;
    for (const char* n : names) {
        m.create(n, &road).set_local_position({x, 300.0f, 0.0f});
        x += 100.0f;
    }
    // Redirects the match to this road; the road that was in play before is not removed.
    m.im->Current_Road_Parents = &road;
    return road;
}

struct Beams {
    TowerScene m;
    SceneObject* tower = nullptr;
    explicit Beams(int kind, std::uint32_t seed = 1) : m(seed) {
        m.play_new_game();
        tower = m.build(kind, open_place);
    }
    // The component is dereferenced unchecked, so each accessor may be called only on a Beams
    // built with the matching kind.
    nr::Laser_Tower& laser_of() const { return *tower->get_component<nr::Laser_Tower>(); }
    nr::Lightning_Tower& lightning_of() const { return *tower->get_component<nr::Lightning_Tower>(); }
};

// 0 means the shot is still out, 1 that it is back, and more that it was returned twice, which a
// pool size alone would not pin on one shot.
int occurrences(const nr::Object_Pooling::Queue& q, ObjectRef r) {
    return static_cast<int>(std::count(q.begin(), q.end(), r));
}
int occurrences(const nr::Object_Pooling::Stack& s, ObjectRef r) {
    return static_cast<int>(std::count(s.begin(), s.end(), r));
}

}  // namespace

TEST(LaserTower, TheBeamNeverLiesOnWaypointsTheEndOrAPlainStartAndTurnsOffHorizontalPieces) {
    Beams b(laser);
    road_of(b.m, {"S", "B", "SS", "B", "H", "Piece", "BB", "H", "S", "Corner"});
    b.m.im->attack = true;
    std::map<std::string, int> seen;
    for (int i = 0; i < 400; ++i) {
        // 5.5 s is the longest interval the tower draws, so one such frame always uses up the
        // countdown.
        b.m.frames(1, 5.5f);  // every frame is a full interval: the beam moves each frame
        SceneObject* beam = b.laser_of().Beam().get();
        ASSERT_NE(beam, nullptr);
        SceneObject* piece = beam->parent();
        ASSERT_NE(piece, nullptr);
        const std::string& n = piece->name();
        ++seen[n];
        EXPECT_NE(n, "B");
        EXPECT_NE(n, "BB");
        EXPECT_NE(n, "S");
        // The rotation is set on every lay: a beam that was turned to 90 on another piece must
        // read 0 again on "H".
        EXPECT_EQ(beam->local_rotation(), n == "H" ? 0.0f : 90.0f) << n;
        EXPECT_EQ(beam->local_position(), Vec3{});
        EXPECT_EQ(beam->name(), "Laser_Shot");
        EXPECT_TRUE(beam->active_in_hierarchy());
    }
    // Every piece it may lie on is drawn, "SS" included.
    EXPECT_GT(seen["SS"], 0);
    // Five of the ten children may carry the beam: "SS", "Piece", "Corner" and both "H". 400 moves
    // give each name ample chance to turn up.
    EXPECT_GT(seen["H"], 0);
    EXPECT_GT(seen["Piece"], 0);
    EXPECT_GT(seen["Corner"], 0);
    EXPECT_EQ(b.m.pool->Laser_Shot_OP.size(), 99u);  // one beam out, the others back each time
}

TEST(LaserTower, LaysAtTheFirstFrameOfAWaveThenMovesAtFreshIntervals) {
    Beams b(laser, 7);
    road_of(b.m, {"S", "H", "Piece", "B", "BB"});
    b.m.frames(10, tick);
    EXPECT_FALSE(b.laser_of().Beam());  // no wave, no beam
    b.m.im->attack = true;
    b.m.frames(1, tick);
    ASSERT_TRUE(b.laser_of().Beam());

    std::vector<float> moves;
    ObjectRef current = b.laser_of().Beam();
    float t = 0.0f;
    // Eight moves take at most about 44 s, so the 100 s limit is reached only if the beam stops
    // moving.
    while (moves.size() < 8 && t < 100.0f) {
        b.m.frames(1, tick);
        t += tick;
        // A move is recognised by the beam handle changing, not by the piece, so it counts even
        // when the draw picks the same piece again.
        if (b.laser_of().Beam() != current) {
            moves.push_back(t);
            current = b.laser_of().Beam();
        }
    }
    ASSERT_EQ(moves.size(), 8u);
    std::set<float> intervals;
    float last = 0.0f;
    for (float at : moves) {
        const float interval = at - last;
        EXPECT_GE(interval, 4.5f - 1e-3f);
        // A move can be seen only on a whole tick, hence the extra tick above the longest
        // interval: 5.1 s is 326.4 ticks and shows up as 327, about 5.109 s.
        EXPECT_LE(interval, 5.5f + tick + 1e-3f);
        intervals.insert(interval);
        last = at;
    }
    EXPECT_GE(intervals.size(), 4u) << "each move draws its own interval";
}

TEST(LaserTower, TheBeamGoesBackOnceWhenTheWaveEnds) {
    Beams b(laser);
    road_of(b.m, {"S", "H", "Piece", "B", "BB"});
    SceneObject* second = b.m.build(laser, 4);  // an "R" place, bought on the way
    ASSERT_NE(second, nullptr);
    b.m.im->attack = true;
    b.m.frames(3, tick);
    ObjectRef beam1 = b.laser_of().Beam();
    ObjectRef beam2 = second->get_component<nr::Laser_Tower>()->Beam();
    ASSERT_TRUE(beam1 && beam2);
    b.m.im->attack = false;
    b.m.frames(1, tick);
    for (ObjectRef beam : {beam1, beam2}) {
        // Both towers draw on the same pool, so each beam is looked up by its own handle.
        EXPECT_EQ(occurrences(b.m.pool->Laser_Shot_OP, beam), 1);
        EXPECT_FALSE(beam->active_self());
        EXPECT_EQ(beam->parent(), b.m.pool_object);
        EXPECT_EQ(beam->local_position(), Vec3{});
    }
    EXPECT_FALSE(b.laser_of().Beam());
    EXPECT_FALSE(second->get_component<nr::Laser_Tower>()->Beam());
    b.m.frames(20, tick);  // between waves nothing more goes back
    EXPECT_EQ(b.m.pool->Laser_Shot_OP.size(), 100u);
    // The next wave lays a beam at its first frame.
    b.m.im->attack = true;
    b.m.frames(1, tick);
    EXPECT_TRUE(b.laser_of().Beam());
}

// The first road has children but none that may carry a beam, the second has no children at all. A
// draw that repeated until it found a fitting piece would never return here.
TEST(LaserTower, ARoadWithNothingToLieOnGetsNoBeamAndTheDrawEnds) {
    for (auto names : {std::initializer_list<const char*>{"S", "B", "B", "BB"}, std::initializer_list<const char*>{}}) {
        Beams b(laser);
        road_of(b.m, names);
        b.m.im->attack = true;
        // 30 s spans at least five intervals of up to 5.5 s, so later draws are covered as well as
        // the first.
        b.m.frames(30, 1.0f);  // several intervals
        EXPECT_FALSE(b.laser_of().Beam());
        EXPECT_EQ(b.m.pool->Laser_Shot_OP.size(), 100u);
    }
}

TEST(LightningTower, ThreeStrikesAtTheFirstFrameOfAWaveForHalfASecond) {
    Beams b(lightning);
    SceneObject& road = road_of(b.m, {"S", "B", "H", "BB"});
    b.m.frames(5, tick);
    EXPECT_TRUE(b.lightning_of().Shot_List.empty());
    b.m.im->attack = true;
    b.m.frames(1, tick);
    ASSERT_EQ(b.lightning_of().Shot_List.size(), 3u);
    for (ObjectRef s : b.lightning_of().Shot_List) {
        EXPECT_EQ(s->parent()->parent(), &road);
        EXPECT_EQ(s->name(), "Lightning_Shot");
        EXPECT_TRUE(s->active_in_hierarchy());
        EXPECT_EQ(s->local_position(), Vec3{});
    }
    EXPECT_EQ(b.m.pool->Lightning_Shot_OP.size(), 97u);
    // Counts the frame that laid the strikes, so the window of 32 to 34 leaves room for whether
    // that frame already ran down the countdown.
    int frames_out = 1;
    while (!b.lightning_of().Shot_List.empty() && frames_out < 200) {
        b.m.frames(1, tick);
        ++frames_out;
    }
    // Laid in one frame, gone 0.5 s (32 ticks) of countdown later.
    EXPECT_GE(frames_out, 32);
    EXPECT_LE(frames_out, 34);
    EXPECT_EQ(b.m.pool->Lightning_Shot_OP.size(), 100u);
}

TEST(LightningTower, VolleysComeAfterAFreshlyDrawnPauseOnAnyPiece) {
    Beams b(lightning, 3);
    road_of(b.m, {"S", "SS", "B", "H", "B", "BB"});
    b.m.im->attack = true;
    std::vector<float> volleys;
    std::set<std::string> pieces;
    bool shared = false;
    float t = 0.0f;
    bool out = false;
    while (volleys.size() < 60 && t < 400.0f) {
        b.m.frames(1, tick);
        const auto& list = b.lightning_of().Shot_List;
        // Counts a volley on the change from empty to filled. This works because strikes stay out
        // for 0.5 s while volleys are at least 1 s apart, so the list is seen empty in between.
        if (!list.empty() && !out) {
            volleys.push_back(t);
            std::set<const SceneObject*> parents;
            for (ObjectRef s : list) {
                pieces.insert(s->parent()->name());
                parents.insert(s->parent());
            }
            // Fewer distinct parents than strikes means that two strikes lie on the same piece.
            if (parents.size() < list.size()) shared = true;
        }
        out = !list.empty();
        t += tick;
    }
    ASSERT_EQ(volleys.size(), 60u);
    std::set<float> pauses;
    for (std::size_t i = 1; i < volleys.size(); ++i) {
        const float pause = volleys[i] - volleys[i - 1];
        EXPECT_GE(pause, 1.0f - 1e-3f);
        // The pause runs from volley to volley and so includes the 0.5 s the strikes are out.
        EXPECT_LE(pause, 2.5f + tick + 1e-3f);
        pauses.insert(pause);
    }
    EXPECT_GE(pauses.size(), 10u);
    EXPECT_TRUE(shared) << "strikes of one volley may share a piece";
    // Unlike the laser beam, strikes may also fall on "S", "B" and "BB".
    for (const char* n : {"S", "SS", "B", "H", "BB"}) EXPECT_TRUE(pieces.count(n)) << n;
}

TEST(LightningTower, StrikesOutGoBackAtTheFirstFrameWithoutAWave) {
    Beams b(lightning);
    road_of(b.m, {"S", "H", "BB"});
    b.m.im->attack = true;
    b.m.frames(2, tick);
    // A copy, because Shot_List is emptied when the strikes go back and the handles are needed
    // afterwards.
    std::vector<ObjectRef> out = b.lightning_of().Shot_List;
    ASSERT_EQ(out.size(), 3u);
    b.m.im->attack = false;
    b.m.frames(1, tick);
    EXPECT_TRUE(b.lightning_of().Shot_List.empty());
    for (ObjectRef s : out) {
        EXPECT_EQ(occurrences(b.m.pool->Lightning_Shot_OP, s), 1);
        EXPECT_FALSE(s->active_self());
        EXPECT_EQ(s->parent(), b.m.pool_object);
    }
    // The strike placed first is on top of the stack.
    EXPECT_EQ(b.m.pool->Lightning_Shot_OP.back(), out[0]);
    // A wave that ends with nothing out returns nothing.
    b.m.im->attack = true;
    // 40 ticks are 0.625 s, past the 0.5 s the strikes stay out.
    b.m.frames(40, tick);  // the volley is over, the next not yet due (at least 1 s)
    ASSERT_TRUE(b.lightning_of().Shot_List.empty());
    b.m.im->attack = false;
    b.m.frames(1, tick);
    EXPECT_EQ(b.m.pool->Lightning_Shot_OP.size(), 100u);
}

TEST(BeamTowers, AMonsterTouchingABeamOrAStrikeTakesItsDamage) {
    for (int kind : {laser, lightning}) {
        Beams b(kind);
        // With a single piece the draw has one possible result, so the shot must land on the
        // monster. "H" suits both kinds.
        SceneObject& road = road_of(b.m, {"H"});
        SceneObject& mon = b.m.still_monster(49, road.child(0)->scene_position());
        const float full = TowerScene::hp(mon);
        b.m.im->attack = true;
        b.m.frames(5, 0.02f);
        EXPECT_LT(TowerScene::hp(mon), full) << kind;
    }
}
