#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/button.hpp"
#include "platform/input.hpp"
#include "platform/label.hpp"
#include "platform/memory_settings.hpp"
#include "platform/object_path.hpp"
#include "platform/replay_file.hpp"
#include "platform/replay_player.hpp"
#include "platform/replay_recorder.hpp"
#include "platform/runner.hpp"
#include "platform/scene.hpp"
#include "platform/state_hash.hpp"

namespace {

using nr::Replay;
using nr::ReplayError;
using nr::ReplayEvent;

// ---------------------------------------------------------------- reading

TEST(ReplayParse, ReadsEveryRecord) {
    const Replay r = nr::parse_replay(
        "nineroads-replay 1\n"
        "# a comment\n"
        "flag lang \"ko\"\n"
        "seed 4294967295\n"
        "store int \"1Wood Tower\" -7\n"
        "store float \"a \\\"q\\\" \\\\ \\x01\" nan\n"
        "tap 0 \"Canvas/Menu/New_Game_Btn\"\n"
        "frames 0 0.016666668*3 0.02\r\n"
        "\n"
        "hash 3 00000000000000ff\n"
        "press 4 -1.5 2e3\n"
        "release 4 0 0\n"
        "click 4 5 6\n"
        "key 4 p\n"
        "back 4\n"
        "keyboard 4\n"
        "speed 4 2\n"
        "pause 4 on\n"
        "pointer 4 7 -8.25\n"
        "frames 4 0.02*2\n"
        "end 6 abcdef0123456789\n");
    EXPECT_EQ(r.flag("lang"), "ko");
    EXPECT_EQ(r.flag("ads", "ok"), "ok");
    EXPECT_EQ(r.seed, 4294967295u);
    ASSERT_EQ(r.store.size(), 2u);
    EXPECT_EQ(r.store[0].key, "1Wood Tower");
    EXPECT_EQ(std::get<int>(r.store[0].value), -7);
    EXPECT_EQ(r.store[1].key, "a \"q\" \\ \x01");
    EXPECT_TRUE(std::isnan(std::get<float>(r.store[1].value)));
    // The second frames line runs on the 0.02 of the first: one run.
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_EQ(r.runs[0].count, 3);
    EXPECT_EQ(r.runs[0].dt, 1.0f / 60.0f);
    EXPECT_EQ(r.runs[1].first, 3);
    EXPECT_EQ(r.runs[1].count, 3);
    EXPECT_EQ(r.frame_count(), 6);
    ASSERT_EQ(r.events.size(), 11u);
    EXPECT_EQ(r.events[0].kind, ReplayEvent::Kind::Tap);
    EXPECT_EQ(r.events[0].path, "Canvas/Menu/New_Game_Btn");
    EXPECT_EQ(r.events[1].kind, ReplayEvent::Kind::Hash);
    EXPECT_EQ(r.events[1].hash, 0xffu);
    EXPECT_EQ(r.events[2].point.x, -1.5f);
    EXPECT_EQ(r.events[2].point.y, 2000.0f);
    EXPECT_EQ(r.events[3].kind, ReplayEvent::Kind::Release);
    EXPECT_EQ(r.events[4].kind, ReplayEvent::Kind::Click);
    EXPECT_EQ(r.events[4].point.y, 6.0f);
    EXPECT_EQ(r.events[5].key, 'p');
    EXPECT_EQ(r.events[7].kind, ReplayEvent::Kind::Keyboard);
    EXPECT_EQ(r.events[8].number, 2);
    EXPECT_EQ(r.events[9].number, 1);
    EXPECT_EQ(r.events[9].line, 18);
    EXPECT_EQ(r.events[10].kind, ReplayEvent::Kind::Pointer);
    EXPECT_EQ(r.events[10].point.y, -8.25f);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.final_hash, 0xabcdef0123456789u);
}

TEST(ReplayParse, AFileWithoutItsEndLinePlaysWhatItHas) {
    const Replay r = nr::parse_replay("nineroads-replay 1\nframes 0 0.5*4\nhash 3 1\n");
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.frame_count(), 4);
}

