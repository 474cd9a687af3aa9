#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bit_copy.hpp"
#include "platform/child_list.hpp"
#include "platform/component.hpp"
#include "platform/object_ref.hpp"
#include "platform/vec.hpp"

namespace nr {

class SceneServices;

/// A named node of the scene: active flag, parent, children by index, local position and rotation,
/// a rect size for UI and drawing, and components. Owned by its Scene; refer to it with ObjectRef.
class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    /// The object's name.
    const std::string& name() const { return name_; }
    /// Renames the object.
    void set_name(std::string name) { name_ = std::move(name); }

    /// Own active flag.
    bool active_self() const { return active_self_; }
    /// Active and every parent active: only such objects get calls and are drawn.
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    /// Sets the own active flag.
    void set_active(bool active);

    /// The parent, or null for a root object.
    SceneObject* parent() const { return parent_; }
    /// Moves the object under `parent` (null: to the roots) as its last child, keeping its local
    /// position and rotation.
    void set_parent(SceneObject* parent);
    /// Number of children.
    int child_count() const { return static_cast<int>(children_.size()); }
    /// Child by index; null when out of range.
    SceneObject* child(int index) const;
    /// Index of this object among its parent's children (or among the roots).
    int sibling_index() const;
    /// The children in order.
    const ChildList& children() const { return children_; }
    /// Makes room for `n` children, so that objects moved under this one (shots under their
    /// tower) allocate nothing; copies of this object get the same room.
    void reserve_children(std::size_t n) {
        children_room_ = n;
        children_.reserve(n);
    }
    /// Descendant by a path of names, "Menu/Load_Btn"; "#3" picks child 3. Null when none.
    SceneObject* find(std::string_view path) const;
    /// Names from the root down to this object, joined by '/'.
    std::string full_path() const;

    /// Position relative to the parent.
    Vec3 local_position() const { return local_position_; }
    /// Sets the position relative to the parent.
    void set_local_position(Vec3 p) {
        local_position_ = p;
        position_moved();
    }
    /// Rotation relative to the parent, in degrees about the axis out of the screen.
    float local_rotation() const {
        if (marks_.children == turn_pending) settle_turn();
        return local_rotation_;
    }
    /// Sets the local rotation in degrees.
    void set_local_rotation(float degrees) {
        if (marks_.children == turn_pending) marks_.children = children_marked;  // dirty: so is all below
        local_rotation_ = degrees;
        mark_moved();
    }
    /// Sets the local rotation that points the object's up axis along `direction` (not zero),
    /// less `less` degrees: atan2 in degrees, minus 90, minus `less`, in floats in that order.
    /// The angle is worked out when something first reads it (a turret's aim is turned every
    /// frame and read only by the drawing and the hashes); the children are marked at once.
    void set_local_rotation_toward(Vec2 direction, float less) {
        turn_direction_ = direction;
        turn_less_ = less;
        if (!marks_.dirty) mark_moved();  // a turret's aim mostly is: nothing read it since
        marks_.children = turn_pending;
    }
    /// Position in root (canvas) coordinates (kept until this object or a parent moves).
    Vec3 scene_position() const {
        if (marks_.dirty) update_transform();
        return scene_position_;
    }
    /// Rotation in root coordinates, degrees.
    float scene_rotation() const {
        if (marks_.dirty) update_transform();
        return scene_rotation_;
    }
    /// Moves the object so that its scene position becomes `p`.
    void set_scene_position(Vec3 p);

    /// Rect size in canvas units, centred on the object: drives hit tests and drawing.
    Vec2 size() const { return size_; }
    /// Sets the rect size.
    void set_size(Vec2 s) { size_ = s; }

    /// Kept when another scene is loaded.
    bool keep_on_scene_load() const { return keep_on_scene_load_; }
    /// Marks the object to survive the loading of another scene.
    void set_keep_on_scene_load(bool keep) { keep_on_scene_load_ = keep; }

    /// Whether the object and everything below it belong to the game's state (true by default).
    /// False for a view of work done beside the frames, on other threads: when its text changes
    /// depends on wall time, so state hashes (and the replays that check them) leave it out.
    bool in_game_state() const { return in_game_state_; }
    /// Marks the object as part of the game's state or not.
    void set_in_game_state(bool in) { in_game_state_ = in; }

