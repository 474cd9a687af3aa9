#pragma once
#include <array>
#include <iosfwd>
#include <memory>
#include <vector>

#include "content/main_scene.hpp"
#include "game/data/tower_kinds.hpp"
#include "platform/object_ref.hpp"
#include "platform/vec.hpp"

namespace nr {

class Button;

class Scene;
class SceneObject;
class Ingame_Manager;
class Game_Manager;

/// A player that needs no hands, for `nineroads --autoplay WAVES [--map N]` (headless or in the
/// window). It starts a new game on map N through the real buttons (New_Game_Btn, OK_Btn when
/// the overwrite warning shows, "MapN", Game_Start_Btn), turns Auto on, presses Start_Btn and
/// watches the match. For every finished wave it prints
///   wave <L> sent <n> killed <k> leaked <e> life <life> money <money>
/// On a defeat it prints a "defeat ..." line, retries once through the defeat dialog's video
/// (Watch_Btn, then Ad_Close_Btn once the reward came), and on the second defeat gives up with
/// No_Btn. A last "summary ..." line follows
/// when WAVES waves are done, the game is given up, or nothing happened for 5 minutes of game time.
///
/// It spends its money on towers and places through the building buttons (a "build", "buy place"
/// or "sell" line each), accepts every unlock offer ("unlock <Kind>") and spends each stat point
/// on the stat screen between waves ("upgrade <Kind> <count>"), leaving the match by its menu
/// button and coming back with Load_Btn.
///
/// Use: build the main scene, make the bot, then each frame call before_frame() and run the
/// frame; stop when done(). It only presses buttons and reads the controllers: no rule changes.
/// How the bot chooses what to build.
enum class BotStrategy {
    /// The most worth per coin among the open kinds, replacing weaker towers.
    BestValue,
    /// The cheapest open kind on every free place first; stronger kinds only replace towers once
    /// no place is left.
    CheapestFirst,
};

class AutoplayBot {
public:
    /// Number of catalogue kinds; a bot made with it may build every kind it has unlocked.
    static constexpr int all_kinds = static_cast<int>(tower_kind_count);

    /// A bot for `waves` waves on map number `map` of a scene made by build_main_scene, that writes
    /// its lines to `out` and builds only catalogue kinds below `max_kind` (2: wood and stone
    /// only). Throws WiringError for a scene without the game's controllers.
    AutoplayBot(Scene& scene, int map, int waves, std::ostream& out, int max_kind = all_kinds,
                BotStrategy strategy = BotStrategy::BestValue);
    /// A bot may be specialised (spend_money); deleted through the base.
    virtual ~AutoplayBot() = default;
    /// Not copyable: it watches one scene.
    AutoplayBot(const AutoplayBot&) = delete;
    /// Not copyable.
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    /// Looks at the last frame's outcome and presses what is due. Call before every frame.
    void before_frame();
    /// True once the bot has finished (its summary line is written).
    bool done() const { return done_; }
    /// True when the run ended with the game given up after a defeat.
    bool gave_up() const { return gave_up_; }
    /// Waves finished so far.
    int waves_finished() const { return waves_done_; }
    /// Defeats so far.
    int defeats() const { return defeats_; }

protected:
    /// Where the money goes: called after each finished wave, before a wave is started and
    /// whenever the money changed during a wave. It buys the best value for money among the
    /// unlocked kinds on the free places (a locked place's price counted in), or waits for a
    /// better buy a little dearer; a full map replaces weaker towers.
    virtual void spend_money();
    /// The scene played.
    Scene& scene() const { return scene_; }
    /// Presses the one object whose path ends with `path`; false when it is missing or not pressable.
    bool press(const char* path);

private:
    struct Tally {
        int sent = 0;
        int killed = 0;
        int leaked = 0;
    };
    // What the bot knows of one building place of the map in play.
    struct Place {
        ObjectRef object;
        int index = 0;
        // Distance from the place to the nearest road segment.
        float road_distance = 0.0f;
        // Share of the road within each kind's range, as a weight of that kind's worth there.
        std::array<float, all_kinds> reach{};
        // Length of road within each kind's range.
        std::array<float, all_kinds> coverage{};
        // The tower last seen standing here and its kind, so that the money's every change does
        // not compare its name with every kind's again (the kinds' names differ).
        ObjectRef tower;
        int tower_kind = -1;
    };
    // One possible purchase: a kind on a place, selling what stands there first when `replace`.
    struct Buy {
        int place = -1;
        int kind = -1;
        int cost = 0;
        float gain = 0.0f;
        bool replace = false;
    };

