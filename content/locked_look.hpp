#pragma once
#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

/// Shows `cover` (a lock drawn over a button) exactly while the button on this object cannot be
/// pressed, so a locked map card reads as locked and opens up the moment the game enables it.
class LockedLook : public ComponentOf<LockedLook> {
public:
    /// The lock cover, a child of this object.
    ObjectRef cover;
    /// Matches the cover to the button before the first frame is drawn.
    void start() override;
    /// Shows the cover while the button is not interactable.
    void update(float dt) override;
};

}  // namespace nr
