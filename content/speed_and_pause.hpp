#pragma once
#include <array>
#include <optional>
#include <vector>

#include "platform/component.hpp"
#include "platform/object_ref.hpp"
#include "platform/vec.hpp"

namespace nr {

class Label;
class LocalText;
class Runner;
class Scene;

/// The match screen's speed button (x1, x2, x4) and pause button. Speed runs more whole frames
/// of game time per shown frame; pause stops game time while the panels keep working (see
/// Runner). Neither is a rule of the game nor stored: leaving the match screen lifts the pause
/// and plays at x1 until the match is back (then at the speed chosen before).
/// A modal dialog (unlock offer, sell confirmation) holds the match still the same way while it is
/// shown, without the paused banner: monsters, shots, timers and Auto wait for the player's answer.
/// The defeat dialog and its video do not: after a defeat the monsters on the road walk on.
/// Put it on an always-active object; it needs the frame loop's Runner to have any effect.
class SpeedAndPause : public ComponentOf<SpeedAndPause> {
public:
    /// The speeds the button steps through.
    static constexpr std::array<int, 3> speeds{1, 2, 4};

    /// The frame loop to drive (none: the buttons only change their own looks).
    Runner* runner = nullptr;
    /// The match screen: speed and pause only apply while it is shown.
    ObjectRef match;
    /// The speed button's caption ("x1").
    Label* speed_text = nullptr;
    /// The pause button's caption ("II", or "▶" while paused).
    Label* pause_text = nullptr;
    /// Shown over the map while paused.
    ObjectRef paused_banner;
    /// The banner's hint: it names the P key once a keyboard was used, else only the button.
    Label* paused_hint = nullptr;
    /// Dialogs that stop the match while any of them is shown.
    std::vector<ObjectRef> modal_dialogs;

    /// Bound to the speed button: the next speed.
    void Click_Speed();
    /// Bound to the pause button and the P key: pause or resume.
    void Click_Pause();
    /// The speed now chosen (1, 2 or 4).
    int speed() const { return speeds[index_]; }
    /// True while the player has paused the match.
    bool paused() const { return paused_; }
    /// True while a modal dialog is shown.
    bool held_by_dialog() const;

    /// Matches the captions to the state before the first frame.
    void start() override;
    /// Lifts the pause and the speed while the match screen is not shown.
    void update(float dt) override;

private:
    void apply();
    std::size_t index_ = 0;
    bool paused_ = false;
    // The hint label's LocalText, once it has one (parts are never taken off an object).
    const Label* hint_label_ = nullptr;
    const LocalText* hint_text_ = nullptr;
};

/// Where a press of the pause key goes: the canvas centre of the pause button while the match
/// screen shows it, so the key does exactly what a click there does (nothing under a dialog).
std::optional<Vec2> pause_key_target(const Scene& scene);

}  // namespace nr
