#pragma once
#include <vector>

#include "game/units/ring_queue.hpp"
#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class SceneObject;

/// The pools of ready-made monsters and shots: made once at start-up, taken and given back
/// during play, never created or destroyed then. Queues give out the oldest item, stacks the newest.
class Object_Pooling : public ComponentOf<Object_Pooling> {
public:
    /// First in, first out. A ring buffer, so cycling items through it allocates nothing.
    using Queue = RingQueue<ObjectRef>;
    /// Last in, first out.
    using Stack = std::vector<ObjectRef>;

    /// Copies made of the monster template.
    static constexpr int monster_copies = 100;
    /// Copies made of each shot template whose pool is not one of the big three.
    static constexpr int shot_copies = 100;
    /// Copies made of the snow, water and fire shot templates.
    static constexpr int big_shot_copies = 200;

    /// Template of the wood shots (scene).
    ObjectRef Wood_Shot;
    /// Template of the stone shots (scene).
    ObjectRef Stone_Shot;
    /// Template of the snow shots (scene).
    ObjectRef Snow_Shot;
    /// Template of the water shots (scene).
    ObjectRef Water_Shot;
    /// Template of the fire shots (scene).
    ObjectRef Fire_Shot;
    /// Template of the laser beams (scene).
    ObjectRef Laser_Shot;
    /// Template of the bomb shots (scene).
    ObjectRef Bomb_Shot;
    /// Template of the lightning strikes (scene).
    ObjectRef Lightning_Shot;
    /// Template of the random shots (scene).
    ObjectRef Random_Shot;
    /// Template of the half shots (scene).
    ObjectRef Half_Shot;
    /// Template of the money shots (scene).
    ObjectRef Money_Shot;
    /// The monster template; it carries the Monster component (scene).
    ObjectRef Monster;
    /// Holder under which the copies are placed when they are made (scene).
    ObjectRef OP_Parents;

    /// The monster pool.
    Queue Monster_OP;
    /// The wood shot pool.
    Stack Wood_Shot_OP;
    /// The stone shot pool.
    Stack Stone_Shot_OP;
    /// The snow shot pool.
    Queue Snow_Shot_OP;
    /// The water shot pool.
    Stack Water_Shot_OP;
    /// The fire shot pool.
    Queue Fire_Shot_OP;
    /// The laser beam pool.
    Queue Laser_Shot_OP;
    /// The bomb shot pool.
    Stack Bomb_Shot_OP;
    /// The lightning strike pool.
    Stack Lightning_Shot_OP;
    /// The random shot pool.
    Stack Random_Shot_OP;
    /// The half shot pool.
    Stack Half_Shot_OP;
    /// The money shot pool.
    Stack Money_Shot_OP;

    /// Makes and fills every pool: 100 monsters and 1,400 shots. Once per run.
    void Initialized();

    /// Takes the front item of a queue; an empty ref when the pool is empty. Items that were
    /// removed from the scene for good are dropped on the way.
    static ObjectRef take(Queue& pool);
    /// Takes the top item of a stack; an empty ref when the pool is empty (removed items dropped).
    static ObjectRef take(Stack& pool);
    /// Gives an item back: at the end of the queue, made inactive, re-parented under the pool
    /// object keeping its local position values. The caller sets the position it wants.
    void give_back(Queue& pool, SceneObject& item);
    /// Gives an item back on top of a stack, made inactive, under the pool object.
    void give_back(Stack& pool, SceneObject& item);
};

}  // namespace nr
