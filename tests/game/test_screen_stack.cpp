// The screen stack: only the top screen shows; opening pushes, back pops, the root stays.
#include "game/shell/screen_stack.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/probe.hpp"
#include "support/scene_holder.hpp"

namespace {

using nr::ObjectRef;
using nr::SceneObject;

struct Screens : nr::test::SceneHolder {
    SceneObject& menu = create("Menu");
    SceneObject& maps = create("Maps");
    SceneObject& match = create("Match");
    nr::ScreenStack stack;

    Screens() {
        maps.set_active(false);
        match.set_active(false);
        begin_play();
        stack.reset(&menu);
    }
    // The names of the screens shown, in creation order.
    std::string shown() const {
        std::string s;
        for (const SceneObject* o : {&menu, &maps, &match})
            if (o->active_self()) s += (s.empty() ? "" : " ") + o->name();
        return s;
    }
};

TEST(ScreenStack, OnlyTheTopShowsAndBackStopsAtTheRoot) {
    Screens s;
    EXPECT_EQ(s.shown(), "Menu");
    EXPECT_TRUE(s.stack.at_root());
    EXPECT_FALSE(s.stack.pop()) << "nothing under the root";
    EXPECT_EQ(s.shown(), "Menu");

    s.stack.push(&s.maps);
    EXPECT_EQ(s.shown(), "Maps");
    EXPECT_FALSE(s.stack.at_root());
    s.stack.replace(&s.match);  // the map selection gives way to the match
    EXPECT_EQ(s.shown(), "Match");
    EXPECT_EQ(s.stack.top(), ObjectRef(&s.match));
    EXPECT_TRUE(s.stack.pop()) << "back from the match leads to the menu, not the map selection";
    EXPECT_EQ(s.shown(), "Menu");
    EXPECT_TRUE(s.stack.at_root());

    // Replacing on the root alone opens over it.
    s.stack.replace(&s.match);
    EXPECT_EQ(s.shown(), "Match");
    s.stack.pop_to_root();
    EXPECT_EQ(s.shown(), "Menu");
}

TEST(ScreenStack, AScreenOpenedAgainIsNotStackedTwiceNorSwitchedOffAndOn) {
    Screens s;
    s.stack.push(&s.maps);
    s.stack.push(&s.match);
    std::vector<std::string> log;
    s.match.add_component<nr::test::Probe>().log = &log;
    log.clear();
    s.stack.push(&s.match);
    EXPECT_TRUE(log.empty()) << "the screen on top stays on";
    s.stack.push(&s.maps);  // back down to it
    EXPECT_EQ(s.shown(), "Maps");
    EXPECT_TRUE(s.stack.pop());
    EXPECT_EQ(s.shown(), "Menu");
    EXPECT_FALSE(s.stack.pop());
}

}  // namespace
