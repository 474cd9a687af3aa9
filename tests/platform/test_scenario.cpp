/*
 * Covers the scenario script language in two stages: nr::parse_scenario turns text into
 * ScenarioStep records or throws a ScenarioError, and ScenarioRunner plays those steps on a scene,
 * returning 0 or 1 and writing its report to a stream. The parsing tests are tables of scripts
 * with the fields or errors they must give. The running tests share a fixture that builds one
 * small scene, in which press counters and a probe component record what reached the game. Its
 * run() plays a script and leaves the report and frame count in the fixture, so hooks and stored
 * keys must be set before it is called. State carries over from one run() to the next within a
 * test, which is why several tests compare differences instead of totals.
 */
#include "platform/scenario.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/button.hpp"
#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "platform/scene.hpp"

namespace {

using nr::ScenarioError;
using nr::ScenarioRunner;
using nr::ScenarioStep;
using nr::SceneObject;

// ---------------------------------------------------------------- parsing

struct ParseCase {
    // A row gives the line, the verb and the fields that verb fills. The fields left out keep
    // their defaults and are compared as well, so "frames 12" must also leave path, text, key and
    // file empty.
    const char* line;
    const char* verb;
    const char* path = "";
    const char* text = "";
    const char* key = "";
    const char* file = "";
    std::int64_t frames = 0;
    double seconds = 0.0;
    bool active = false;
    // The literal's type picks the alternative: 400 is held as an int, 0.25 as a double. A value
    // expected to be a float therefore needs a decimal point or an exponent in its row.
    std::variant<int, double> value = 0;
};

// The rows pin down where a line is cut. An unquoted expect-text path ends at the first blank and
// everything after that one blank is text, so "A  lead" gives " lead" and a trailing blank
// survives. An expect-key value is the last word, so "3Stone Tower 3" is the key "3Stone Tower"
// with value 3. Quotes keep blanks together where a path, key or file holds them.
TEST(ScenarioParse, EveryVerb) {
    // Backslashes are doubled here by C++: a script's \n becomes a line break, its \\n becomes one
    // backslash and an n, and a backslash before another letter, as in C:\x, stays as it is.
    const std::vector<ParseCase> cases = {
        {.line = "press Menu/New_Game_Btn", .verb = "press", .path = "Menu/New_Game_Btn"},
        {.line = "press Tower_UI/Wood Tower", .verb = "press", .path = "Tower_UI/Wood Tower"},
        {.line = "press \"Tower_UI/Wood Tower\"", .verb = "press", .path = "Tower_UI/Wood Tower"},
        {.line = "  press   Easy0_Tower/#3/Wood Tower  ", .verb = "press", .path = "Easy0_Tower/#3/Wood Tower"},
        {.line = "frames 12", .verb = "frames", .frames = 12},
        {.line = "frames 0", .verb = "frames", .frames = 0},
        {.line = "seconds 1.5", .verb = "seconds", .seconds = 1.5},
        {.line = "seconds 2", .verb = "seconds", .seconds = 2.0},
        {.line = "back", .verb = "back"},
        {.line = "expect-key Money 400", .verb = "expect-key", .key = "Money", .value = 400},
        {.line = "expect-key Money -3", .verb = "expect-key", .key = "Money", .value = -3},
        {.line = "expect-key 3Stone Tower 3", .verb = "expect-key", .key = "3Stone Tower", .value = 3},
        {.line = "expect-key \"a  b\" 3", .verb = "expect-key", .key = "a  b", .value = 3},
        {.line = "expect-key Snow_Time 0.25", .verb = "expect-key", .key = "Snow_Time", .value = 0.25},
        {.line = "expect-key Snow_Time 1e-3", .verb = "expect-key", .key = "Snow_Time", .value = 1e-3},
        {.line = "expect-key Speed 2.", .verb = "expect-key", .key = "Speed", .value = 2.0},
        {.line = "expect-text Money_Text 400", .verb = "expect-text", .path = "Money_Text", .text = "400"},
        {.line = "expect-text Enemy_Text Enemy  11", .verb = "expect-text", .path = "Enemy_Text", .text = "Enemy  11"},
        {.line = "expect-text A  lead", .verb = "expect-text", .path = "A", .text = " lead"},
        {.line = "expect-text A tail ", .verb = "expect-text", .path = "A", .text = "tail "},
        {.line = "expect-text Info Wave 3\\nLife 20", .verb = "expect-text", .path = "Info", .text = "Wave 3\nLife 20"},
        {.line = "expect-text Info a\\\\nb", .verb = "expect-text", .path = "Info", .text = "a\\nb"},
        {.line = "expect-text Info C:\\x", .verb = "expect-text", .path = "Info", .text = "C:\\x"},
        {.line = "expect-text Info", .verb = "expect-text", .path = "Info", .text = ""},
        {.line = "expect-text \"Tower_UI/Wood Tower\" Wood Tower", .verb = "expect-text", .path = "Tower_UI/Wood Tower",
         .text = "Wood Tower"},
        {.line = "expect-active Menu true", .verb = "expect-active", .path = "Menu", .active = true},
        {.line = "expect-active Tower_UI/Wood Tower false", .verb = "expect-active", .path = "Tower_UI/Wood Tower"},
        {.line = "expect-active \"Tower_UI/Wood Tower\" true", .verb = "expect-active", .path = "Tower_UI/Wood Tower",
         .active = true},
        {.line = "screenshot shots/menu.png", .verb = "screenshot", .file = "shots/menu.png"},
        {.line = "screenshot \"my shots/menu.png\"", .verb = "screenshot", .file = "my shots/menu.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto steps = nr::parse_scenario(c.line);
        // Has to be fatal, since steps[0] is read next and an empty result has no such element.
        ASSERT_EQ(steps.size(), 1u);
        const ScenarioStep& s = steps[0];
        EXPECT_EQ(s.line, 1);
        EXPECT_EQ(s.verb, c.verb);
        EXPECT_EQ(s.path, c.path);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.key, c.key);
        EXPECT_EQ(s.file, c.file);
        EXPECT_EQ(s.frames, c.frames);
        EXPECT_DOUBLE_EQ(s.seconds, c.seconds);
        EXPECT_EQ(s.active, c.active);
        // For the other verbs value is left unchecked, as they do not set it.
        if (s.verb == "expect-key") {
            // Also fatal, because std::get throws when the variant holds the other type. This is
            // what tells "2." (a double) from "2" (an int).
            ASSERT_EQ(s.value.index(), c.value.index()) << "int or float";
            if (auto* i = std::get_if<int>(&c.value)) EXPECT_EQ(std::get<int>(s.value), *i);
            else EXPECT_DOUBLE_EQ(std::get<double>(s.value), std::get<double>(c.value));
        }
    }
}

// Kept apart from the table above because a NaN equals nothing, itself included, so
// EXPECT_DOUBLE_EQ could not check it. The spellings also show that upper and lower case are both
// taken.
TEST(ScenarioParse, NanAndInfinityAreFloats) {
    for (const char* v : {"nan", "NaN", "inf", "-inf", "Infinity"}) {
        SCOPED_TRACE(v);
        auto steps = nr::parse_scenario(std::string("expect-key k ") + v);
        ASSERT_EQ(steps.size(), 1u);
        ASSERT_TRUE(std::holds_alternative<double>(steps[0].value));
        double d = std::get<double>(steps[0].value);
        EXPECT_TRUE(std::isnan(d) || std::isinf(d));
    }
}

TEST(ScenarioParse, CommentsBlankLinesAndLineNumbers) {
    const std::string script =
        "# a comment\n"
        "\n"
        "   \t \n"
        "  # an indented comment\n"
        "press A\r\n"
        "frames 2\n"
        "#press B\n"
        "back";
    auto steps = nr::parse_scenario(script);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].line, 5);
    EXPECT_EQ(steps[0].path, "A") << "the CR of a CRLF line is not part of the path";
    EXPECT_EQ(steps[0].source, "press A");
    EXPECT_EQ(steps[1].line, 6);
    EXPECT_EQ(steps[1].frames, 2);
    EXPECT_EQ(steps[2].line, 8);
    EXPECT_EQ(steps[2].verb, "back");
    // A script without steps is valid and gives an empty list, not an error.
    EXPECT_TRUE(nr::parse_scenario("").empty());
    EXPECT_TRUE(nr::parse_scenario("# only\n\n").empty());
}