    void start_game();
    void watch_road(Ingame_Manager& im);
    void finish_wave(Ingame_Manager& im);
    void on_defeat(Ingame_Manager& im, Game_Manager& gm);
    void give_up(Ingame_Manager& im, Game_Manager& gm);
    void after_restart(Ingame_Manager& im);
    bool follow_retry(Ingame_Manager& im, Game_Manager& gm);
    void summary(Ingame_Manager& im, const char* result);
    SceneObject* find_one(const char* path) const;

    // Unlocks and stat points.
    void accept_unlock_offer(Ingame_Manager& im);
    void spend_stat_points(Ingame_Manager& im);
    int upgrade_choice_order(Ingame_Manager& im, std::array<int, all_kinds>& order) const;

    // Building.
    void read_map(Ingame_Manager& im);
    void kinds_open(Ingame_Manager& im, int kinds, std::array<bool, all_kinds>& open) const;
    void use_kind_panel(SceneObject& panel) const;
    const Button* kind_button(SceneObject& panel, const std::string& name, int kind) const;
    static float level_health(const Ingame_Manager& im);
    float worth(Ingame_Manager& im, int kind, float hp) const;
    int kind_of(const SceneObject& tower, Ingame_Manager& im) const;
    int tower_kind_at(Place& p, const SceneObject& tower, Ingame_Manager& im) const;
    int read_tower_kind(Place& p, const SceneObject& tower, Ingame_Manager& im) const;
    static float per_coin(const Buy& b);
    bool find_buys(Ingame_Manager& im, Buy& best, Buy& best_affordable);
    bool money_kind_gains(int kinds, int money_kind, const std::array<bool, all_kinds>& open,
                          const std::array<float, all_kinds>& value) const;
    bool carry_out(Ingame_Manager& im, const Buy& buy);
    bool buy_place(Ingame_Manager& im, SceneObject& place);
    bool build(Ingame_Manager& im, SceneObject& place, int kind);
    bool sell(Ingame_Manager& im, SceneObject& place);

    Scene& scene_;
    MainSceneControllers controllers_;
    int map_;
    int waves_;
    std::ostream& out_;
    int max_kind_;
    BotStrategy strategy_;
    bool started_ = false;
    bool done_ = false;
    bool gave_up_ = false;
    bool upgrades_blocked_ = false;
    int waves_done_ = 0;
    int defeats_ = 0;
    int level_ = 0;
    Tally wave_;
    Tally total_;
    std::vector<ObjectRef> on_road_;
    double last_progress_ = 0.0;
    // The map whose places were read, and what was read.
    ObjectRef places_read_;
    std::vector<Place> places_;
    // The kinds' buttons on the building panel as the panel's search by name found them: the
    // panel's children stay as built, and each one is checked again to be still there and named
    // so. The money's every change asks for all of them.
    struct KindButton {
        ObjectRef object;
        const Button* button = nullptr;
    };
    // What stands on each place in places_ order for the last search: its kind, or one of these.
    static constexpr int stands_unread = -3, stands_unknown = -2, stands_free = -1;
    std::vector<int> stands_;
    // The last search that found no buy with any gain, and what it saw. Gains other than the
    // money kind's do not follow the money: a search that sees the same again can look only at
    // the money kind's (money_kind_gains) and, when none of them gains either, find nothing too.
    struct NoGain {
        bool held = false;
        int kinds = 0;
        std::array<bool, all_kinds> open{};
        std::array<float, all_kinds> value{};
        std::vector<int> stands;
    };
    NoGain no_gain_;
    mutable ObjectRef kind_panel_;
    mutable int kind_panel_children_ = -1;
    mutable std::array<KindButton, all_kinds> kind_buttons_{};
    // Money when the bot last looked for a buy; spending again only when it changed.
    int money_seen_ = -1;
    // Game time the retry through the video began (negative: none under way), and of the last
    // press of the video button.
    double retry_since_ = -1.0;
    double last_watch_press_ = -1e9;
};

/// The bot the command line uses: it builds towers with its money, kinds below `max_kind` only.
std::unique_ptr<AutoplayBot> make_autoplay_bot(Scene& scene, int map, int waves, std::ostream& out,
                                               int max_kind = AutoplayBot::all_kinds,
                                               BotStrategy strategy = BotStrategy::BestValue);

}  // namespace nr
