#pragma once
#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class Ingame_Manager;

/// The first match teaches itself: a pulsing frame shows an open place, then (the place chosen) a
/// tower kind the player can afford, then (the tower built) START. Building the first tower stores
/// "guide_done", so later matches and launches show no guide; the frame goes once the wave starts.
/// View only, besides that one key. Put it on an object under the match screen, over its bars.
class FirstGameGuide : public ComponentOf<FirstGameGuide> {
public:
    /// The match controller (places, selection, panels, money, catalogue).
    Ingame_Manager* ingame = nullptr;
    /// The frame moved onto what to press (four bars as its children).
    ObjectRef marker;
    /// Canvas units the frame stands out around its target.
    float margin = 14.0f;
    /// Pulses a second.
    float pulse_rate = 1.5f;

    /// Reads whether the guide was done already.
    void start() override;
    /// Moves the frame onto the next thing to press and pulses it.
    void update(float dt) override;

    /// What the frame shows now, for tests: null when hidden.
    const SceneObject* target() const { return target_.get(); }

private:
    SceneObject* open_place() const;
    SceneObject* kind_button() const;
    bool any_tower() const;
    void point_at(SceneObject* target, float dt);

    bool done_ = false;      // stored "guide_done": nothing to show in this run
    bool built_ = false;     // a tower stands: only START is left
    float phase_ = 0.0f;     // of the pulse, in turns
    ObjectRef target_;
};

}  // namespace nr