// A script that must be refused, the line the error has to name, counted from 1, and a fragment of
// its message.
struct BadCase {
    const char* script;
    int line;
    const char* reason;
};

TEST(ScenarioParse, BadLinesNameTheLine) {
    const std::vector<BadCase> cases = {
        {"press A\n\nprss A", 3, "unknown step \"prss\""},
        {"jump", 1, "unknown step \"jump\""},
        {"press", 1, "press needs a PATH"},
        {"press \"A/B", 1, "no closing"},
        {"press \"A\" B", 1, "unexpected text after the quoted PATH"},
        {"press \"\"", 1, "empty"},
        {"frames", 1, "frames needs"},
        {"frames -1", 1, "frames needs"},
        {"frames 2.5", 1, "frames needs"},
        {"frames ten", 1, "frames needs"},
        {"seconds", 1, "seconds needs"},
        {"seconds -1", 1, "seconds needs"},
        {"seconds inf", 1, "seconds needs"},
        {"seconds 1s", 1, "seconds needs"},
        {"back now", 1, "back takes nothing"},
        {"expect-key Money", 1, "expect-key needs KEY VALUE"},
        {"expect-key Money four", 1, "\"four\" is not a number"},
        {"expect-key Money 1.2.3", 1, "is not a number"},
        {"expect-key Money 99999999999", 1, "does not fit in an int"},
        {"expect-text", 1, "expect-text needs PATH TEXT"},
        {"expect-text \"A B", 1, "no closing"},
        {"expect-text \"A B\"x", 1, "a blank must follow"},
        {"expect-active A", 1, "expect-active needs PATH true|false"},
        {"expect-active A yes", 1, "true or false"},
        {"screenshot", 1, "screenshot needs a FILE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            nr::parse_scenario(c.script);
            // Reached when nothing was thrown. It does not end the test, so the remaining rows are
            // still tried.
            ADD_FAILURE() << "no error";
        } catch (const ScenarioError& e) {
            EXPECT_EQ(e.line(), c.line);
            std::string what = e.what();
            EXPECT_EQ(what.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
}

// ---------------------------------------------------------------- running

struct RunCase {
    // code is what run() must return: 0 when the script passes, 1 when a step fails. The two lists
    // hold fragments, so a row need not spell out the whole output.
    const char* script;
    int code;
    std::vector<const char*> shown;      // must appear in the output
    std::vector<const char*> not_shown;  // must not
};

// Records what the frames deliver to a component.
class FrameProbe : public nr::ComponentOf<FrameProbe> {
public:
    void start() override { ++starts; }
    void update(float) override {
        // Counted before the checks below, so the first update is number 1 in backs and quit_after
        // = 5 asks to quit during the fifth.
        ++updates;
        if (scene().input().back_pressed) backs.push_back(updates);
        if (quit_after > 0 && updates >= quit_after) scene().request_quit();
    }
    int starts = 0;
    int updates = 0;
    std::vector<int> backs;  // update numbers that saw the back key
    // 0 means never. The count includes the extra frame a run makes on a scene that has not run
    // yet.
    int quit_after = 0;
};

// Counts flushes, to see that expect-key reads what was made permanent.
class CountingSettings : public nr::MemorySettings {
public:
    // Does not pass the call on to MemorySettings; it counts it and returns true.
    bool flush() override {
        ++flushes;
        return true;
    }
    int flushes = 0;
};

// A small scene:
//   Canvas/Menu/{New_Game_Btn, Off_Btn (off), Locked_Btn (not interactable), Plain (no button)}
//   Canvas/Hidden (off)/Inner_Btn
//   Canvas/Tower_UI/Wood Tower, Canvas/Shop/Wood Tower (buttons with a child label)
//   Canvas/Places/Place x3/Tower (labels T0..T2), Canvas/Many/Dup x12
//   Canvas/Money_Text "400", Canvas/Panel/Title "Enemy  11", Canvas/Lines "a\nb", Canvas/Quit_Btn
class ScenarioRun : public ::testing::Test {
protected:
    // The tests rely on the names, the order of same-named children and the label texts built
    // here, so a change in this tree can alter the matches and the messages they expect.
    ScenarioRun() {
        SceneObject& canvas = scene.create("Canvas");
        SceneObject& menu = scene.create("Menu", &canvas);
        add_button("New_Game_Btn", menu, &new_game_presses);
        // The buttons that must refuse a press all count into wrong_presses, so one that gets
        // through by mistake shows up there.
        add_button("Off_Btn", menu, &wrong_presses).set_active(false);
        add_button("Locked_Btn", menu, &wrong_presses).get_component<nr::Button>()->interactable = false;
        scene.create("Plain", &menu);
        SceneObject& hidden = scene.create("Hidden", &canvas);
        add_button("Inner_Btn", hidden, &wrong_presses);
        // Inner_Btn itself stays switched on and is inactive through its parent alone. The tests
        // need that to see the failure name Canvas/Hidden as the cause.
        hidden.set_active(false);

        SceneObject& ui = scene.create("Tower_UI", &canvas);
        // Two buttons share the name "Wood Tower" but have separate counters, so a test can tell
        // which of them was pressed.
        add_label(add_button("Wood Tower", ui, &ui_presses), "Text", "Wood Tower");
        SceneObject& shop = scene.create("Shop", &canvas);
        add_label(add_button("Wood Tower", shop, &shop_presses), "Text", "Wood Tower");

        SceneObject& places = scene.create("Places", &canvas);
        // The three parents have the same path and differ just in their child number, which is
        // what "#2" in a script picks: Places/#2/Tower is the label reading "T2".
        for (int i = 0; i < 3; ++i) add_label(scene.create("Place", &places), "Tower", "T" + std::to_string(i));
        SceneObject& many = scene.create("Many", &canvas);
        // A report of several matches lists ten and sums up the rest, so twelve objects give "...
        // and 2 more".
        for (int i = 0; i < 12; ++i) scene.create("Dup", &many);

        add_label(canvas, "Money_Text", "400");
        add_label(scene.create("Panel", &canvas), "Title", "Enemy  11");
        add_label(canvas, "Lines", "a\nb");
        scene.create("Quit_Btn", &canvas).add_component<nr::Button>().on_click([this] { scene.request_quit(); });
        probe = &scene.create("Probe", &canvas).add_component<FrameProbe>();
    }

    // The click handler keeps the counter's address and adds to it at each click, so the counter
    // has to live as long as the button can be pressed. The fixture's own fields do.
    SceneObject& add_button(const char* name, SceneObject& parent, int* counter) {
        SceneObject& o = scene.create(name, &parent);
        o.add_component<nr::Button>().on_click([counter] { ++*counter; });
        return o;
    }

    SceneObject& add_label(SceneObject& parent, const char* name, const std::string& text) {
        SceneObject& o = scene.create(name, &parent);
        o.add_component<nr::Label>().text = text;
        return o;
    }

    // Runs a script; the output (echo and failures) lands in `out`.
    int run(const std::string& script, float frame_time = 1.0f / 60.0f) {
        // Each call makes a new ScenarioRunner on the same scene and frame loop. frames_run thus
        // starts from zero, while the probe, the press counters and the clock go on from the
        // previous script.
        ScenarioRunner r(scene, runner, frame_time, screenshot);
        // Unset hooks are not handed over. The screenshot function is passed in either way, and an
        // empty one is a case of its own in the Screenshots test.
        if (before) r.set_before_frame(before);
        if (after) r.set_after_frame(after);
        // Drops the previous script's output, so a check cannot match old text.
        out.str("");
        int code = r.run(nr::parse_scenario(script), out);
        frames_run = r.frames_run();
        return code;
    }

    // Runs each script and checks its exit code and output.
    void check(const std::vector<RunCase>& cases) {
        // The rows run in order on one scene, so presses add up over the table and the caller
        // checks the totals afterwards.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.script);
            EXPECT_EQ(run(c.script), c.code);
            const std::string text = out.str();
            for (const char* s : c.shown) EXPECT_NE(text.find(s), std::string::npos) << "missing: " << s << "\n" << text;
            for (const char* s : c.not_shown)
                EXPECT_EQ(text.find(s), std::string::npos) << "unexpected: " << s << "\n" << text;
        }
    }

    // The order of these three matters: the scene is built on the settings and the runner on the
    // scene. Members are constructed in the order declared and destroyed in reverse.
    CountingSettings settings;
    nr::Scene scene{settings};
    nr::Runner runner{scene};
    FrameProbe* probe = nullptr;
    int new_game_presses = 0;
    int ui_presses = 0;
    int shop_presses = 0;
    // Has to stay 0: it counts presses on buttons that are off, hidden or locked.
    int wrong_presses = 0;
    ScenarioRunner::ScreenshotFn screenshot;
    // Called before a frame; returning false interrupts the run.
    ScenarioRunner::BeforeFrameFn before;
    ScenarioRunner::AfterFrameFn after;
    std::ostringstream out;
    std::int64_t frames_run = 0;
};

// The comment line is neither echoed nor counted: three lines of script, two steps.
TEST_F(ScenarioRun, EchoesEachStepAndClosesWithTheCount) {
    EXPECT_EQ(run("# start\npress Menu/New_Game_Btn\nexpect-text Money_Text 400\n"), 0);
    EXPECT_EQ(out.str(), "> press Menu/New_Game_Btn\n> expect-text Money_Text 400\nscenario passed: 2 steps\n");
    EXPECT_EQ(new_game_presses, 1);
}

// The extra frame lets components start before a step looks at them. It depends on whether the
// scene has run, not on the ScenarioRunner being new, so the second run adds none.
TEST_F(ScenarioRun, FirstFrameRunsBeforeTheFirstStep) {
    EXPECT_EQ(run("expect-active Probe true"), 0);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(frames_run, 1);
    // A scene that already ran gets no extra frame.
    EXPECT_EQ(run("expect-active Probe true"), 0);
    EXPECT_EQ(frames_run, 0);
    EXPECT_EQ(probe->updates, 1);
}

TEST_F(ScenarioRun, TheFirstFailureStopsTheRun) {
    EXPECT_EQ(run("# c\n\nexpect-text Money_Text 390\npress Menu/New_Game_Btn"), 1);
    EXPECT_EQ(out.str(), "> expect-text Money_Text 390\nline 3: expect-text Money_Text: expected \"390\", got \"400\"\n");
    EXPECT_EQ(new_game_presses, 0);
}


// A path matches whole names counted from the end of an object's full path, and it must fit
// exactly one object. "Tower_UI/Wood Tower" does; "Wood Tower" alone fits two and fails with both
// listed. Near misses such as "new_game" yield suggestions in the error but are not pressed.
TEST_F(ScenarioRun, PathsMatchTheEndOfOneFullPath) {
    const std::vector<RunCase> cases = {
        {"press Tower_UI/Wood Tower", 0, {"scenario passed: 1 step"}, {}},
        {"press \"Shop/Wood Tower\"", 0, {"scenario passed"}, {}},
        {"press Canvas/Menu/New_Game_Btn", 0, {"scenario passed"}, {}},
        {"expect-text \"Shop/Wood Tower\" Wood Tower", 0, {"scenario passed"}, {}},
        {"expect-text Places/#2/Tower T2", 0, {"scenario passed"}, {}},
        {"expect-text #0/Tower T0", 0, {"scenario passed"}, {}},
        {"expect-active Tower_UI/Wood Tower true", 0, {"scenario passed"}, {}},
        {"press Wood Tower",
         1,
         {"line 1: press Wood Tower: 2 objects match \"Wood Tower\":", "\n  Canvas/Tower_UI/Wood Tower",
          "\n  Canvas/Shop/Wood Tower"},
         {"scenario passed"}},
        {"expect-text Tower T0", 1, {"3 objects match \"Tower\"", "Canvas/Places/Place/Tower"}, {}},
        {"expect-text Places/Place T0", 1, {"3 objects match", "(child #0)", "(child #2)"}, {}},
        {"expect-active Dup true", 1, {"12 objects match", "... and 2 more"}, {}},
        {"press Menu/Nope", 1, {"no object matches \"Menu/Nope\"", "no object is named like \"Nope\""}, {}},
        {"press Main/New_Game_Btn",
         1,
         {"no object matches \"Main/New_Game_Btn\"; objects matching \"New_Game_Btn\":", "\n  Canvas/Menu/New_Game_Btn"},
         {}},
        {"press new_game", 1, {"objects named like \"new_game\":", "Canvas/Menu/New_Game_Btn"}, {}},
        {"expect-text Places/#5/Tower T2", 1, {"no object matches \"Places/#5/Tower\""}, {}},
        {"expect-text Canvas/Many T0", 1, {"has no Label, nor has any object below it"}, {}},
    };
    const int before_ui = ui_presses, before_shop = shop_presses;
    check(cases);
    // Only the two scripts that name one of them pressed it; the ambiguous one pressed neither.
    EXPECT_EQ(ui_presses - before_ui, 1);
    // Of the rows naming New_Game_Btn, the full path is the one that matches. "Main/New_Game_Btn"
    // and "new_game" fail, so the count checked next is 1.
    EXPECT_EQ(shop_presses - before_shop, 1);
    EXPECT_EQ(new_game_presses, 1);
}

// The message names the object that is switched off, which may be a parent of the button: Off_Btn
// is off itself, Inner_Btn because of Canvas/Hidden.
TEST_F(ScenarioRun, PressFailsOnButtonsThatCannotBePressed) {
    const std::vector<RunCase> cases = {
        {"press Menu/Off_Btn", 1, {"line 1: press Menu/Off_Btn: \"Canvas/Menu/Off_Btn\" is not active (it is switched off)"}, {}},
        {"press Inner_Btn", 1, {"\"Canvas/Hidden/Inner_Btn\" is not active (Canvas/Hidden is switched off)"}, {}},
        {"press Locked_Btn", 1, {"\"Canvas/Menu/Locked_Btn\" is not interactable"}, {}},
        {"press Menu/Plain", 1, {"\"Canvas/Menu/Plain\" has no Button"}, {}},
        {"press Money_Text", 1, {"has no Button"}, {}},
    };
    check(cases);
    EXPECT_EQ(wrong_presses, 0);
    EXPECT_FALSE(scene.selected_control()) << "a refused press selects nothing";
}

TEST_F(ScenarioRun, PressSelectsTheControl) {
    EXPECT_EQ(run("press Menu/New_Game_Btn"), 0);
    // Fatal, because the next line reads the path through the selected object.
    ASSERT_TRUE(scene.selected_control());
    EXPECT_EQ(scene.selected_control().get()->full_path(), "Canvas/Menu/New_Game_Btn");
}

// Texts must match to the blank: "400 " is not "400", and two spaces are not one. A path to an
// object without a label of its own reads the one below it, as Panel does with Title. Line breaks
// are shown as \n in the error, which keeps it on one line.
TEST_F(ScenarioRun, ExpectText) {
    const std::vector<RunCase> cases = {
        {"expect-text Money_Text 400", 0, {}, {}},
        {"expect-text Money_Text 400 ", 1, {"expected \"400 \", got \"400\""}, {}},
        {"expect-text Panel Enemy  11", 0, {}, {}},
        {"expect-text Panel Enemy 11", 1, {"line 1: expect-text Panel: expected \"Enemy 11\", got \"Enemy  11\""}, {}},
        {"expect-text Lines a\\nb", 0, {}, {}},
        {"expect-text Lines a b", 1, {"got \"a\\nb\""}, {}},
        {"expect-text Menu/Plain x", 1, {"\"Canvas/Menu/Plain\" has no Label"}, {}},
    };
    check(cases);
}

// What counts is whether the object is active in the tree, not its own switch: Inner_Btn is on,
// yet reads as false under the hidden parent.
TEST_F(ScenarioRun, ExpectActive) {
    const std::vector<RunCase> cases = {
        {"expect-active Menu/New_Game_Btn true", 0, {}, {}},
        {"expect-active Hidden/Inner_Btn false", 0, {}, {}},
        {"expect-active Hidden/Inner_Btn true", 1,
         {"line 1: expect-active Hidden/Inner_Btn: expected true, got false (Canvas/Hidden is switched off)"}, {}},
        {"expect-active Menu/New_Game_Btn false", 1, {"expected false, got true"}, {}},
    };
    check(cases);
}

// The type is part of the check: 400.0 does not match the int 400, nor 1 a float. Around 0.5 a
// difference of 0.00009 passes and 0.0002 fails. A key that is not stored fails even against 0, so
// a missing key cannot pass for a zero, and key names are case-sensitive.
TEST_F(ScenarioRun, ExpectKeyComparesIntsExactlyAndFloatsWithinATolerance) {
    settings.set_int("Money", 400);
    settings.set_int("3Stone Tower", 3);
    settings.set_float("Snow_Time", 0.5f);
    // A float cannot hold this number exactly; the nearest is 123456.703125. That is 0.003125 from
    // the double 123456.7, more than the difference refused near 0.5, and the row must still pass.
    settings.set_float("Big", 123456.7f);
    // NaN == NaN is false, so "expect-key Broken nan" passes just because NaN is handled apart
    // from the tolerance.
    settings.set_float("Broken", std::numeric_limits<float>::quiet_NaN());
    settings.set_float("Far", std::numeric_limits<float>::infinity());
    const std::vector<RunCase> cases = {
        {"expect-key Money 400", 0, {}, {}},
        {"expect-key Money 399", 1, {"line 1: expect-key Money: expected 399, got 400"}, {}},
        {"expect-key Money 400.0", 1, {"expected the float 400, got the int 400"}, {}},
        {"expect-key 3Stone Tower 3", 0, {}, {}},
        {"expect-key 3Stone Tower 4", 1, {"expect-key 3Stone Tower: expected 4, got 3"}, {}},
        {"expect-key Snow_Time 0.5", 0, {}, {}},
        {"expect-key Snow_Time 5e-1", 0, {}, {}},
        {"expect-key Snow_Time 0.50009", 0, {}, {}},
        {"expect-key Snow_Time 0.49991", 0, {}, {}},
        {"expect-key Snow_Time 0.5002", 1, {"expected 0.5002, got 0.5"}, {}},
        {"expect-key Snow_Time 1", 1, {"expected the int 1, got the float 0.5"}, {}},
        {"expect-key Snow_Time nan", 1, {"got 0.5"}, {}},
        {"expect-key Big 123456.7", 0, {}, {}},
        {"expect-key Big 123456.9", 1, {"expected 123456.9"}, {}},
        {"expect-key Broken nan", 0, {}, {}},
        {"expect-key Broken 0.0", 1, {"got nan"}, {}},
        {"expect-key Far inf", 0, {}, {}},
        {"expect-key Far -inf", 1, {}, {}},
        {"expect-key Absent 0", 1, {"expected 0, but the key is not stored"}, {}},
        {"expect-key Absent 0.0", 1, {"but the key is not stored"}, {}},
        {"expect-key money 400", 1, {"not stored"}, {}},
    };
    check(cases);
}

TEST_F(ScenarioRun, ExpectKeyFlushesTheStoreFirst) {
    ASSERT_EQ(run("frames 0"), 0);  // the first frame runs here, with its own flush
    settings.set_int("Money", 1);
    const int flushes = settings.flushes;
    EXPECT_EQ(run("expect-key Money 1"), 0);
    // One expect-key gives exactly one flush. With no frame run, as the next line checks, the
    // flush must come from the step itself.
    EXPECT_EQ(settings.flushes, flushes + 1);
    EXPECT_EQ(frames_run, 0);
}

struct FrameCase {
    // The script, the length of one frame in seconds and the number of frames it must run.
    const char* script;
    float frame_time;
    int frames;
};

// Seconds are rounded up to whole frames: 0.1 s at 0.03 s a frame is 3.33, so 4 frames run. 0.09 s
// must still give 3, although 0.03f lies slightly below 0.03 and the plain quotient comes out just
// above 3; rounding up without some slack would give 4.
TEST_F(ScenarioRun, FramesAndSecondsRunWholeFrames) {
    const std::vector<FrameCase> cases = {
        {"frames 5", 1.0f / 60.0f, 5},     {"frames 0", 1.0f / 60.0f, 0},     {"seconds 1", 1.0f / 60.0f, 60},
        {"seconds 0.5", 1.0f / 60.0f, 30}, {"seconds 0.01", 1.0f / 60.0f, 1}, {"seconds 0", 1.0f / 60.0f, 0},
        {"seconds 0.1", 0.03f, 4},         {"seconds 0.09", 0.03f, 3},        {"frames 2\nseconds 0.1", 0.05f, 4},
    };
    runner.frame(1.0f / 60.0f);  // past the first frame, so the counts are exact
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The scene goes on from row to row, so updates and time are measured from here.
        const int updates = probe->updates;
        const double time = scene.time();
        EXPECT_EQ(run(c.script, c.frame_time), 0);
        EXPECT_EQ(frames_run, c.frames);
        EXPECT_EQ(probe->updates - updates, c.frames);
        EXPECT_NEAR(scene.time() - time, c.frames * static_cast<double>(c.frame_time), 1e-6);
    }
}

// Traced by update number: the frame above is 1, expect-active runs none, and "frames 3" makes 2
// to 4, with the key down in 2. In the second script "frames 2" makes 5 and 6, the two backs wait
// for the next frame, and 7 sees the key while 8 does not.
TEST_F(ScenarioRun, BackGoesDownInTheNextFrameOnly) {
    runner.frame(1.0f / 60.0f);
    EXPECT_EQ(run("back\nexpect-active Probe true\nframes 3"), 0);
    EXPECT_EQ(probe->backs, std::vector<int>{2});
    EXPECT_EQ(run("frames 2\nback\nback\nframes 1\nframes 1"), 0);
    EXPECT_EQ(probe->backs, (std::vector<int>{2, 7})) << "two backs in a row are one key press";
    EXPECT_FALSE(scene.input().back_pressed);
}

// A quit is a normal end, so the result is 0 even though the next step would have failed. The
// quitting step counts among the two run, the later ones are not echoed, and the quit line stands
// in place of "scenario passed".
TEST_F(ScenarioRun, QuitDuringAPressEndsTheRunWithSuccess) {
    EXPECT_EQ(run("frames 1\npress Quit_Btn\nexpect-text Money_Text nonsense\npress Menu/New_Game_Btn"), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("> press Quit_Btn\nthe game quit at line 2 (2 steps run)\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("expect-text"), std::string::npos) << text;
    EXPECT_EQ(text.find("scenario passed"), std::string::npos) << text;
    EXPECT_EQ(new_game_presses, 0);
}

TEST_F(ScenarioRun, QuitDuringFramesStopsTheFrames) {
    probe->quit_after = 5;
    // The scene has not run yet, so the first frame is update 1 and the quit comes in the fourth
    // of the hundred frames.
    EXPECT_EQ(run("frames 100\npress Menu/New_Game_Btn"), 0);
    EXPECT_EQ(probe->updates, 5) << "no frame after the one that asked to quit";
    EXPECT_NE(out.str().find("the game quit at line 1"), std::string::npos) << out.str();
    EXPECT_EQ(new_game_presses, 0);
}

TEST_F(ScenarioRun, Screenshots) {
    std::vector<std::string> shots;
    bool ok = true;
    // The result tells the runner whether the picture was written; false fails the step. The
    // lambda holds references to this test's locals, so it must not be called after the test ends.
    screenshot = [&](const std::filesystem::path& p) {
        shots.push_back(p.string());
        return ok;
    };
    EXPECT_EQ(run("screenshot shots/a.png\nscreenshot \"b c.png\""), 0);
    EXPECT_EQ(shots, (std::vector<std::string>{"shots/a.png", "b c.png"}));
    // The lambda sees this change through its reference, so the next screenshot fails without a
    // new function being set.
    ok = false;
    EXPECT_EQ(run("screenshot d.png\nframes 1"), 1);
    EXPECT_NE(out.str().find("line 1: screenshot d.png: could not write the picture"), std::string::npos) << out.str();
    // With no function at all the step still parses but fails when it runs, with a message of its
    // own.
    screenshot = nullptr;
    EXPECT_EQ(run("screenshot e.png"), 1);
    EXPECT_NE(out.str().find("screenshots are not available"), std::string::npos) << out.str();
}

TEST_F(ScenarioRun, HooksRunAroundEveryFrameAndCanInterrupt) {
    int befores = 0, afters = 0;
    // The fourth call returns false, and it comes before the fourth frame. That frame does not run
    // and gets no after call, hence 4 befores but 3 afters and 3 updates. Unlike a quit, an
    // interruption makes the run return 1.
    before = [&] { return ++befores < 4; };
    after = [&] { ++afters; };
    EXPECT_EQ(run("frames 10\npress Menu/New_Game_Btn"), 1);
    EXPECT_NE(out.str().find("line 1: interrupted during frames"), std::string::npos) << out.str();
    EXPECT_EQ(befores, 4);
    EXPECT_EQ(afters, 3) << "the first frame and two of the ten";
    EXPECT_EQ(probe->updates, 3);
    EXPECT_EQ(new_game_presses, 0);
}

}  // namespace