TEST(ReplayParse, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"", 1, "empty"},
        {"P1 replay\n", 1, "not a Nine Roads replay"},
        {"nineroads-replayer 1\n", 1, "not a Nine Roads replay"},
        {"nineroads-replay 2\nframes 0 1\n", 1, "version 2; this game plays version 1"},
        {"nineroads-replay one\n", 1, "the version"},
        {"nineroads-replay 1\nseed -1\n", 2, "not a whole number"},
        {"nineroads-replay 1\nseed 4294967296\n", 2, "seed"},
        {"nineroads-replay 1\nstore text \"k\" 1\n", 2, "int or float"},
        {"nineroads-replay 1\nstore int \"k\" 1.5\n", 2, "whole number"},
        {"nineroads-replay 1\nstore int \"k 1\n", 2, "no closing"},
        {"nineroads-replay 1\nstore int \"k\\q\" 1\n", 2, "unknown escape"},
        {"nineroads-replay 1\nflag lang\n", 2, "flag NAME VALUE"},
        {"nineroads-replay 1\n\nframes 0 0.1\nseed 3\n", 4, "before the first frame"},
        {"nineroads-replay 1\nframes 1 0.1\n", 2, "frames from 1 where frame 0"},
        {"nineroads-replay 1\nframes 0 0.1\nframes 0 0.1\n", 3, "where frame 1 comes next"},
        {"nineroads-replay 1\nframes 0 0.1*0\n", 2, "repeat count"},
        {"nineroads-replay 1\nframes 0 0.1*x\n", 2, "repeat count"},
        {"nineroads-replay 1\nframes 0 0.1*9999999999999\n", 2, "more frames than"},
        {"nineroads-replay 1\nframes 0 -0.1\n", 2, "0 to 1 seconds"},
        {"nineroads-replay 1\nframes 0 inf\n", 2, "finite"},
        {"nineroads-replay 1\nframes 0 0.0166abc\n", 2, "not a number"},
        {"nineroads-replay 1\nframes 0\n", 2, "frames FRAME DT"},
        {"nineroads-replay 1\nframes 0 0.1\npress 0 1 2\n", 3, "press for frame 0 where frame 1"},
        {"nineroads-replay 1\npress 0 1\n", 2, "press|release|click|pointer FRAME X Y"},
        {"nineroads-replay 1\npointer 0 inf 2\n", 2, "finite"},
        {"nineroads-replay 1\npress 0 nan 2\n", 2, "finite"},
        {"nineroads-replay 1\nkey 0 P\n", 2, "one letter a to z"},
        {"nineroads-replay 1\nspeed 0 0\n", 2, "1 or more"},
        {"nineroads-replay 1\npause 0 yes\n", 2, "on or off"},
        {"nineroads-replay 1\njump 0\n", 2, "unknown record \"jump\""},
        {"nineroads-replay 1\nback\n", 2, "needs a frame number"},
        {"nineroads-replay 1\nframes 0 0.1\nhash 3 12\n", 3, "a hash for frame 3 after frame 0"},
        {"nineroads-replay 1\nframes 0 0.1\nhash 0 xyz\n", 3, "16 hex digits"},
        {"nineroads-replay 1\nframes 0 0.1\nend 2 0\n", 3, "counts 2 frames, the file holds 1"},
        {"nineroads-replay 1\nframes 0 0.1\nend 1 0\nframes 1 0.1\n", 4, "after the end line"},
        // A file cut in the middle of a line.
        {"nineroads-replay 1\nframes 0 0.1\ntap 1 \"Canvas/Me", 3, "no closing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            nr::parse_replay(c.text);
            ADD_FAILURE() << "no error";
        } catch (const ReplayError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line) + ": "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(ReplayFormat, FloatsAndTextsReadBackExactly) {
    for (float v : {1.0f / 60.0f, 0.1f, -1e-30f, 3.4e38f, 0.0f, 16667e-6f}) {
        const std::string text = nr::replay_float(v);
        const Replay r = nr::parse_replay("nineroads-replay 1\nstore float \"k\" " + text + "\n");
        EXPECT_EQ(std::get<float>(r.store[0].value), v) << text;
    }
    const std::string odd = "tab\there \"quoted\" back\\slash \x7f\n";
    const Replay r = nr::parse_replay("nineroads-replay 1\nstore int " + nr::replay_quote(odd) + " 1\n");
    EXPECT_EQ(r.store[0].key, odd);
}

// ---------------------------------------------------------------- exact paths

