#pragma once
#include <deque>
#include <vector>

#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

/// The pools of ready-made monsters and shots: made once at start-up, taken and given back
/// during play, never created or destroyed then. Queues give out the oldest item, stacks the newest.
class Object_Pooling : public ComponentOf<Object_Pooling> {
public:
    using Queue = std::deque<ObjectRef>;
    using Stack = std::vector<ObjectRef>;

    // Templates (scene).
    ObjectRef Wood_Shot, Stone_Shot, Snow_Shot, Water_Shot, Fire_Shot, Laser_Shot, Bomb_Shot,
        Lightning_Shot, Random_Shot, Half_Shot, Money_Shot;
    ObjectRef Monster;
    /// Holder under which the copies are placed when they are made.
    ObjectRef OP_Parents;

    // Pools (code).
    Queue Monster_OP;
    Stack Wood_Shot_OP, Stone_Shot_OP;
    Queue Snow_Shot_OP;
    Stack Water_Shot_OP;
    Queue Fire_Shot_OP, Laser_Shot_OP;
    Stack Bomb_Shot_OP, Lightning_Shot_OP, Random_Shot_OP, Half_Shot_OP, Money_Shot_OP;

    /// Makes and fills every pool: 100 monsters and 1,400 shots.
    void Initialized();
};

}  // namespace nr
