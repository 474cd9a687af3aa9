/*
 * Keeps ready-made monsters and shots so that play can reuse scene objects. Initialized() fills
 * one monster queue and, for each tower kind, a queue or a stack as its row says. Taking hands out
 * a reference and leaves activation to the caller; giving back deactivates the object and
 * re-parents it under the pool.
 */
#include "game/units/object_pooling.hpp"

#include "platform/scene_object.hpp"

namespace nr {

namespace {

// One copy of the template at (0, 0, 0), under the holder, inactive.
SceneObject* make_copy(const Component& owner, const SceneObject& tmpl, SceneObject* holder) {
    SceneObject& copy = owner.instantiate(tmpl);
    copy.set_parent(holder);
    copy.set_active(false);
    return &copy;
}

// The templates are checked when the scene is built.
void fill(const Component& owner, Object_Pooling::Queue& pool, ObjectRef tmpl, SceneObject* holder, int n) {
    const SceneObject& t = *tmpl.get();
    pool.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) pool.push_back(make_copy(owner, t, holder));
}

void fill(const Component& owner, Object_Pooling::Stack& pool, ObjectRef tmpl, SceneObject* holder, int n) {
    const SceneObject& t = *tmpl.get();
    pool.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) pool.push_back(make_copy(owner, t, holder));
}

}  // namespace

Object_Pooling::Object_Pooling(const Object_Pooling& other)
    : ComponentOf<Object_Pooling>(other),
      shot_templates(other.shot_templates),
      shot_queues(other.shot_queues),
      shot_stacks(other.shot_stacks),
      Monster(other.Monster),
      OP_Parents(other.OP_Parents),
      Monster_OP(other.Monster_OP) {}

void Object_Pooling::Initialized() {
    // Starting from empty containers keeps a repeated call from adding new copies behind old
    // references.
    Monster_OP = Queue();
    for (Queue& q : shot_queues) q = Queue();
    for (Stack& st : shot_stacks) st = Stack();

    SceneObject* holder = OP_Parents.get();
    fill(*this, Monster_OP, Monster, holder, monster_copies);
    for (std::size_t i = 0; i < tower_kind_count; ++i) {
        const TowerKindRow& row = tower_kinds[i];
        // The shot methods below repeat this pool_order test, so a kind's shots are looked for in
        // the container that was filled here.
        if (row.pool_order == ShotPoolOrder::Queue)
            fill(*this, shot_queues[i], shot_templates[i], holder, row.pool_copies);
        else
            fill(*this, shot_stacks[i], shot_templates[i], holder, row.pool_copies);
    }
}

ObjectRef Object_Pooling::take_shot(TowerKind kind) {
    const std::size_t i = index_of(kind);
    return row_of(kind).pool_order == ShotPoolOrder::Queue ? take(shot_queues[i]) : take(shot_stacks[i]);
}

void Object_Pooling::give_back_shot(TowerKind kind, SceneObject& shot) {
    const std::size_t i = index_of(kind);
    if (row_of(kind).pool_order == ShotPoolOrder::Queue)
        give_back(shot_queues[i], shot);
    else
        give_back(shot_stacks[i], shot);
}

// Adds the reference alone, without the deactivating and re-parenting that give_back_shot does.
void Object_Pooling::put_shot(TowerKind kind, ObjectRef shot) {
    const std::size_t i = index_of(kind);
    if (row_of(kind).pool_order == ShotPoolOrder::Queue)
        shot_queues[i].push_back(shot);
    else
        shot_stacks[i].push_back(shot);
}

std::size_t Object_Pooling::shot_count(TowerKind kind) const {
    const std::size_t i = index_of(kind);
    return row_of(kind).pool_order == ShotPoolOrder::Queue ? shot_queues[i].size() : shot_stacks[i].size();
}

// Oldest first: with A, B, C pooled, taking A and giving it back leaves B, C, A, so B is next.
// References whose object is gone are dropped on the way; an empty result means none was left.
ObjectRef Object_Pooling::take(Queue& pool) {
    while (!pool.empty()) {
        ObjectRef r = pool.front();
        pool.pop_front();
        if (r.get()) return r;
    }
    return ObjectRef();
}

// Last returned first: with A, B, C pooled, C is taken, and once given back it is the next one
// again.
ObjectRef Object_Pooling::take(Stack& pool) {
    while (!pool.empty()) {
        ObjectRef r = pool.back();
        pool.pop_back();
        if (r.get()) return r;
    }
    return ObjectRef();
}

// Nothing here checks whether item is already pooled, and a second return would let two takes hand
// out the same object; Monster::Death tests active_self() before calling.
void Object_Pooling::give_back(Queue& pool, SceneObject& item) {
    pool.push_back(&item);
    item.set_active(false);
    item.set_parent(&object());
}

void Object_Pooling::give_back(Stack& pool, SceneObject& item) {
    pool.push_back(&item);
    item.set_active(false);
    item.set_parent(&object());
}

}  // namespace nr