TEST(StateHash, SeesWhatAPlayerSeesExceptViewsOutsideTheGameState) {
    nr::MemorySettings settings;
    nr::Scene scene(settings);
    nr::SceneObject& shown = scene.create("Shown");
    auto& shown_label = shown.add_component<nr::Label>();
    nr::SceneObject& aside = scene.create("Aside");
    aside.set_in_game_state(false);
    nr::SceneObject& below = scene.create("Below", &aside);
    auto& below_label = below.add_component<nr::Label>();
    const std::uint64_t start = nr::state_hash(scene);
    // Text, activity and place of what lies outside the game's state, below it too: unseen.
    below_label.text = "Forecasting...";
    aside.set_active(false);
    below.set_local_position({3, 4, 0});
    EXPECT_EQ(nr::state_hash(scene), start);
    // The same changes in the game: seen.
    shown_label.text = "Forecasting...";
    EXPECT_NE(nr::state_hash(scene), start);
}

TEST(ExactPath, NamesEveryObjectOnce) {
    nr::MemorySettings settings;
    nr::Scene scene(settings);
    auto& root = scene.create("Canvas");
    scene.create("Canvas");  // a second root of the same name
    auto& a = scene.create("R", &root);
    auto& b = scene.create("R", &root);
    auto& slash = scene.create("a/b", &root);
    auto& hash = scene.create("#0", &root);
    auto& inner = scene.create("Wood Tower", &b);
    auto& second_root_child = scene.create("X", scene.roots()[1]);
    for (nr::SceneObject* o : {&root, &a, &b, &slash, &hash, &inner, &second_root_child}) {
        const std::string p = nr::exact_path(*o);
        EXPECT_EQ(nr::resolve_exact_path(scene, p), o) << p;
    }
    EXPECT_EQ(nr::exact_path(inner), "Canvas/#1/Wood Tower");
    EXPECT_EQ(nr::exact_path(second_root_child), "#1/X");
    EXPECT_EQ(nr::resolve_exact_path(scene, "Canvas/#9"), nullptr);
    EXPECT_EQ(nr::resolve_exact_path(scene, "Canvas/Q"), nullptr);
    EXPECT_EQ(nr::resolve_exact_path(scene, "Canvas/#x"), nullptr);
}

// ---------------------------------------------------------------- record, then play back

// Walks by random steps and counts frames: every frame leaves its mark on the state hash.
class Wanderer : public nr::ComponentOf<Wanderer> {
public:
    void update(float dt) override {
        nr::Vec3 p = object().local_position();
        p.x += dt * scene().random().range(-5.0f, 5.0f);
        object().set_local_position(p);
    }
};

// Says which keys a player can use, as the pause hint does: once any key of the keyboard has been
// seen (not only the letters the file records), the text names the keys.
class KeyHint : public nr::ComponentOf<KeyHint> {
public:
    void update(float) override {
        object().get_component<nr::Label>()->text = scene().input().keyboard_used ? "P or tap" : "tap";
    }
};

// A small game: two buttons of one name (taps must find the right one), one wanderer, a key hint; every
// press and every back key is counted in the store; the second button steps the speed.
struct MiniGame {
    nr::MemorySettings settings;
    nr::Scene scene;
    nr::Runner runner;
    nr::SceneObject* buttons[2] = {};

    explicit MiniGame(std::uint32_t seed) : scene(settings, seed), runner(scene) {
        auto& panel = scene.create("Panel");
        for (int i = 0; i < 2; ++i) {
            auto& b = scene.create("B", &panel);
            b.set_local_position({i * 300.0f, 0.0f, 0.0f});
            b.set_size({200.0f, 200.0f});
            b.add_component<nr::Label>();
            auto& button = b.add_component<nr::Button>();
            button.on_click([this, i](nr::SceneObject& self) {
                const std::string key = "pressed" + std::to_string(i);
                settings.set_int(key, settings.get_int(key) + 1);
                self.get_component<nr::Label>()->text = std::to_string(settings.get_int(key));
                if (i == 1) runner.set_speed(runner.speed() == 1 ? 2 : 1);
            });
            buttons[i] = &b;
        }
        scene.create("Walker").add_component<Wanderer>();
        auto& hint = scene.create("Hint");
        hint.add_component<nr::Label>();
        hint.add_component<KeyHint>();
    }
    // The app's key handler: the letter p presses the first button where it is.
    void handle_keys(const std::string& keys) {
        for (char k : keys)
            if (k == 'p') scene.input().presses.push_back({0.0f, 0.0f});
    }
    void count_back() {
        if (scene.input().back_pressed) settings.set_float("backs", settings.get_float("backs") + 0.5f);
    }
};

struct Recorded {
    std::string file;
    std::vector<std::uint64_t> hashes;
    std::vector<nr::StoredValue> store;
};

