// The scenario steps that look at the layout: print-position (where a click must land) and
// expect-fit (labels that fit, buttons big enough to touch).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/button.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "platform/scenario.hpp"
#include "platform/scene.hpp"

using namespace nr;

namespace {

// Runs short scenario scripts against a scene built by hand and checks the exit code and the text
// written for the two layout steps. Each test adds buttons to the scene, hooks a window mapping or
// text measure into a ScenarioRunner where it needs one, then passes a script through run(). The
// scene is built on settings and the runner on the scene, so these members must stay declared in
// this order. Both streams live as long as the test, so output of several runs adds up in them.
struct LayoutSteps : ::testing::Test {
    MemorySettings settings;
    Scene scene{settings};
    Runner runner{scene};
    std::ostringstream out, err;

    SceneObject& button(const std::string& name, Vec2 pos, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = scene.create(name, parent);
        o.set_local_position({pos.x, pos.y, 0});
        o.set_size(size);
        o.add_component<Button>();
        return o;
    }
    // Parsing comes first, so a malformed script throws ScenarioError out of here instead of
    // giving an exit code.
    int run(const std::string& script, ScenarioRunner& r) { return r.run(parse_scenario(script), out, err); }
};

TEST(LayoutStepParsing, ReadsTheStepsAndRejectsWhatDoesNotFit) {
    // The quotes let the path hold a space and are not part of it.
    auto steps = parse_scenario("print-position \"Menu/Load Btn\"\nexpect-fit\n");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].verb, "print-position");
    EXPECT_EQ(steps[0].path, "Menu/Load Btn");
    EXPECT_EQ(steps[1].verb, "expect-fit");
    struct Bad {
        const char* line;
        const char* says;
    };
    // The last case is a known verb with one letter more, so matching a mere prefix would not
    // pass.
    for (const Bad& b : {Bad{"print-position", "needs a PATH"}, Bad{"expect-fit now", "takes nothing"},
                         Bad{"expect-fits", "unknown step"}}) {
        try {
            parse_scenario(b.line);
            ADD_FAILURE() << b.line << " was accepted";
        } catch (const ScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << b.line << ": " << e.what();
        }
    }
}

TEST_F(LayoutSteps, PrintPositionMapsTheCentreThroughTheWindow) {
    SceneObject& menu = scene.create("Menu");
    menu.set_local_position({100, -50, 0});
    button("Load_Btn", {20, 10}, {200, 120}, &menu);
    ScenarioRunner r(scene, runner);
    // The centre is the sum of both offsets, (120, -40), as nothing is turned. That maps to 270 +
    // 60 = 330 and 480 + 20 = 500; y flips.
    r.set_window_point([](Vec2 c) { return Vec2{270 + c.x / 2, 480 - c.y / 2}; });
    ASSERT_EQ(run("print-position Menu/Load_Btn\n", r), 0) << err.str();
    EXPECT_NE(out.str().find("position Menu/Load_Btn 330 500\n"), std::string::npos) << out.str();
}

TEST_F(LayoutSteps, PrintPositionFailsWithoutAWindowOrAnObject) {
    button("Load_Btn", {}, {200, 120});
    ScenarioRunner none(scene, runner);
    EXPECT_EQ(run("print-position Load_Btn\n", none), 1);
    EXPECT_NE(err.str().find("not available"), std::string::npos) << err.str();
    ScenarioRunner r(scene, runner);
    // With a mapping set, only the path lookup is left to fail.
    r.set_window_point([](Vec2 c) { return c; });
    EXPECT_EQ(run("print-position Nothing_Here\n", r), 1);
    EXPECT_NE(err.str().find("no object matches"), std::string::npos) << err.str();
}

TEST_F(LayoutSteps, ExpectFitNamesSmallButtonsOnScreenOnly) {
    button("Big", {}, {110, 110});
    button("Thin", {0, 300}, {200, 60});
    // Smaller than Thin both ways, so only its being inactive can keep it out of the report.
    SceneObject& hidden = button("Hidden_Tiny", {0, -300}, {20, 20});
    hidden.set_active(false);
    ScenarioRunner r(scene, runner);
    EXPECT_EQ(run("expect-fit\n", r), 1);
    const std::string why = err.str();
    EXPECT_NE(why.find("\"Thin\" is a button of 200 x 60"), std::string::npos) << why;
    EXPECT_EQ(why.find("Big"), std::string::npos) << why;
    EXPECT_EQ(why.find("Hidden_Tiny"), std::string::npos) << "an inactive button is not on screen";
}

TEST_F(LayoutSteps, ExpectFitReportsWhatTheTextMeasureFinds) {
    button("Big", {}, {160, 160});
    ScenarioRunner r(scene, runner);
    std::vector<std::string> found;
    // Captured by reference, so filling the list later changes what the next run finds.
    r.set_overflow_check([&found] { return found; });
    EXPECT_EQ(run("expect-fit\n", r), 0) << err.str();
    found = {"\"Money_Text\" (\"99999999\"): too wide", "\"Title\": 3 lines"};
    EXPECT_EQ(run("expect-fit\n", r), 1);
    EXPECT_NE(err.str().find("2 problems:\n  \"Money_Text\""), std::string::npos) << err.str();
}

}  // namespace
