#include "game/units/object_pooling.hpp"

#include "platform/scene.hpp"

namespace nr {

namespace {

// One copy of the template at (0, 0, 0), under the holder, inactive.
SceneObject* make_copy(Scene& scene, const SceneObject& tmpl, SceneObject* holder) {
    SceneObject& copy = scene.instantiate(tmpl, Vec3{});
    copy.set_parent(holder);
    copy.set_active(false);
    return &copy;
}

void fill(Scene& scene, Object_Pooling::Queue& pool, ObjectRef tmpl, SceneObject* holder, int n) {
    const SceneObject* t = tmpl.get();
    pool.reserve(static_cast<std::size_t>(n));
    if (!t) return;  // a scene without this template: the pool stays empty
    for (int i = 0; i < n; ++i) pool.push_back(make_copy(scene, *t, holder));
}

void fill(Scene& scene, Object_Pooling::Stack& pool, ObjectRef tmpl, SceneObject* holder, int n) {
    const SceneObject* t = tmpl.get();
    pool.reserve(static_cast<std::size_t>(n));
    if (!t) return;
    for (int i = 0; i < n; ++i) pool.push_back(make_copy(scene, *t, holder));
}

}  // namespace

void Object_Pooling::Initialized() {
    Monster_OP = Queue();
    Wood_Shot_OP = Stack();
    Stone_Shot_OP = Stack();
    Snow_Shot_OP = Queue();
    Water_Shot_OP = Stack();
    Fire_Shot_OP = Queue();
    Laser_Shot_OP = Queue();
    Bomb_Shot_OP = Stack();
    Lightning_Shot_OP = Stack();
    Random_Shot_OP = Stack();
    Half_Shot_OP = Stack();
    Money_Shot_OP = Stack();

    Scene& s = scene();
    SceneObject* holder = OP_Parents.get();
    fill(s, Monster_OP, Monster, holder, monster_copies);
    fill(s, Wood_Shot_OP, Wood_Shot, holder, shot_copies);
    fill(s, Stone_Shot_OP, Stone_Shot, holder, shot_copies);
    fill(s, Snow_Shot_OP, Snow_Shot, holder, big_shot_copies);
    fill(s, Water_Shot_OP, Water_Shot, holder, big_shot_copies);
    fill(s, Fire_Shot_OP, Fire_Shot, holder, big_shot_copies);
    fill(s, Laser_Shot_OP, Laser_Shot, holder, shot_copies);
    fill(s, Bomb_Shot_OP, Bomb_Shot, holder, shot_copies);
    fill(s, Lightning_Shot_OP, Lightning_Shot, holder, shot_copies);
    fill(s, Random_Shot_OP, Random_Shot, holder, shot_copies);
    fill(s, Half_Shot_OP, Half_Shot, holder, shot_copies);
    fill(s, Money_Shot_OP, Money_Shot, holder, shot_copies);
}

ObjectRef Object_Pooling::take(Queue& pool) {
    while (!pool.empty()) {
        ObjectRef r = pool.front();
        pool.pop_front();
        if (r.get()) return r;
    }
    return ObjectRef();
}

ObjectRef Object_Pooling::take(Stack& pool) {
    while (!pool.empty()) {
        ObjectRef r = pool.back();
        pool.pop_back();
        if (r.get()) return r;
    }
    return ObjectRef();
}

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
