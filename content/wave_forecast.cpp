/*
 * Forecasts a wave by playing it ahead in separate copies of the match. snapshot_board() records
 * the live board; play_copy() builds a BoardCopy with its own store, scene and runner, starts the
 * wave there and runs frames until a WaveWatch sees a defeat or a new level. summarize() then
 * condenses the runs, and forecast_words() and forecast_line() turn the summary into a text key
 * with arguments and a log line.
 */
#include "content/wave_forecast.hpp"

#include <algorithm>
#include <memory>

#include "content/main_scene.hpp"
#include "game/match/ingame_manager.hpp"
#include "game/shell/game_manager.hpp"
#include "game/units/monster.hpp"
#include "platform/debug_log.hpp"
#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "platform/scene.hpp"
#include "platform/slider.hpp"

namespace nr {

namespace {

// A wave that has not ended after this much game time is stuck (a level-150 wave takes minutes
// of game time at most).
constexpr double kWaveSecondsLimit = 3600.0;

bool shown(ObjectRef r) {
    const SceneObject* o = r.get();
    return o && o->active_in_hierarchy();
}

// splitmix64: one well-mixed number from another.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

BoardSnapshot snapshot_board(const Scene& scene, const Runner* runner, float frame_time) {
    const Ingame_Manager& im = main_scene_controllers(scene).ingame_manager;
    BoardSnapshot b;
    b.store = scene.settings().entries();
    b.random = scene.random();
    b.history = take_board_history(scene);
    // Game time the runner still owes to physics; handing it on lets a copy take its steps in the
    // same rhythm as the live match.
    b.physics_backlog = runner ? runner->physics_backlog() : 0.0;
    b.frame_time = frame_time;
    b.level = im.Current_Level;
    b.life = im.Life;
    b.money = im.Money;
    return b;
}

// The same board and index give the same seed, so a forecast can be repeated. The chosen values
// are chained in store order, and one not held as an int counts as 0.
std::uint32_t copy_seed(const BoardSnapshot& board, int index) {
    std::uint64_t h = mix(board.random.draws());
    for (const StoredValue& v : board.store)
        if (v.key == "money" || v.key == "current_level" || v.key == "unrock_count")
            h = mix(h ^ static_cast<std::uint64_t>(std::get_if<int>(&v.value) ? *std::get_if<int>(&v.value) : 0));
    return static_cast<std::uint32_t>(mix(h + static_cast<std::uint64_t>(index)));
}

WaveWatch::WaveWatch(const Scene& scene)
    : scene_(scene), im_(main_scene_controllers(scene).ingame_manager), level_(im_.Current_Level),
      on_road_(im_.Monster_List) {}

// Compares the road with the one seen at the previous call, so it must run after each frame: a
// monster that came and went between two calls would be missed. If the road was A, B, C and is now
// A, C, then B counts as a kill only if its bar is at 0.
void WaveWatch::after_frame() {
    if (over_) return;
    const std::vector<ObjectRef>& now = im_.Monster_List;
    for (ObjectRef r : on_road_) {
        if (std::find(now.begin(), now.end(), r) != now.end()) continue;
        // Gone from the road with an empty health bar: killed; with health left: through.
        const SceneObject* o = r.get();
        const Monster* m = o ? o->get_component<Monster>() : nullptr;
        if (m && m->HP && m->HP->value() <= 0.0f) ++kills_;
    }
    on_road_ = now;
    const Game_Manager* gm = im_.game_manager;
    // Defeat is tested first, so it wins when the level changes in the same frame.
    if (gm && shown(gm->Fail_Game_UI)) {
        defeat_ = true;
        over_ = true;
    } else if (im_.Current_Level != level_) {
        over_ = true;
    }
}

ForecastRun WaveWatch::result(int life_before) const {
    ForecastRun r;
    // Negative when the wave ended with more life than it began with.
    r.life_lost = life_before - im_.Life;
    r.kills = kills_;
    r.money = im_.Money;
    r.defeat = defeat_;
    r.finished = over_;
    return r;
}

BoardCopy::BoardCopy(const Assets& assets, const BoardSnapshot& board, std::optional<std::uint32_t> seed) {
    for (const StoredValue& v : board.store) {
        if (const int* i = std::get_if<int>(&v.value))
            store_.set_int(v.key, *i);
        else
            store_.set_float(v.key, std::get<float>(v.value));
    }
    // Without a seed, 1 serves only until the board's own random state replaces it below.
    scene_ = std::make_unique<Scene>(store_, seed.value_or(1));
    runner_ = std::make_unique<Runner>(*scene_);
    build_main_scene(*scene_, assets, runner_.get());
    // The first frame wakes the scene; the stored match is then entered as a player resumes it.
    runner_->frame(board.frame_time);
    MainSceneControllers c = main_scene_controllers(*scene_);
    SceneObject* load = scene_->find("Canvas/Menu/Load_Btn");
    // Leaving early keeps ready_ from being set, and play_copy() then plays nothing.
    if (!load || !scene_->press(*load) || !shown(c.ingame_manager.Ingame)) return;

    if (board.history) apply_board_history(*scene_, *board.history);
    // Done after loading, so numbers drawn while the scene woke and loaded do not shift the wave's
    // own draws.
    if (!seed) scene_->random() = board.random;
    runner_->set_physics_backlog(board.physics_backlog);
    // Read after loading and before the start press, so the loss counted is this wave's alone.
    life_before_ = c.ingame_manager.Life;
    SceneObject* start = scene_->find("Canvas/Ingame/Top_Bar/Start_Btn");
    ready_ = start && scene_->press(*start);
}

BoardCopy::~BoardCopy() = default;

ForecastRun play_copy(const Assets& assets, const BoardSnapshot& board, std::optional<std::uint32_t> seed,
                      const std::atomic<bool>* stop) {
    // Declared before the copy and so destroyed after it: building and tearing down the copy are
    // muted too.
    const DebugLogMute quiet;
    BoardCopy copy(assets, board, seed);
    if (!copy.ready()) return {};
    Scene& scene = copy.scene();
    WaveWatch watch(scene);
    const double until = scene.time() + kWaveSecondsLimit;
    // The flag is looked at between frames, and relaxed order is enough because no other data is
    // read on the strength of it. A stopped or timed-out run returns its partial numbers with
    // `finished` false.
    while (!watch.over() && scene.time() < until && !(stop && stop->load(std::memory_order_relaxed))) {
        copy.runner().frame(board.frame_time);
        watch.after_frame();
    }
    return watch.result(copy.life_before());
}

// Takes the runs as they come, without looking at `finished`; leaving out partial ones is up to
// the caller.
ForecastSummary summarize(int level, const std::vector<ForecastRun>& runs) {
    ForecastSummary s;
    s.level = level;
    s.runs = static_cast<int>(runs.size());
    if (runs.empty()) return s;
    std::vector<int> lost;
    for (const ForecastRun& r : runs) {
        lost.push_back(r.life_lost);
        if (r.defeat) ++s.defeats;
    }
    std::sort(lost.begin(), lost.end());
    s.life_lost_min = lost.front();
    s.life_lost_max = lost.back();
    // The lower middle for an even count: losses 0, 1, 3, 8 give index 1, so a median of 1.
    s.life_lost_median = lost[(lost.size() - 1) / 2];
    return s;
}

TextLine forecast_words(const ForecastSummary& s) {
    const std::string n = std::to_string(s.runs);
    // Must come first: with no runs the other numbers mean nothing. Of 8 runs, 4 defeats reach the
    // defeat line below, while 3 go on to the life counts.
    if (s.runs == 0) return {"forecast.none", {}};
    // A defeat in half the copies or more is what the player must hear first.
    if (s.defeats > 0 && s.defeats * 2 >= s.runs) return {"forecast.defeat", {std::to_string(s.defeats), n}};
    if (s.life_lost_max <= 0) return {"forecast.holds", {n}};
    // Equal ends print one number, such as "3"; a least loss of -1 and a greatest of 4 print
    // "0-4".
    const std::string range = s.life_lost_min == s.life_lost_max
                                  ? std::to_string(s.life_lost_max)
                                  : std::to_string(std::max(0, s.life_lost_min)) + "-" + std::to_string(s.life_lost_max);
    const std::string median = std::to_string(s.life_lost_median);
    if (s.defeats > 0) return {"forecast.loses_some_defeats", {range, median, std::to_string(s.defeats), n}};
    return {"forecast.loses", {range, median}};
}

std::string forecast_line(const ForecastSummary& s) {
    return "forecast level " + std::to_string(s.level) + " runs " + std::to_string(s.runs) + " life_lost min " +
           std::to_string(s.life_lost_min) + " median " + std::to_string(s.life_lost_median) + " max " +
           std::to_string(s.life_lost_max) + " defeats " + std::to_string(s.defeats);
}

}  // namespace nr
