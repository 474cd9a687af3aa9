#pragma once
#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class Label;

/// A short banner over the map when a wave is cleared, naming the level that comes next. It
/// stays for `seconds` of game time (a pause or a dialog holds it) and never takes a press.
/// Put it on the banner object itself; content calls show() from the match's wave-cleared hook.
class WaveBanner : public ComponentOf<WaveBanner> {
public:
    /// Seconds the banner stays up.
    static constexpr float seconds = 1.6f;
    /// The line that names the new level.
    Label* level_text = nullptr;
    /// Shows the banner for level `level`.
    void show(int level);
    /// Counts the banner's time down and hides it.
    void update(float dt) override;

private:
    float left_ = 0.0f;
};

}  // namespace nr
