#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <atomic>
#include <string>
#include <vector>

#include "content/assets.hpp"
#include "content/board_history.hpp"
#include "platform/memory_settings.hpp"
#include "platform/object_ref.hpp"
#include "platform/random.hpp"
#include "platform/settings.hpp"

namespace nr {

class Ingame_Manager;
class Runner;
class Scene;

// [SECTION] The board as it stands, and what one copy of it saw

/// Everything a copy of a match needs, taken from the real one between two frames: the stored
/// match (money, life, level, places, towers, upgrades), its random state and its physics step
/// phase. Plain values only, so a worker thread may own it.
struct BoardSnapshot {
    /// Every stored key.
    std::vector<StoredValue> store;
    /// The match's own random numbers as they stand.
    Random random;
    /// Game time the real frame loop has not yet given to a physics step.
    double physics_backlog = 0.0;
    /// What the match's earlier waves left that the store does not hold (orders, timers); none
    /// for a match read from the store alone, which the copies then play as it is resumed.
    std::optional<BoardHistory> history;
    /// Seconds of game time per frame of the copy.
    float frame_time = 1.0f / 60.0f;
    /// The level the next wave is sent at, and the life and money before it.
    int level = 0;
    /// Life before the wave.
    int life = 0;
    /// Money before the wave.
    int money = 0;
};

/// The outcome of one copy's wave.
struct ForecastRun {
    /// Life before the wave minus life after it (at a defeat, life may end below 0).
    int life_lost = 0;
    /// Monsters killed.
    int kills = 0;
    /// Money when the wave ended.
    int money = 0;
    /// The wave ended in a defeat.
    bool defeat = false;
    /// The wave came to an end (false: stopped early or stuck).
    bool finished = false;
};

/// Takes the snapshot of `scene` (a main scene) driven by `runner` (none: no physics time waiting), between frames.
BoardSnapshot snapshot_board(const Scene& scene, const Runner* runner, float frame_time = 1.0f / 60.0f);

/// A copy of a board, in a scene of its own built from `assets` on an in-memory copy of the
/// store, silent, never drawn, entered through its Load button, with the match's history, random
/// state (with no `seed`; else it starts from `seed`) and physics phase; Start is pressed when
/// the first frame is run. One thread at a time.
class BoardCopy {
public:
    BoardCopy(const Assets& assets, const BoardSnapshot& board, std::optional<std::uint32_t> seed);
    ~BoardCopy();
    BoardCopy(const BoardCopy&) = delete;
    BoardCopy& operator=(const BoardCopy&) = delete;
    /// The copy entered the match and its wave was sent (false: the stored match could not be entered).
    bool ready() const { return ready_; }
    /// The copy's scene.
    Scene& scene() { return *scene_; }
    /// The copy's frame loop.
    Runner& runner() { return *runner_; }
    /// Life before the wave.
    int life_before() const { return life_before_; }

private:
    MemorySettings store_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Runner> runner_;
    bool ready_ = false;
    int life_before_ = 0;
};

/// Plays the next wave on a copy of `board`, the player doing nothing: a scene of its own built
/// from `assets` on an in-memory copy of the store, silent, never drawn, entered through its Load
/// button. With no `seed` it keeps the match's own random state, else it starts from `seed`.
/// Stops early (finished false) once `stop` (when given) turns true. Safe on any thread: the copy
/// shares nothing with other scenes.
ForecastRun play_copy(const Assets& assets, const BoardSnapshot& board, std::optional<std::uint32_t> seed,
                      const std::atomic<bool>* stop = nullptr);

/// The seed of copy `index` (1 and up; copy 0 keeps the match's random state): fresh for every
/// copy, yet the same for the same board, so a forecast can be checked.
std::uint32_t copy_seed(const BoardSnapshot& board, int index);

// [SECTION] Watching a wave

/// Counts what a wave does in a main scene, frame by frame: kills, and whether it ended.
class WaveWatch {
public:
    /// Watches the match of `scene` from now; call after_frame() after every frame.
    explicit WaveWatch(const Scene& scene);
    /// Looks at the frame that just ran.
    void after_frame();
    /// The wave ended (level raised, or the defeat dialog shown).
    bool over() const { return over_; }
    /// What happened so far, counted against `life_before`.
    ForecastRun result(int life_before) const;

private:
    const Scene& scene_;
    Ingame_Manager& im_;
    int level_ = 0;
    int kills_ = 0;
    bool defeat_ = false;
    bool over_ = false;
    std::vector<ObjectRef> on_road_;
};

// [SECTION] Many copies, one line

/// What a forecast of several copies says.
struct ForecastSummary {
    /// The level of the wave forecast.
    int level = 0;
    /// Copies played.
    int runs = 0;
    /// Fewest, median and most life lost.
    int life_lost_min = 0;
    /// Median life lost (the lower middle one for an even count).
    int life_lost_median = 0;
    /// Most life lost.
    int life_lost_max = 0;
    /// Copies that ended in a defeat.
    int defeats = 0;
};

/// Sums up the copies of a forecast of the wave at `level`.
ForecastSummary summarize(int level, const std::vector<ForecastRun>& runs);
/// A line of the text table with what fills it in.
struct TextLine {
    /// The key in the text table ("forecast.loses").
    std::string key;
    /// What replaces "{0}", "{1}"...
    std::vector<std::string> args;
};
/// The player's line for a forecast, as a text-table line: "Holds: no life lost (16/16)",
/// "Loses 12-35 life (median 20)", "Defeat likely (9 of 16)" in English.
TextLine forecast_words(const ForecastSummary& s);
/// The command line's line: "forecast level L runs R life_lost min A median B max C defeats K".
std::string forecast_line(const ForecastSummary& s);

}  // namespace nr