// Plays 200 frames by a fixed plan of taps, pointer presses, keys, back keys and uneven steps.
Recorded record_game() {
    MiniGame g(77);
    g.settings.set_int("from before", 5);
    std::ostringstream out;
    Recorded rec;
    {
        nr::ReplayRecorder recorder(out, g.scene, 77, {{"lang", "ko"}});
        for (int f = 0; f < 200; ++f) {
            std::string keys;
            if (f % 17 == 3) g.scene.press(*g.buttons[1]);  // a tap: the speed changes
            if (f % 23 == 5) g.scene.input().presses.push_back({300.0f, 10.0f});
            // Down on the first button; up over it two frames later, or slid off (no press).
            if (f % 29 == 7) g.scene.input().edges.push_back({true, {1.0f, 2.0f}});
            if (f % 29 == 9) g.scene.input().edges.push_back({false, {f % 2 ? 5.0f : 900.0f, 2.0f}});
            if (f % 31 == 9) g.scene.input().back_pressed = true;
            if (f % 37 == 11) keys = "p";
            if (f == 41) g.scene.input().keyboard_used = true;  // a shift key: no letter to record
            const float dt = f % 5 == 0 ? 0.0171f : 1.0f / 60.0f;
            recorder.before_frame(g.scene.input(), keys, g.runner, dt);
            g.handle_keys(keys);
            g.count_back();
            g.runner.frame(dt);
            recorder.after_frame();
            rec.hashes.push_back(nr::state_hash(g.scene));
        }
        g.scene.press(*g.buttons[0]);  // after the last frame
        recorder.finish();
    }
    rec.file = out.str();
    rec.store = g.settings.entries();
    return rec;
}

Recorded play_back(const std::string& file) {
    const Replay replay = nr::parse_replay(file);
    MiniGame g(replay.seed);
    for (const nr::StoredValue& v : replay.store) g.settings.set_int(v.key, std::get<int>(v.value));
    nr::ReplayPlayer player(replay);
    Recorded rec;
    while (!player.done()) {
        std::string keys;
        const float dt = player.begin_frame(g.scene, g.runner, keys);
        g.handle_keys(keys);
        g.count_back();
        g.runner.frame(dt);
        player.end_frame(g.scene);
        rec.hashes.push_back(nr::state_hash(g.scene));
    }
    player.finish(g.scene);
    rec.store = g.settings.entries();
    return rec;
}

TEST(ReplayRoundTrip, PlaysBackTheSameGameFrameByFrame) {
    const Recorded original = record_game();
    SCOPED_TRACE(original.file);
    const Replay replay = nr::parse_replay(original.file);
    EXPECT_EQ(replay.frame_count(), 200);
    EXPECT_EQ(replay.flag("lang"), "ko");
    EXPECT_TRUE(replay.complete);
    // Speeds flip with each tap of the second button.
    EXPECT_NE(original.file.find("speed 3 2\n"), std::string::npos);
    EXPECT_NE(original.file.find("tap 3 \"Panel/#1\"\n"), std::string::npos);
    EXPECT_NE(original.file.find("tap 200 \"Panel/B\"\n"), std::string::npos);
    EXPECT_NE(original.file.find("store int \"from before\" 5\n"), std::string::npos);
    EXPECT_NE(original.file.find("keyboard 41\n"), std::string::npos);
    EXPECT_EQ(original.file.find("keyboard ", original.file.find("keyboard 41\n") + 1), std::string::npos)
        << "the keyboard is seen once";

    const Recorded again = play_back(original.file);
    EXPECT_EQ(again.hashes, original.hashes);
    EXPECT_EQ(again.store, original.store);
    // The game really did something worth checking: both buttons, the back key.
    EXPECT_GT(original.store.size(), 3u);
}

TEST(ReplayRoundTrip, AGameThatGoesAnotherWayIsCaughtAtItsLine) {
    const Recorded original = record_game();
    struct Case {
        std::string from, to;
        const char* says;
    };
    // The first hash line, a tap that finds nothing, a speed the game does not play at.
    const auto hash_at = original.file.find("hash 59 ");
    ASSERT_NE(hash_at, std::string::npos);
    const std::string hash_line = original.file.substr(hash_at, original.file.find('\n', hash_at) - hash_at);
    const std::vector<Case> cases = {
        {hash_line, "hash 59 0123456789abcdef", "the state after frame 59 differs"},
        {"tap 3 \"Panel/#1\"", "tap 3 \"Panel/#7\"", "no object at \"Panel/#7\""},
        {"speed 3 2", "speed 3 4", "runs at x2, the recording at x4"},
        {"seed 77", "seed 78", "differs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string file = original.file;
        const auto at = file.find(c.from);
        ASSERT_NE(at, std::string::npos);
        file.replace(at, c.from.size(), c.to);
        try {
            play_back(file);
            ADD_FAILURE() << "no error";
        } catch (const ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("went another way"), std::string::npos) << e.what();
        }
    }
}