    /// Removes the object and its children at the end of the frame.
    void destroy();
    /// True once destroy() was called.
    bool destroy_pending() const { return destroy_pending_; }

    /// Attaches a new component of type T. Not during a scene walk of components of this object.
    template <class T, class... Args>
    T& add_component(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        owned->trigger_calls_ = trigger_calls_of<T>();
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    /// The first component of type T on this object, or null.
    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// The first component of type T on this object or a descendant (depth first), or null.
    template <class T>
    T* get_component_in_children() const {
        if (auto* t = get_component<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->get_component_in_children<T>()) return t;
        return nullptr;
    }
    /// All components, in the order they were attached.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The trigger callbacks (trigger_call bits) that some component of this object overrides.
    std::uint8_t trigger_calls() const { return trigger_calls_; }

    /// The scene that owns this object.
    Scene& scene() const { return *scene_; }
    /// That scene's services (settings, pictures, texts, sound, clocks...), without its header.
    SceneServices& services() const;
    /// Makes a new active child named `name`, last among the children.
    SceneObject& create_child(std::string name);
    /// This object's id.
    ObjectId id() const { return id_; }
    /// A weak handle to this object.
    ObjectRef ref() const { return ObjectRef(scene_, id_); }

private:
    friend class Scene;
    friend class PhysicsWorld;
    SceneObject(Scene& scene, ObjectId id, std::string name);
    void attach(std::unique_ptr<Component> c);
    void refresh_active(bool parent_active);
    void detach_from_parent();
    // The scene values are kept and marked stale, with the whole subtree, when a local value
    // or the parent changes; read, they are brought up to date from the top down.
    [[gnu::noinline]] void mark_moved();
    // mark_moved() of every child: this object was brought up to date at once. Then they are all
    // known to be marked. A pending turn is settled first, and the scene rotation taken again.
    [[gnu::noinline]] void children_moved();
    // After a change of the local position: brings the object up to date at once where that is
    // cheap. Inline: monsters and shots are moved every frame, most of them this way.
    void position_moved();
    void update_transform() const;
    // Works out a pending turn into local_rotation_.
    [[gnu::noinline]] void settle_turn() const;
    // set_scene_position() where the parent is not up to date or turned, or there is none.
    [[gnu::noinline]] void place_in_scene(Vec3 p);
    // The scene values from an up-to-date parent (or none) and the local ones.
    void take_scene_values(const SceneObject* parent) const;
    // The one place their sums are written, given the local position already turned by the
    // parent's rotation; inline where a move brings an object up to date at once.
    void take_scene_values(const SceneObject* parent, const Vec3& turned_local) const;
    // The scene position was just set without marking: the world that keeps this object's shapes
    // takes it, straight into its copy where it can.
    void tell_shapes();
    static bool unturned(float degrees);
    // tell_shapes() where the world must be called.
    [[gnu::noinline]] void tell_world();

    // What the physics step reads of every object each step comes first, close together (most
    // of it in one cache line), then what a move reads and writes.
    mutable Vec3 scene_position_;
    mutable float scene_rotation_ = 0.0f;
    ObjectId id_;
    // Whether the scene values are stale, and whether every child's are known to be, so that a
    // move of this object need not look at them (monsters' children are read by nothing but the
    // drawing). Only a child taking its scene values while this object is up to date could break
    // the second: a child is moved at once only with both clear here, and the other ways of
    // taking them (a read, set_scene_position) clear it.
    // turn_pending in place of the second: the local rotation is still to be worked out from
    // turn_ (the object is dirty then, so all below it is too). Not children_marked, so that a
    // move at once goes through children_moved(), which settles it; a read settles it first.
    static constexpr std::uint8_t children_marked = 1, turn_pending = 2;
    struct MoveMarks {
        bool dirty = true;
        std::uint8_t children = 0;  // 0, children_marked or turn_pending
    };
    mutable MoveMarks marks_;
    bool active_in_hierarchy_ = true;
    std::uint8_t trigger_calls_ = 0;  // union of the components' trigger_calls()
    bool active_self_ = true;
    // Its triggers in a physics world, which keeps their shapes: told when the object moves.
    std::uint16_t shapes_ = 0;
    std::int32_t shape_slot_ = -1;  // the only one's slot in the world, once it has one there
    Trigger* shape_ = nullptr;      // the only one, when there is one; else found among the components
    // Where the world keeps that one's centre, while a move may write it there; and, in each
    // half, what added to a coordinate's magnitude as bits sets the half's top bit exactly when
    // it lies farther from 0 than its bounds allow to stay finite floats (see tell_shapes).
    Vec2* shape_center_ = nullptr;
    std::uint64_t shape_limit_ = 0;
    Vec3 local_position_;
    mutable float local_rotation_ = 0.0f;
    // While a turn is pending: its direction and what is taken off (set_local_rotation_toward).
    Vec2 turn_direction_;
    float turn_less_ = 0.0f;
    SceneObject* parent_ = nullptr;
    ChildList children_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_;
    std::size_t children_room_ = 0;  // asked for by reserve_children(), passed on to copies
    // The size its parent's children (or the roots) had once it joined them by set_parent: it
    // lies below that. Not known (the largest value) for one placed there by the scene.
    std::uint32_t sibling_hint_ = UINT32_MAX;
    Vec2 size_;
    std::string name_;
    bool keep_on_scene_load_ = false;
    bool in_game_state_ = true;
    bool destroy_pending_ = false;
};

// A rotation equal to 0 (either zero; a NaN is not), as one test of its bits in memory rather
// than a load and a float compare.
inline bool SceneObject::unturned(float degrees) { return (bit_copy<std::uint32_t>(degrees) & 0x7FFFFFFFu) == 0; }

inline void SceneObject::tell_shapes() {
    // A coordinate's magnitude as bits orders like the number, past every finite one when it is
    // not a number: the same answer as the world's own check of a circle's bounds. Both at once:
    // a magnitude and the addend each lie below 2^31, so neither half carries into the other.
    const std::uint64_t xy = bit_copy<std::uint64_t>(scene_position_.xy()) & 0x7FFFFFFF7FFFFFFFu;
    if (shape_center_ && ((xy + shape_limit_) & 0x8000000080000000u) == 0)
        *shape_center_ = scene_position_.xy();
    else if (shapes_)
        tell_world();
}

[[gnu::always_inline]] inline void SceneObject::take_scene_values(const SceneObject* p, const Vec3& turned_local) const {
    if (p) {
        scene_position_ = p->scene_position_ + turned_local;
        scene_rotation_ = p->scene_rotation_ + local_rotation_;
    } else {
        scene_position_ = turned_local;
        scene_rotation_ = local_rotation_;
    }
    marks_.dirty = false;
}

// An object (a monster, a shot) under an up-to-date parent that is not turned, or a root, gets
// its scene values at once, with the sums the next read would do (a turn by 0 leaves the point
// as it is): moved every frame and read by every physics step, it is then neither marked nor
// recomputed on the read; only its children are marked, unless they are known to be. Anything
// else, and a child of a parent whose children are known to be marked, is marked as before.
inline void SceneObject::position_moved() {
    const SceneObject* p = parent_;
    if (!p || (!p->marks_.dirty && !p->marks_.children && unturned(p->scene_rotation_))) {
        take_scene_values(p, local_position_);  // not turned: the local position as it is
        tell_shapes();
        if (marks_.children != children_marked) children_moved();
        return;
    }
    mark_moved();
}

// Shots homing on their targets are placed every frame under an up-to-date parent that is not
// turned: inline, the local position is the difference and the scene place the parent's plus it
// (a turn by 0 leaves a point as it is, both ways). Anything else goes the general way.
inline void SceneObject::set_scene_position(Vec3 p) {
    const SceneObject* up = parent_;
    if (up && !up->marks_.dirty && unturned(up->scene_rotation_)) {
        local_position_ = p - up->scene_position_;
        take_scene_values(up, local_position_);
        up->marks_.children = 0;
        tell_shapes();
        if (marks_.children != children_marked) children_moved();
        return;
    }
    place_in_scene(p);
}

}  // namespace nr
