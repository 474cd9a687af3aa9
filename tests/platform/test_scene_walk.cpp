// The scene's walk: the drawing order, the skipped subtrees, and objects added while it walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_settings.hpp"
#include "platform/scene.hpp"

using namespace nr;

namespace {

struct SceneWalk : ::testing::Test {
    MemorySettings settings;
    Scene scene{settings};

    // a(a1(a11), a2), b(b1)
    void build() {
        SceneObject& a = scene.create("a");
        SceneObject& a1 = a.create_child("a1");
        a1.create_child("a11");
        a.create_child("a2");
        scene.create("b").create_child("b1");
    }
};

TEST_F(SceneWalk, ParentsBeforeChildrenChildrenByIndexAndFalseSkipsTheSubtree) {
    build();
    struct Row {
        const char* skip;  // the object whose children are not visited
        std::vector<std::string> seen;
    };
    const Row rows[] = {
        {"", {"a", "a1", "a11", "a2", "b", "b1"}},
        {"a1", {"a", "a1", "a2", "b", "b1"}},
        {"a", {"a", "b", "b1"}},
        {"b1", {"a", "a1", "a11", "a2", "b", "b1"}},
    };
    for (const Row& row : rows) {
        std::vector<std::string> seen;
        const Scene& const_scene = scene;
        const_scene.walk([&](const SceneObject& o) {
            seen.push_back(o.name());
            return o.name() != row.skip;
        });
        EXPECT_EQ(seen, row.seen) << "skipping below " << row.skip;
        seen.clear();
        scene.walk([&](SceneObject& o) {
            seen.push_back(o.name());
            return o.name() != row.skip;
        });
        EXPECT_EQ(seen, row.seen) << "changeable walk, skipping below " << row.skip;
    }
}

TEST_F(SceneWalk, ChildrenAddedDuringTheWalkAreVisitedInTheirPlace) {
    build();
    std::vector<std::string> seen;
    scene.walk([&](SceneObject& o) {
        seen.push_back(o.name());
        // Children made while the walk is at their parent, or at a sibling before them, are met.
        if (o.name() == "a1") o.create_child("a12");
        if (o.name() == "a11") o.parent()->parent()->create_child("a3");
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a1", "a11", "a12", "a2", "a3", "b", "b1"}));
}

TEST_F(SceneWalk, AnEmptySceneCallsNothing) {
    int calls = 0;
    scene.walk([&](const SceneObject&) { return ++calls > 0; });
    EXPECT_EQ(calls, 0);
}

}  // namespace
