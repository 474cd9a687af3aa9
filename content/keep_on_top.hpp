#pragma once
#include "platform/component.hpp"

namespace nr {

/// Keeps its object the last child of its parent, so it is drawn over objects that the game
/// moves under the same parent later (monsters sent onto the match screen). Create it after the
/// components that re-parent things there, so it runs after them in the frame.
class KeepOnTop : public ComponentOf<KeepOnTop> {
public:
    /// Moves the object back to the end of its parent's children when something came after it.
    void update(float dt) override;
};

}  // namespace nr
