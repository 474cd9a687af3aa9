#pragma once
#include <vector>

#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class Ingame_Manager;
class RangeRing;

/// Before a tower is built the player sees how far it will reach: while a kind's building button
/// is held down (it builds when lifted over it), that kind's range ring shows around the chosen
/// place. Sliding off the button, or a kind without a range (beams, strikes), shows none.
/// Put it on an always-active object of the match screen.
class BuildRangePreview : public ComponentOf<BuildRangePreview> {
public:
    /// The match controller (the chosen place).
    Ingame_Manager* ingame = nullptr;
    /// The ring to show; its own `panel` hides it once the building panel closes.
    RangeRing* ring = nullptr;
    /// The building buttons in catalogue order.
    std::vector<ObjectRef> buttons;
    /// Follows the held button.
    void update(float dt) override;

private:
    int shown_ = -1;  // the kind whose ring is up, -1 for none
};

}  // namespace nr
