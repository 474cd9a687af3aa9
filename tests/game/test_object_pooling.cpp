/*
 * Checks the ring queue alone, then the pools of copies that a played match fills at start-up. A
 * pool is either a queue, where a returned copy waits behind the others, or a stack, where it is
 * the next one out. Copies start inactive under the holder, leave through take or a monster spawn,
 * and come back under the pool object. The pool tests call play() first, since the pools are
 * filled then.
 */
#include "game/units/object_pooling.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match_fixture.hpp"

namespace {

using nr::Object_Pooling;
using nr::test::MatchScene;

}  // namespace

// A round adds 7 values and removes 4, so the queue gains 3 a round: after 50 rounds 350 went in,
// 200 came out and 150 wait for the final drain.
TEST(RingQueue, FirstInFirstOutAcrossWrapAndGrowth) {
    nr::RingQueue<int> q;
    std::vector<int> out;
    int next = 0;
    // Push and pop unevenly so the ring wraps and grows several times.
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 7; ++i) q.push_back(next++);
        for (int i = 0; i < 4; ++i) {
            out.push_back(q.front());
            q.pop_front();
        }
    }
    while (!q.empty()) {
        out.push_back(q.front());
        q.pop_front();
    }
    // Stops on a wrong count, because the loop after it indexes out up to next.
    ASSERT_EQ(out.size(), static_cast<std::size_t>(next));
    for (int i = 0; i < next; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], i);
}

TEST(RingQueue, CyclingWithinItsSizeNeverGrows) {
    nr::RingQueue<int> q;
    for (int i = 0; i < 100; ++i) q.push_back(i);
    // Read after the 100 pushes, so the later comparison covers just the pop and push pairs.
    const std::size_t cap = q.capacity();
    for (int i = 0; i < 10000; ++i) {
        int v = q.front();
        q.pop_front();
        q.push_back(v);
    }
    EXPECT_EQ(q.capacity(), cap);
    EXPECT_EQ(q.size(), 100u);
    // 100 pairs bring the order back to where it began, and 10000 is 100 such turns, so 0 is in
    // front and 99 at the back.
    EXPECT_EQ(q.front(), 10000 % 100);
    EXPECT_EQ(q.back(), (10000 + 99) % 100);
    int expect = 10000 % 100, n = 0;
    for (int v : q) {
        EXPECT_EQ(v, expect);
        expect = (expect + 1) % 100;
        ++n;
    }
    EXPECT_EQ(n, 100);
}

TEST(ObjectPooling, StartUpFillsEveryPoolWithInactiveCopiesUnderTheHolder) {
    MatchScene m;
    m.play();
    struct Row {
        const char* name;
        std::size_t size;
        std::vector<nr::ObjectRef> items;
    };
    // Row keeps a vector, so queues are copied through their iterators while stacks go in as they
    // are.
    auto queue_items = [](const Object_Pooling::Queue& q) { return std::vector<nr::ObjectRef>(q.begin(), q.end()); };
    Object_Pooling& p = *m.pool;
    const std::vector<Row> rows = {
        {"Monster", 100, queue_items(p.Monster_OP)},      {"Wood_Shot", 100, p.Wood_Shot_OP},
        {"Stone_Shot", 100, p.Stone_Shot_OP},            {"Snow_Shot", 200, queue_items(p.Snow_Shot_OP)},
        {"Water_Shot", 200, p.Water_Shot_OP},            {"Fire_Shot", 200, queue_items(p.Fire_Shot_OP)},
        {"Laser_Shot", 100, queue_items(p.Laser_Shot_OP)}, {"Bomb_Shot", 100, p.Bomb_Shot_OP},
        {"Lightning_Shot", 100, p.Lightning_Shot_OP},     {"Random_Shot", 100, p.Random_Shot_OP},
        {"Half_Shot", 100, p.Half_Shot_OP},               {"Money_Shot", 100, p.Money_Shot_OP},
    };
    std::size_t total = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.items.size(), r.size);
        total += r.items.size();
        for (nr::ObjectRef ref : r.items) {
            nr::SceneObject* o = ref.get();
            ASSERT_NE(o, nullptr);
            EXPECT_FALSE(o->active_self());
            EXPECT_EQ(o->parent(), m.holder);
            EXPECT_EQ(o->local_position(), (nr::Vec3{0, 0, 0}));
            EXPECT_EQ(o->name(), r.name);  // a copy of the right template
        }
    }
    // Nine pools of 100 and three of 200 make 900 + 600 = 1500, and the holder has no other
    // children.
    EXPECT_EQ(total, 1500u);
    EXPECT_EQ(m.holder->child_count(), 1500);
}

TEST(ObjectPooling, MonsterPoolIsAQueueAndShotPoolsAStack) {
    MatchScene m;
    m.play();
    Object_Pooling& p = *m.pool;
    const nr::ObjectRef first_made = p.Monster_OP.front();

    // The first monster sent is the first copy made.
    nr::SceneObject& sent = m.spawn(1, {0, -3000, 0});
    EXPECT_EQ(nr::ObjectRef(&sent), first_made);

    // A monster given back goes behind the 99 that were waiting.
    m.unit(sent).Death();
    // The spawn left 99, so 100 means Death put the monster back exactly once.
    ASSERT_EQ(p.Monster_OP.size(), 100u);
    EXPECT_EQ(p.Monster_OP.back(), first_made);
    EXPECT_NE(p.Monster_OP.front(), first_made);
    EXPECT_EQ(sent.parent(), m.pool_object);  // given back under the pool object itself

    // A wood shot given back is the next one taken.
    nr::ObjectRef shot = Object_Pooling::take(p.Wood_Shot_OP);
    // Read after the take, so this is the copy beneath the shot, due out second once the shot is
    // back on top.
    nr::ObjectRef below = p.Wood_Shot_OP.back();
    ASSERT_TRUE(shot);
    shot->set_active(true);
    p.give_back(p.Wood_Shot_OP, *shot.get());
    EXPECT_FALSE(shot->active_self());
    EXPECT_EQ(shot->parent(), m.pool_object);
    EXPECT_EQ(Object_Pooling::take(p.Wood_Shot_OP), shot);
    EXPECT_EQ(Object_Pooling::take(p.Wood_Shot_OP), below);
}

TEST(ObjectPooling, TakingSkipsItemsRemovedForGoodAndYieldsNothingWhenEmpty) {
    MatchScene m;
    m.play();
    Object_Pooling& p = *m.pool;
    nr::ObjectRef a = p.Monster_OP[0], b = p.Monster_OP[1];
    a->destroy();
    m.frames(1, 0.0f);  // removed at the end of the frame
    EXPECT_EQ(Object_Pooling::take(p.Monster_OP), b);

    Object_Pooling::Stack empty;
    EXPECT_FALSE(Object_Pooling::take(empty));
    Object_Pooling::Queue none;
    EXPECT_FALSE(Object_Pooling::take(none));
}
