#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/child_list.hpp"

using nr::ChildList;
using nr::SceneObject;

namespace {

// Objects are only stored, never reached through: distinct addresses stand for them.
SceneObject* fake(std::size_t i) {
    static char objects[4096];
    return reinterpret_cast<SceneObject*>(&objects[i]);
}

// Random additions and removals at any place (the front half shifts the other way than the back
// half), against a plain vector: the same objects in the same order after every step. With room
// reserved and never more objects than that, the list never grows: the room freed at the front
// is used again.
TEST(ChildList, KeepsTheOrderOfAVectorAndItsRoom) {
    struct Case {
        unsigned seed;
        std::size_t room;    // reserved first (0: none)
        std::size_t most;    // never more objects than this
        int take_in_ten;     // of ten steps, how many take an object out
    };
    const Case cases[] = {{1, 0, 40, 4}, {2, 64, 64, 5}, {3, 64, 64, 3}, {4, 8, 8, 5}, {5, 200, 150, 2}, {6, 1, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        std::mt19937 rng(c.seed);
        ChildList list;
        std::vector<SceneObject*> model;
        if (c.room) list.reserve(c.room);
        std::size_t next = 0;
        for (int step = 0; step < 2000; ++step) {
            const bool take = !model.empty() && (model.size() == c.most || static_cast<int>(rng() % 10) < c.take_in_ten);
            if (take) {
                // Ends more often than chance: the first and the last are the pools' usual cases.
                const std::size_t k = rng() % 4;
                const std::size_t i = k == 0 ? 0 : k == 1 ? model.size() - 1 : rng() % model.size();
                list.erase_at(i);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                list.push_back(fake(next % 4096));
                model.push_back(fake(next++ % 4096));
            }
            ASSERT_EQ(list, model) << "step " << step;
            ASSERT_EQ(list.size(), model.size());
            ASSERT_EQ(list.empty(), model.empty());
            if (!model.empty()) {
                ASSERT_EQ(list.front(), model.front());
                ASSERT_EQ(list.back(), model.back());
                ASSERT_EQ(list[model.size() / 2], model[model.size() / 2]);
            }
            if (c.room) ASSERT_EQ(list.capacity(), c.room) << "step " << step;
        }
        list.clear();
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.begin(), list.end());
    }
}

}  // namespace
