#include "platform/scene_object.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <numbers>

#include "platform/bit_copy.hpp"
#include "platform/physics_world.hpp"
#include "platform/scene.hpp"

namespace nr {

namespace {
[[gnu::noinline]] Vec3 turn(Vec3 v, float degrees) {
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Most objects are not turned: that case stays inline, the trigonometry out of line.
inline Vec3 rotate(Vec3 v, float degrees) { return degrees == 0.0f ? v : turn(v, degrees); }

// "#3" -> 3; anything else -> -1.
int child_index_of(std::string_view seg) {
    if (seg.size() < 2 || seg[0] != '#') return -1;
    int n = -1;
    auto [p, ec] = std::from_chars(seg.data() + 1, seg.data() + seg.size(), n);
    if (ec != std::errc() || p != seg.data() + seg.size()) return -1;
    return n;
}
}  // namespace

SceneObject::SceneObject(Scene& scene, ObjectId id, std::string name)
    : id_(id), scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneServices& SceneObject::services() const { return *scene_; }

SceneObject& SceneObject::create_child(std::string name) { return scene_->create(std::move(name), this); }

void SceneObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

void SceneObject::refresh_active(bool parent_active) {
    bool now = parent_active && active_self_;
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    scene_->on_activation_changed(*this, now);
    // Index loop: a callback above may have changed the children.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refresh_active(active_in_hierarchy_);
}

void SceneObject::detach_from_parent() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    // Objects join a list only at its back, so while in it an object only moves toward the front:
    // it lies below the end the list had when it joined, mostly close to it (pools lend out again
    // the objects they took back last). Searched from there down (std::find: four a round);
    // from the back when not known.
    const auto first = std::make_reverse_iterator(list.begin());
    const auto from = std::make_reverse_iterator(list.begin() + std::min<std::size_t>(sibling_hint_, list.size()));
    if (const auto at = std::find(from, first, this); at != first)
        list.erase_at(static_cast<std::size_t>(first - at) - 1);
    parent_ = nullptr;
}

void SceneObject::set_parent(SceneObject* parent) {
    if (parent == this) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    detach_from_parent();
    parent_ = parent;
    auto& list = parent ? parent->children_ : scene_->roots_;
    list.push_back(this);
    sibling_hint_ = static_cast<std::uint32_t>(list.size());
    mark_moved();
    refresh_active(parent ? parent->active_in_hierarchy_ : true);
}

SceneObject* SceneObject::child(int index) const {
    if (index < 0 || index >= child_count()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int SceneObject::sibling_index() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (seg.empty()) continue;
        const SceneObject* next = nullptr;
        if (int n = child_index_of(seg); n >= 0) {
            next = at->child(n);
        } else {
            for (auto* c : at->children_)
                if (c->name_ == seg) {
                    next = c;
                    break;
                }
        }
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::full_path() const {
    std::string p = name_;
    for (auto* a = parent_; a; a = a->parent_) p = a->name_ + "/" + p;
    return p;
}

void SceneObject::mark_moved() {
    // A dirty object's whole subtree is dirty already (it is marked as a whole, and cleaned from
    // the top down), so the walk stops there.
    if (marks_.dirty) return;
    marks_.dirty = true;
    if (shapes_) PhysicsWorld::shapes_moved(*this);
    for (SceneObject* c : children_) c->mark_moved();
    marks_.children = children_marked;
}

void SceneObject::settle_turn() const {
    local_rotation_ = std::atan2(turn_direction_.y, turn_direction_.x) * 180.0f / std::numbers::pi_v<float> - 90.0f - turn_less_;
    marks_.children = children_marked;  // it was dirty, and so everything below it
}

void SceneObject::children_moved() {
    if (marks_.children == turn_pending) {
        // Moved at once while its turn was pending: its scene rotation was taken from the old one.
        settle_turn();
        scene_rotation_ = parent_ ? parent_->scene_rotation_ + local_rotation_ : local_rotation_;
    }
    // Most are marked already (nothing reads them between moves): no call for those.
    for (SceneObject* c : children_)
        if (!c->marks_.dirty) c->mark_moved();
    marks_.children = children_marked;
}

inline void SceneObject::take_scene_values(const SceneObject* p) const {
    take_scene_values(p, p ? rotate(local_position_, p->scene_rotation_) : local_position_);
}

void SceneObject::tell_world() { scene_->physics().object_placed(*this); }

// Brings the dirty levels above up to date first, then this one: each level adds its local
// position turned by the rotation above it, the same sums in the same order as computing from the
// root every time.
void SceneObject::update_transform() const {
    const SceneObject* p = parent_;
    if (p && p->marks_.dirty) p->update_transform();
    if (marks_.children == turn_pending) settle_turn();
    take_scene_values(p);
    if (p) p->marks_.children = 0;
}

void SceneObject::place_in_scene(Vec3 p) {
    const SceneObject* up = parent_;
    if (!up) {
        set_local_position(p);
        return;
    }
    if (up->marks_.dirty) up->update_transform();
    // Brought up to date at once rather than on the next read (the parent is up to date here);
    // only the children are marked, unless they are known to be. A turn by 0 leaves a point as
    // it is, both ways: the unturned parent (shots under their holder) takes the plain sums.
    if (up->scene_rotation_ == 0.0f) {
        local_position_ = p - up->scene_position_;
        take_scene_values(up, local_position_);
    } else {
        local_position_ = turn(p - up->scene_position_, -up->scene_rotation_);
        take_scene_values(up);
    }
    up->marks_.children = 0;
    tell_shapes();
    if (marks_.children != children_marked) children_moved();
}

void SceneObject::destroy() {
    if (destroy_pending_) return;
    destroy_pending_ = true;
    scene_->destroy_queue_.push_back(ref());
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    // The physics step keeps what it read of every object's calls and listeners.
    const bool new_calls = (raw->trigger_calls_ & ~trigger_calls_) != 0;
    if (raw->trigger_calls_) scene_->physics().note_new_listener(new_calls);
    trigger_calls_ |= raw->trigger_calls_;
    components_.push_back(std::move(c));
    if (new_calls && shapes_) PhysicsWorld::shapes_stale(*this);
    scene_->register_component(raw);
    if (scene_->playing_ && !scene_->building_ && active_in_hierarchy_) {
        raw->mark_awoken();
        raw->awake();
        raw->on_enable();
        scene_->track(raw);
    }
}

}  // namespace nr
