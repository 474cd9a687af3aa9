#pragma once
#include <iosfwd>
#include <memory>
#include <vector>

#include "platform/object_ref.hpp"

namespace nr {

class Scene;
class SceneObject;
class Ingame_Manager;
class Game_Manager;

/// A player that needs no hands, for `nineroads --autoplay WAVES [--map N]` (headless or in the
/// window). It starts a new game on map N through the real buttons (New_Game_Btn, OK_Btn when
/// the overwrite warning shows, "MapN", Game_Start_Btn), turns Auto on, presses Start_Btn and
/// watches the match. For every finished wave it prints
///   wave <L> sent <n> killed <k> leaked <e> life <life> money <money>
/// On a defeat it prints a "defeat ..." line, retries once through Game_Manager::Click_Buy_Restart,
/// and on the second defeat gives up through Click_No_Restart. A last "summary ..." line follows
/// when WAVES waves are done, the game is given up, or nothing happened for 5 minutes of game time.
///
/// Use: build the main scene, make the bot, then each frame call before_frame() and run the
/// frame; stop when done(). It only presses buttons and reads the controllers: no rule changes.
class AutoplayBot {
public:
    /// A bot for `waves` waves on map `map` (0..8) that writes its lines to `out`.
    AutoplayBot(Scene& scene, int map, int waves, std::ostream& out);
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

protected:
    /// Called before every wave starts (and after each finished wave): where a bot that builds
    /// spends its money. This one builds nothing.
    virtual void spend_money() {}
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
    void start_game();
    void watch_road(Ingame_Manager& im);
    void finish_wave(Ingame_Manager& im);
    void on_defeat(Ingame_Manager& im, Game_Manager& gm);
    void summary(Ingame_Manager& im, const char* result);
    SceneObject* find_one(const char* path) const;

    Scene& scene_;
    int map_;
    int waves_;
    std::ostream& out_;
    bool started_ = false;
    bool done_ = false;
    bool gave_up_ = false;
    int waves_done_ = 0;
    int defeats_ = 0;
    int level_ = 0;
    Tally wave_;
    Tally total_;
    std::vector<ObjectRef> on_road_;
    double last_progress_ = 0.0;
};

/// The bot the command line uses: it builds towers with its money when the game has them.
std::unique_ptr<AutoplayBot> make_autoplay_bot(Scene& scene, int map, int waves, std::ostream& out);

}  // namespace nr
