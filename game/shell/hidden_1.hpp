#pragma once
#include "platform/component.hpp"

namespace nr {

/// A drifting screen object like Start_Square, with a counter that would stop it above 4
/// (nothing raises it yet).
class Hidden_1 : public ComponentOf<Hidden_1> {
public:
    /// Seconds until the next random change of direction.
    float time = 3.0f;
    /// Horizontal step per frame: -1, 0 or 1.
    int move_x = 0;
    /// Vertical step per frame: -1, 0 or 1.
    int move_y = 0;
    /// While above 4 the object stands still.
    int count = 0;

    /// Random start place and direction.
    void start() override;
    /// One step, the direction timer and the edge turns, unless count is above 4.
    void update(float dt) override;

    /// A button on the object; does nothing.
    void Click_Hidden_1();
    /// Sets count back to 0.
    void Click_Start();
};

}  // namespace nr