// Shows which control the pointer holds, as the build-range ring does for a held tower button:
// what a held button shows depends on where the pointer is, not only on its edges.
class HeldLook : public nr::ComponentOf<HeldLook> {
public:
    void update(float) override {
        const nr::SceneObject* held = scene().pressed_control();
        object().get_component<nr::Label>()->text = held ? held->name() : "-";
    }
};

// One frame of a window's pointer: its button edges, then where motion left it (NaN: not moved).
struct PointerFrame {
    std::vector<nr::PointerEdge> edges;
    nr::Vec2 moved_to{std::numeric_limits<float>::quiet_NaN(), 0.0f};
};

struct HeldGame {
    nr::MemorySettings settings;
    nr::Scene scene{settings, 1};
    nr::Runner runner{scene};
    HeldGame() {
        // Away from the canvas centre, where a pointer nobody placed would be.
        auto& b = scene.create("Tower_Btn");
        b.set_local_position({300.0f, 0.0f, 0.0f});
        b.set_size({200.0f, 200.0f});
        b.add_component<nr::Button>();
        auto& look = scene.create("Look");
        look.add_component<nr::Label>();
        look.add_component<HeldLook>();
    }
};

TEST(ReplayRoundTrip, AHeldButtonLooksTheSameOnReplayWhereverThePointerWent) {
    using Plan = std::vector<PointerFrame>;
    const nr::Vec2 on{300.0f, 0.0f}, on_too{310.5f, 3.25f}, off{700.0f, 0.0f};
    const struct {
        const char* name;
        Plan plan;
    } cases[] = {
        // A click whose press and release fall in two frames (a busy machine): held for a frame.
        {"press, then release a frame later", {{}, {{{true, on}}}, {{{false, on}}}, {}}},
        // A finger sliding off the held button and back on before it lets go.
        {"slid off and back", {{{{true, on}}}, {{}, off}, {{}, on_too}, {{{false, on_too}}}, {}}},
        // Moved within the frame it went down, then off the button while held.
        {"moved in the frame it went down", {{{{true, on}}, on_too}, {{}, off}, {{{false, off}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint64_t> recorded;
        std::vector<std::string> looks;
        std::ostringstream out;
        {
            HeldGame g;
            nr::ReplayRecorder recorder(out, g.scene, 1, {});
            for (const PointerFrame& f : c.plan) {
                nr::Input& in = g.scene.input();
                in.edges = f.edges;
                // As the window backend does: a button event places the pointer, then motion moves it.
                for (const nr::PointerEdge& e : f.edges) in.pointer = e.at;
                if (!std::isnan(f.moved_to.x)) in.pointer = f.moved_to;
                recorder.before_frame(in, "", g.runner, 1.0f / 60.0f);
                g.runner.frame(1.0f / 60.0f);
                recorder.after_frame();
                recorded.push_back(nr::state_hash(g.scene));
                looks.push_back(g.scene.find("Look")->get_component<nr::Label>()->text);
            }
            recorder.finish();
        }
        SCOPED_TRACE(out.str());
        // The case really holds the button for a frame, so the look is part of what is checked.
        EXPECT_NE(std::find(looks.begin(), looks.end(), "Tower_Btn"), looks.end());

        const Replay replay = nr::parse_replay(out.str());
        HeldGame g;
        nr::ReplayPlayer player(replay);
        std::vector<std::uint64_t> played;
        while (!player.done()) {
            // A mouse over a replaying window moves the input's pointer too; the file decides.
            g.scene.input().pointer = {-400.0f, 900.0f};
            std::string keys;
            const float dt = player.begin_frame(g.scene, g.runner, keys);
            g.runner.frame(dt);
            player.end_frame(g.scene);
            played.push_back(nr::state_hash(g.scene));
        }
        EXPECT_NO_THROW(player.finish(g.scene));
        EXPECT_EQ(played, recorded);
    }
}

}  // namespace
