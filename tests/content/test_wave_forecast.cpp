// The wave forecast: a copy of the board with the match's own random state plays the next wave
// exactly as the real match then does (the player doing nothing), on boards the bot built over
// several waves, crowded ones among them, frame by frame; the copies touch nothing of the real scene; the summary and the player's line.
#include "content/wave_forecast.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "content/autoplay_bot.hpp"
#include "content/forecast_jobs.hpp"
#include "content/forecast_view.hpp"
#include "content/main_scene.hpp"
#include "game/data/saved_keys.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/towers/area_tower_kinds.hpp"
#include "game/towers/shot_pools.hpp"
#include "game/units/monster.hpp"
#include "game/units/object_pooling.hpp"
#include "platform/label.hpp"
#include "platform/local_text.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "platform/scene.hpp"
#include "platform/slider.hpp"
#include "platform/trigger.hpp"
#include "platform/state_hash.hpp"
#include "platform/text_table.hpp"

namespace {

using namespace nr;

const Assets assets{NR_ASSETS_DIR};
constexpr float frame_time = 1.0f / 60.0f;
constexpr int frame_limit = 60 * 60 * 120;

bool shown(ObjectRef r) { return r.get() && r.get()->active_in_hierarchy(); }

// A real match on map `map` that the bot has played up to the start of the wave at `level`, with
// the Auto toggle off so the match waits there.
struct RealMatch {
    MemorySettings settings;
    Scene scene;
    Runner runner;
    std::ostringstream bot_lines;

