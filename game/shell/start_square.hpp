#pragma once
#include "platform/component.hpp"

namespace nr {

/// A small screen object that drifts about in random straight steps and turns at the edges.
class Start_Square : public ComponentOf<Start_Square> {
public:
    /// Seconds until the next random change of direction.
    float time = 3.0f;
    /// Horizontal step per frame: -1, 0 or 1.
    int move_x = 0;
    /// Vertical step per frame: -1, 0 or 1.
    int move_y = 0;

    /// Random start place and direction.
    void start() override;
    /// One step, the direction timer and the edge turns.
    void update(float dt) override;
};

}  // namespace nr
