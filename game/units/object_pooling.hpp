#pragma once
#include <array>
#include <vector>

#include "game/data/tower_kinds.hpp"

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

    /// Copies made of the monster template (a kind's shot copies are a column of its row).
    static constexpr int monster_copies = 100;
    /// The two sizes of shot pools the kind table uses.
    static constexpr int shot_copies = shot_pool_copies;
    static constexpr int big_shot_copies = big_shot_pool_copies;

    /// A pool made by the default constructor; the scene sets the templates.
    Object_Pooling() = default;
    /// A copy keeps the templates and pools, its named fields bound to its own arrays.
    Object_Pooling(const Object_Pooling& other);
    Object_Pooling& operator=(const Object_Pooling&) = delete;

    // ---- per kind, indexed by TowerKind ----
    /// Template of each kind's shots (scene).
    std::array<ObjectRef, tower_kind_count> shot_templates{};
    /// Each kind's shot pool when its row says queue; unused otherwise.
    std::array<Queue, tower_kind_count> shot_queues{};
    /// Each kind's shot pool when its row says stack; unused otherwise.
    std::array<Stack, tower_kind_count> shot_stacks{};

    /// The monster template; it carries the Monster component (scene).
    ObjectRef Monster;
    /// Holder under which the copies are placed when they are made (scene).
    ObjectRef OP_Parents;
    /// The monster pool.
    Queue Monster_OP;

    // ---- the shipped kinds' templates and pools by their given names (aliases of the arrays) ----
    ObjectRef& Wood_Shot = shot_templates[index_of(TowerKind::Wood)];
    ObjectRef& Stone_Shot = shot_templates[index_of(TowerKind::Stone)];
    ObjectRef& Snow_Shot = shot_templates[index_of(TowerKind::Snow)];
    ObjectRef& Water_Shot = shot_templates[index_of(TowerKind::Water)];
    ObjectRef& Fire_Shot = shot_templates[index_of(TowerKind::Fire)];
    ObjectRef& Laser_Shot = shot_templates[index_of(TowerKind::Laser)];
    ObjectRef& Bomb_Shot = shot_templates[index_of(TowerKind::Bomb)];
    ObjectRef& Lightning_Shot = shot_templates[index_of(TowerKind::Lightning)];
    ObjectRef& Random_Shot = shot_templates[index_of(TowerKind::Random)];
    ObjectRef& Half_Shot = shot_templates[index_of(TowerKind::Half)];
    ObjectRef& Money_Shot = shot_templates[index_of(TowerKind::Money)];
    Stack& Wood_Shot_OP = shot_stacks[index_of(TowerKind::Wood)];
    Stack& Stone_Shot_OP = shot_stacks[index_of(TowerKind::Stone)];
    Queue& Snow_Shot_OP = shot_queues[index_of(TowerKind::Snow)];
    Stack& Water_Shot_OP = shot_stacks[index_of(TowerKind::Water)];
    Queue& Fire_Shot_OP = shot_queues[index_of(TowerKind::Fire)];
    Queue& Laser_Shot_OP = shot_queues[index_of(TowerKind::Laser)];
    Stack& Bomb_Shot_OP = shot_stacks[index_of(TowerKind::Bomb)];
    Stack& Lightning_Shot_OP = shot_stacks[index_of(TowerKind::Lightning)];
    Stack& Random_Shot_OP = shot_stacks[index_of(TowerKind::Random)];
    Stack& Half_Shot_OP = shot_stacks[index_of(TowerKind::Half)];
    Stack& Money_Shot_OP = shot_stacks[index_of(TowerKind::Money)];

    /// Makes and fills every pool: the monsters and each kind's shot copies (1,400 shots for the
    /// shipped kinds). Once per run.
    void Initialized();

    /// Takes a shot of `kind` from its pool (queue or stack, as its row says); empty when none is left.
    ObjectRef take_shot(TowerKind kind);
    /// Gives a shot of `kind` back to its pool, inactive, under the pool object.
    void give_back_shot(TowerKind kind, SceneObject& shot);
    /// Puts a shot of `kind` into its pool without moving it (the caller parks it).
    void put_shot(TowerKind kind, ObjectRef shot);
    /// Shots of `kind` in its pool now.
    std::size_t shot_count(TowerKind kind) const;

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