    RealMatch(int map, int level, unsigned seed, int kinds) : scene(settings, seed), runner(scene) {
        build_main_scene(scene, assets, &runner);
        auto bot = make_autoplay_bot(scene, map, 1000, bot_lines, kinds);
        int f = 0;
        // (Two frames: the scene wakes, then the bot starts the game.)
        for (; f < frame_limit && !bot->done() && (f < 2 || im().Current_Level < level - 1); ++f) {
            bot->before_frame();
            runner.frame(frame_time);
        }
        // The wave before `level` is under way (or the first one not yet sent): stop the chain.
        if (im().auto_) press("Canvas/Ingame/Top_Bar/Auto_Btn");
        for (; f < frame_limit && (im().attack || im().Current_Level < level); ++f) {
            if (!im().attack && im().Current_Level < level) press("Canvas/Ingame/Top_Bar/Start_Btn");
            runner.frame(frame_time);
        }
        // An unlock offer waits for an answer before the next wave.
        if (shown(im().UnRock_Tower_UI)) {
            press("UnRock_Tower_UI/Panel/UnRock_Btn");
            runner.frame(frame_time);
        }
    }
    Ingame_Manager& im() const { return main_scene_controllers(scene).ingame_manager; }
    void press(const char* path) {
        auto found = scene.find_all_by_suffix(path);
        ASSERT_EQ(found.size(), 1u) << path;
        ASSERT_TRUE(scene.press(*found.front())) << path;
    }
    // Sends the wave and plays it to its end, as a player who does nothing else.
    ForecastRun play_wave() {
        const int life = im().Life;
        press("Canvas/Ingame/Top_Bar/Start_Btn");
        WaveWatch watch(scene);
        for (int f = 0; f < frame_limit && !watch.over(); ++f) {
            runner.frame(frame_time);
            watch.after_frame();
        }
        return watch.result(life);
    }
};

struct Board {
    int map;
    int level;
    unsigned seed;
    int kinds;
};

class ForecastExactness : public ::testing::TestWithParam<Board> {};

TEST_P(ForecastExactness, TheOwnRandomCopyPlaysTheRealWave) {
    const Board b = GetParam();
    RealMatch real(b.map, b.level, b.seed, b.kinds);
    ASSERT_EQ(real.im().Current_Level, b.level) << real.bot_lines.str();
    ASSERT_FALSE(real.im().attack);
    const BoardSnapshot board = snapshot_board(real.scene, &real.runner, frame_time);
    const std::uint64_t before = state_hash(real.scene);
    const std::vector<StoredValue> store_before = real.settings.entries();

    const ForecastRun predicted = play_copy(assets, board, std::nullopt);
    // The copy left the real match alone: same state, same store.
    EXPECT_EQ(state_hash(real.scene), before);
    EXPECT_EQ(real.settings.entries(), store_before);

    const ForecastRun actual = real.play_wave();
    ASSERT_TRUE(actual.finished);
    EXPECT_TRUE(predicted.finished);
    EXPECT_EQ(predicted.life_lost, actual.life_lost);
    EXPECT_EQ(predicted.kills, actual.kills);
    EXPECT_EQ(predicted.money, actual.money);
    EXPECT_EQ(predicted.defeat, actual.defeat);
    // The board was worth testing: the bot built on it and the wave did something.
    EXPECT_GT(actual.kills + actual.life_lost, 0);
    std::cout << "map " << b.map << " level " << b.level << ": kills " << actual.kills << ", life lost "
              << actual.life_lost << ", money " << actual.money << (actual.defeat ? ", defeat" : "") << '\n';
}

INSTANTIATE_TEST_SUITE_P(MapsLevelsBoards, ForecastExactness,
                         ::testing::Values(Board{0, 1, 1, 2}, Board{0, 12, 3, 11}, Board{1, 20, 5, 2},
                                           Board{3, 9, 7, 11}, Board{4, 15, 2, 11}, Board{8, 14, 9, 11},
                                           Board{7, 12, 1, 11}));

// Crowded waves after the pools have cycled: several monsters enter a range in the same step,
// so the order of contact events, of the pools and of the towers' frames decides who is hit.
INSTANTIATE_TEST_SUITE_P(CrowdedBoards, ForecastExactness,
                         ::testing::Values(Board{6, 8, 4, 2}, Board{2, 22, 6, 11}, Board{5, 18, 8, 2},
                                           Board{0, 25, 2, 11}, Board{6, 12, 5, 11}));

// What every monster and shot of a main scene is doing, by slot: the pooled copies sit in the
// same slots of every main scene, so a copy of the board can be held against the real one.
struct UnitState {
    std::uint32_t slot;
    bool active;
    float x, y, rotation, health;
    friend bool operator==(const UnitState&, const UnitState&) = default;
    friend std::ostream& operator<<(std::ostream& out, const UnitState& u) {
        return out << "slot " << u.slot << (u.active ? " active" : " inactive") << " at " << u.x << ", " << u.y
                   << " turned " << u.rotation << " health " << u.health;
    }
};

std::vector<UnitState> units_of(const Scene& scene, const Scene& other) {
    std::vector<UnitState> out;
    scene.walk([&](const SceneObject& o) {
        const auto* monster = o.get_component<Monster>();
        if (!monster && !o.get_component<Trigger>()) return true;
        // Only what both scenes have in that slot (towers stand in other slots in a copy).
        const SceneObject* there = other.get(o.id());
        if (!there || there->name() != o.name()) return true;
        // A sleeping copy keeps where it was put back, which nothing reads: only its sleep counts.
        if (!o.active_in_hierarchy()) {
            out.push_back({o.id().index, false, 0.0f, 0.0f, 0.0f, 0.0f});
            return true;
        }
        const Vec3 p = o.scene_position();
        out.push_back({o.id().index, true, p.x, p.y, o.scene_rotation(), monster && monster->HP ? monster->HP->value() : 0.0f});
        return true;
    });
    std::sort(out.begin(), out.end(), [](const UnitState& a, const UnitState& b) { return a.slot < b.slot; });
    return out;
}

// Plays the wave just sent in `real` and in `copy` side by side: after every frame the copy has
// drawn the same random numbers and has the same life, money, monsters and shots.
void play_in_step(Scene& real, Runner& real_runner, BoardCopy& copy) {
    const Ingame_Manager& a = main_scene_controllers(real).ingame_manager;
    const Ingame_Manager& c = main_scene_controllers(copy.scene()).ingame_manager;
    int frames = 0;
    for (; frames < frame_limit && a.attack; ++frames) {
        real_runner.frame(frame_time);
        copy.runner().frame(frame_time);
        ASSERT_EQ(copy.scene().random().draws(), real.random().draws()) << "frame " << frames;
        ASSERT_EQ(c.Life, a.Life) << "frame " << frames;
        ASSERT_EQ(c.Money, a.Money) << "frame " << frames;
        ASSERT_EQ(c.Monster_List.size(), a.Monster_List.size()) << "frame " << frames;
        const std::vector<UnitState> want = units_of(real, copy.scene()), got = units_of(copy.scene(), real);
        ASSERT_EQ(got.size(), want.size()) << "frame " << frames;
        for (std::size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << "frame " << frames;
        // The pools hold the same copies in the same order (what comes out next).
        if (frames % 30 == 0) {
            const BoardHistory ha = take_board_history(real), hc = take_board_history(copy.scene());
            ASSERT_TRUE(hc.monsters == ha.monsters) << "frame " << frames;
            for (std::size_t k = 0; k < ha.shots.size(); ++k)
                ASSERT_TRUE(hc.shots[k] == ha.shots[k]) << "frame " << frames << ", shots of kind " << k;
        }
    }
    EXPECT_FALSE(c.attack) << "the copy's wave ended in the same frame";
    EXPECT_GT(frames, 600);
}

// Frame by frame, not only at the end: a whole crowded wave of a board the bot built.
TEST(ForecastExactnessFrames, TheCopyKeepsStepWithTheRealWave) {
    RealMatch real(5, 18, 8, 2);
    ASSERT_EQ(real.im().Current_Level, 18) << real.bot_lines.str();
    BoardCopy copy(assets, snapshot_board(real.scene, &real.runner, frame_time), std::nullopt);
    ASSERT_TRUE(copy.ready());
    real.press("Canvas/Ingame/Top_Bar/Start_Btn");
    play_in_step(real.scene, real.runner, copy);
}

// Every kind on one board (area shots, beams, strikes, random, half and money shots), two waves
// played before so that the pools have cycled, and shots still held by a tower: the copy keeps
// step with the third wave too.
TEST(ForecastExactnessFrames, EveryKindOnOneBoardAfterTwoWaves) {
    MemorySettings settings;
    Scene scene(settings, 11);
    Runner runner(scene);
    build_main_scene(scene, assets, &runner);
    // A stored match on map 0 with every place bought and a tower of kind i % kinds on place i.
    settings.set_int(keys::load, 1);
    settings.set_int(keys::gamelevel, 0);
    settings.set_int(keys::current_level, 20);
    settings.set_int(keys::life, 1000);
    settings.set_int(keys::money, 400);
    const auto found = scene.find_all_by_suffix("Easy0_Tower");
    ASSERT_EQ(found.size(), 1u);
    int bought = 0;
    for (int i = 0; i < found.front()->child_count(); ++i) {
        const std::string& n = found.front()->child(i)->name();
        if (n == "X") continue;
        if (n == "R" || n == "N") settings.set_int(keys::place(++bought), i);
        settings.set_int(keys::tower(i, keys::tower_names[static_cast<std::size_t>(i) % keys::tower_names.size()]), i);
    }
    settings.set_int(keys::unrock_count, bought);
    runner.frame(frame_time);
    const Ingame_Manager& im = main_scene_controllers(scene).ingame_manager;
    auto press = [&](const char* path) {
        auto at = scene.find_all_by_suffix(path);
        ASSERT_EQ(at.size(), 1u) << path;
        ASSERT_TRUE(scene.press(*at.front())) << path;
    };
    press("Menu/Load_Btn");
    for (int wave = 0; wave < 2; ++wave) {
        press("Top_Bar/Start_Btn");
        for (int f = 0; f < frame_limit && im.attack; ++f) runner.frame(frame_time);
    }
    ASSERT_EQ(im.Current_Level, 22);
    // A fire tower still holds the shots of a volley that came just before the wave ended: they
    // go back to the end of the fire queue in the next frame.
    Object_Pooling& pools = *scene.find("Object_Pool")->get_component<Object_Pooling>();
    SceneObject* fire = nullptr;
    for (SceneObject* place : found.front()->children())
        if (place->child_count() > 0 && place->child(0)->get_component<Fire_Tower>()) fire = place->child(0);
    ASSERT_NE(fire, nullptr);
    for (int i = 0; i < 2; ++i)
        launch_shot(*pools.take_shot(TowerKind::Fire).get(), *fire, ObjectRef(), row_of(TowerKind::Fire).shot);
    const BoardSnapshot board = snapshot_board(scene, &runner, frame_time);
    std::size_t held = 0;
    for (const TowerOrder& t : board.history->towers) held += t.held.size();
    EXPECT_EQ(held, 2u);
    BoardCopy copy(assets, board, std::nullopt);
    ASSERT_TRUE(copy.ready());
    press("Top_Bar/Start_Btn");
    play_in_step(scene, runner, copy);
}

// ---------------------------------------------------------------- the player's line

ForecastRun lost(int life, bool defeat = false) {
    ForecastRun r;
    r.life_lost = life;
    r.defeat = defeat;
    r.finished = true;
    return r;
}

TEST(ForecastSummary, SaysTheOutcomeInBothLanguages) {
    const TextTable table = TextTable::load(assets.dir / "text", {"en", "ko"});
    struct Case {
        std::vector<ForecastRun> runs;
        const char* en;
        const char* ko;
    };
    std::vector<ForecastRun> holds(16, lost(0));
    std::vector<ForecastRun> loses;
    for (int i = 0; i < 16; ++i) loses.push_back(lost(12 + i * 23 / 15));
    std::vector<ForecastRun> defeat_likely(7, lost(30));
    for (int i = 0; i < 9; ++i) defeat_likely.push_back(lost(104, true));
    std::vector<ForecastRun> some_defeats(13, lost(5));
    for (int i = 0; i < 3; ++i) some_defeats.push_back(lost(100, true));
    const std::vector<Case> cases = {
        {holds, "Holds: no life lost (16/16)", "방어 성공: 생명 손실 없음 (16/16)"},
        {loses, "Loses 12-35 life (median 22)", "생명 12-35 손실 (중앙값 22)"},
        {std::vector<ForecastRun>(16, lost(7)), "Loses 7 life (median 7)", "생명 7 손실 (중앙값 7)"},
        {defeat_likely, "Defeat likely (9 of 16)", "패배 가능성 높음 (16회 중 9회)"},
        {some_defeats, "Loses 5-100 life (median 5), defeat in 3 of 16", "생명 5-100 손실 (중앙값 5), 16회 중 3회 패배"},
        {{}, "No forecast", "예측할 수 없음"},
    };
    for (const Case& c : cases) {
        const TextLine line = forecast_words(summarize(4, c.runs));
        EXPECT_EQ(table.format_in("en", line.key, line.args), c.en);
        EXPECT_EQ(table.format_in("ko", line.key, line.args), c.ko);
    }
    const ForecastSummary s = summarize(50, loses);
    EXPECT_EQ(forecast_line(s), "forecast level 50 runs 16 life_lost min 12 median 22 max 35 defeats 0");
}

// ---------------------------------------------------------------- on the match screen

struct MatchScreen : ::testing::Test {
    MemorySettings settings;
    Scene scene{settings, 5};
    Runner runner{scene};
    ForecastView* view = nullptr;

    void SetUp() override {
        build_main_scene(scene, assets, &runner);
        view = scene.find("Canvas/Ingame/Bottom_Bar")->get_component<ForecastView>();
        ASSERT_NE(view, nullptr);
        view->wait_in_frame = true;
        runner.frame(frame_time);
        for (const char* p : {"Menu/New_Game_Btn", "Map_Parents/Map0", "Select_Map_UI/Game_Start_Btn", "Easy0_Tower/#1",
                              "Tower_UI/Wood Tower"})
            press(p);
        runner.frame(frame_time);
    }
    void press(const char* path) {
        auto found = scene.find_all_by_suffix(path);
        ASSERT_EQ(found.size(), 1u) << path;
        ASSERT_TRUE(scene.press(*found.front())) << path;
    }
    bool active(const char* path) const {
        auto found = scene.find_all_by_suffix(path);
        return found.size() == 1 && found.front()->active_in_hierarchy();
    }
    std::string text() const { return scene.find_all_by_suffix("Forecast_Text").front()->get_component<Label>()->text; }
};

TEST_F(MatchScreen, TheForecastShowsBetweenWavesAndGoesWhenTheBoardChanges) {
    EXPECT_TRUE(active("Forecast_Btn"));
    EXPECT_FALSE(active("Forecast_Text"));
    const auto store = settings.entries();
    Ingame_Manager& im = main_scene_controllers(scene).ingame_manager;
    const std::uint64_t draws = scene.random().draws();
    const std::size_t objects = scene.object_count();
    press("Forecast_Btn");
    // The copies played in their own scenes: the real one drew no number and made no object.
    EXPECT_EQ(scene.random().draws(), draws);
    EXPECT_EQ(scene.object_count(), objects);
    EXPECT_EQ(im.Money, 300);
    EXPECT_FALSE(im.attack);
    runner.frame(frame_time);
    EXPECT_TRUE(active("Forecast_Text"));
    // One wood tower holds the first wave: eleven level-1 monsters.
    EXPECT_EQ(text(), "Holds: no life lost (16/16)");
    EXPECT_EQ(settings.entries(), store) << "the copies wrote to the store";
    ASSERT_TRUE(view->summary());
    EXPECT_EQ(view->summary()->level, 1);

    // A switch of the language (what the language button does) turns the line at once.
    scene.texts().set_language("ko");
    relabel(scene);
    EXPECT_EQ(text(), "방어 성공: 생명 손실 없음 (16/16)");
    scene.texts().set_language("en");
    relabel(scene);

    // Building another tower changes the board: the forecast goes.
    press("Easy0_Tower/#2");
    press("Tower_UI/Wood Tower");
    runner.frame(frame_time);
    EXPECT_FALSE(active("Forecast_Text"));
    EXPECT_FALSE(view->summary());

    // While a wave runs there is nothing to forecast.
    press("Forecast_Btn");
    runner.frame(frame_time);
    EXPECT_TRUE(active("Forecast_Text"));
    press("Top_Bar/Start_Btn");
    runner.frame(frame_time);
    EXPECT_FALSE(active("Forecast_Btn"));
    EXPECT_TRUE(active("Forecast_Text")) << "the forecast of the wave under way stays up";
}

// A windowed game shows the forecast some frames after the tap, as fast as the workers are; a
// headless replay of it has the outcome in the tap's frame. Both must play the same game.
TEST(ForecastTiming, WhenTheOutcomeComesInChangesNoStateHash) {
    struct Game {
        MemorySettings settings;
        Scene scene{settings, 5};
        Runner runner{scene};
        ForecastView* view = nullptr;
        explicit Game(bool wait) {
            build_main_scene(scene, assets, &runner);
            view = scene.find("Canvas/Ingame/Bottom_Bar")->get_component<ForecastView>();
            view->wait_in_frame = wait;
            runner.frame(frame_time);
            for (const char* p : {"Menu/New_Game_Btn", "Map_Parents/Map0", "Select_Map_UI/Game_Start_Btn",
                                  "Easy0_Tower/#1", "Tower_UI/Wood Tower", "Forecast_Btn"}) {
                auto found = scene.find_all_by_suffix(p);
                EXPECT_EQ(found.size(), 1u) << p;
                if (found.size() == 1) scene.press(*found.front());
            }
        }
    };
    Game waited(true), threaded(false);
    // Frames run until the worker threads are done (an event the view shows), bounded generously.
    int frames = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        waited.runner.frame(frame_time);
        threaded.runner.frame(frame_time);
        ++frames;
        ASSERT_EQ(state_hash(threaded.scene), state_hash(waited.scene)) << "frame " << frames;
    } while (!threaded.view->summary() && std::chrono::steady_clock::now() < until);
    ASSERT_TRUE(threaded.view->summary()) << "the forecast did not come in within a minute";
    EXPECT_EQ(threaded.view->summary()->defeats, waited.view->summary()->defeats);
    EXPECT_EQ(threaded.view->summary()->life_lost_max, waited.view->summary()->life_lost_max);
}

TEST(ForecastJobs, PlaysEveryCopyOnWorkersAndStopsWhenDropped) {
    MemorySettings settings;
    Scene scene(settings, 3);
    Runner runner(scene);
    build_main_scene(scene, assets, &runner);
    runner.frame(frame_time);
    for (const char* p : {"Menu/New_Game_Btn", "Map_Parents/Map0", "Select_Map_UI/Game_Start_Btn"}) {
        auto found = scene.find_all_by_suffix(p);
        ASSERT_EQ(found.size(), 1u);
        scene.press(*found.front());
    }
    const BoardSnapshot board = snapshot_board(scene, &runner, frame_time);
    {
        ForecastJobs jobs(assets, board, 6, 3);
        jobs.wait();
        ASSERT_TRUE(jobs.ready());
        ASSERT_EQ(jobs.results().size(), 6u);
        // No tower: every copy lets all eleven monsters through, one life each.
        for (const ForecastRun& r : jobs.results()) {
            EXPECT_TRUE(r.finished);
            EXPECT_EQ(r.life_lost, 11);
            EXPECT_EQ(r.kills, 0);
        }
        // Copy 0 is the own-random one; the fresh seeds differ from each other.
        EXPECT_NE(copy_seed(board, 1), copy_seed(board, 2));
    }
    // Dropped at once: the destructor stops the copies and returns.
    ForecastJobs dropped(assets, board, 16, 2);
}

}  // namespace
