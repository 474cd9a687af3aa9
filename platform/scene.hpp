#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object_ref.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

namespace scene_detail {

// Parents before children, children by index; the list is read again after each child, as it
// may change under `fn`. `Object` is SceneObject or const SceneObject.
template <class Object, class Fn>
void visit_tree(Object& o, Fn& fn) {
    if (!fn(o)) return;
    const ChildList& children = o.children();
    for (std::size_t i = 0; i < children.size(); ++i) visit_tree<Object>(*children[i], fn);
}

}  // namespace scene_detail

/// Owns every scene object (a slot map with generations), runs their components, and lends them
/// its services (SceneServices: settings, random numbers, pictures, input, texts, audio, physics,
/// the ad service and the clocks).
/// Objects made or removed while the frame walks components are queued; removal happens at the
/// end of the frame (flush_destroyed()).
class Scene : public SceneServices {
public:
    /// A scene using `settings` (not owned; must outlive the scene) and a random seed.
    explicit Scene(Settings& settings, std::uint32_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Makes a new active root object.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    /// Deep-copies `tmpl` with its children and components as a new root at `position`, with no
    /// rotation. The copy's root is active whatever the template's flag (templates are kept inactive).
    SceneObject& instantiate(const SceneObject& tmpl, Vec3 position = {});
    /// The object behind an id, or null when it no longer exists.
    SceneObject* get(ObjectId id) const;
    /// Root objects in order.
    const ChildList& roots() const { return roots_; }
    /// Object by path of names from a root ("Canvas/Menu/Load_Btn"), or null.
    SceneObject* find(std::string_view path) const;
    /// Every object whose full path ends with `suffix` (names joined by '/', "#N" for child N).
    std::vector<SceneObject*> find_all_by_suffix(std::string_view suffix) const;
    /// Calls `fn` for every object, parents before children, children by index (drawing order);
    /// when `fn` returns false the object's children are skipped. A const scene hands out const
    /// objects (drawing, hashing, checks); the objects may not be changed through it.
    /// A template, so that `fn` is a plain call at each object: the walks that look at every
    /// object (checks, relabelling, hit tests) see the thousand pooled copies too.
    template <class Fn>
    void walk(Fn&& fn) const;
    /// The same walk with objects that may be changed (not their place in the tree).
    template <class Fn>
    void walk(Fn&& fn);

    /// Makes the components of `object` and everything below it (parents first) the newest, as
    /// if they were made now: they take their frames after all others. For a copy of a scene that
    /// must walk its components in the other scene's order. Not during a frame's walk.
    void renew_creation_order(SceneObject& object);
    /// Runs start() of `c` now, unless it ran already: for a copy of a scene in which `c`'s
    /// counterpart was started earlier (a pooled copy that was used and put back). Between frames.
    void start_now(Component& c);
    /// Runs awake() of everything built so far; until then awake() is deferred (scene loading).
    void begin_play();
    /// True once begin_play() ran.
    bool playing() const { return playing_; }
    /// start() for components that have not started, then update(dt) for all, in creation order.
    void update_components(float dt);
    /// Runs the delayed calls that are due at the current game time, in order of due time.
    void run_due_calls();
    /// Removes the objects destroyed during the frame, with their children.
    void flush_destroyed();

    /// Presses the button on `object` as a pointer would: selects it, then calls its operations.
    /// Returns false (and does nothing) when it has no active, interactable button.
    bool press(SceneObject& object);
    /// The topmost pointer target (an active Button, or an Image marked as a pointer target) under
    /// the canvas point, or null.
    SceneObject* hit_test(Vec2 canvas_point) const;
    /// Presses whatever button is topmost at the canvas point; false when none was pressed.
    bool press_at(Vec2 canvas_point);
    /// Called with the object of every press that did not come from a pointer point (a script
    /// step, the autoplay bot), before its operations run; replays record these.
    void set_direct_press_listener(std::function<void(const SceneObject&)> fn) { direct_press_listener_ = std::move(fn); }
    /// The pointer went down: the topmost button there is held (drawn pressed) until the pointer
    /// is lifted. Nothing acts yet.
    void pointer_down(Vec2 canvas_point);
    /// The pointer was lifted: the held button acts when the pointer is still over it (sliding
    /// off before lifting cancels, as phone toolkits do). True when a button acted.
    bool pointer_up(Vec2 canvas_point);
    /// Applies this frame's pointer edges, then the whole clicks, in order.
    void handle_pointer_input();
    /// The button held down with the pointer still over it (drawn pressed), or null.
    const SceneObject* pressed_control() const;
    /// Called with every button that acts, after its operations ran (tests and the event trace).
    void set_press_listener(std::function<void(const SceneObject&)> listener) { press_listener_ = std::move(listener); }
    /// The control that was pressed last (empty ref when none).
    ObjectRef selected_control() const { return selected_; }
    /// Sets the selected control.
    void set_selected_control(ObjectRef r) { selected_ = r; }

    /// The effect every button press makes, before its operations run (-1: none).
    void set_click_sound(SoundBoard::Id id) { click_sound_ = id; }

    /// Number of live objects (for tests and benchmarks).
    std::size_t object_count() const { return live_count_; }

private:
    friend class SceneObject;
    friend class Component;
    friend class ObjectRef;  // reads slots_
    using Slot = ObjectSlot;
    struct DelayedCall {
        double due;
        std::uint64_t order;
        std::weak_ptr<int> life;
        std::function<void()> fn;
    };
    // The walk behind walk() and the lookups: the scene's own objects, which it may hand out as
    // changeable from a const lookup (find_all_by_suffix, hit_test).
    template <class Fn>
    void visit_all(Fn& fn) const {
        for (std::size_t i = 0; i < roots_.size(); ++i) scene_detail::visit_tree<SceneObject>(*roots_[i], fn);
    }
    SceneObject& allocate(std::string name);
    void free_object(SceneObject* o);
    SceneObject& copy_tree(const SceneObject& src, SceneObject* parent);
    // The active flags of a fresh copy (no callbacks: nothing in it is awake yet).
    static void refresh_copied_flags(SceneObject& o, bool parent_active);
    void register_component(Component* c);
    void awaken_tree(SceneObject& o);
    void schedule(std::weak_ptr<int> life, float delay, std::function<void()> fn);
    void on_activation_changed(SceneObject& o, bool active);
    /// Puts `c` into the list of components that get frames when it is awake on an active object,
    /// takes it out otherwise.
    void track(Component* c);
    /// Whether `c` belongs in the list: it gets frames, is awake, not destroyed, on an active object.
    static bool wants_frames(const Component* c);
    /// track() for this file's callers, mostly with nothing to change: that case is inline.
    void track_if_changed(Component* c);
    /// Runs `fn` for the listed components registered before `limit`, in creation order, also
    /// when a call changes the list.
    template <class Fn>
    void for_each_listed(std::size_t limit, Fn fn);

    SoundBoard::Id click_sound_ = -1;

    std::vector<Slot> slots_;  // handles read it directly (ObjectRef::get)
    std::vector<std::uint32_t> free_slots_;
    ChildList roots_;
    std::vector<Component*> components_;  // creation order; null where removed
    std::size_t removed_components_ = 0;
    // Awake components on active objects, in creation order: the frame walks these only, not the
    // thousand pooled copies that sleep.
    std::vector<Component*> listed_;
    std::uint64_t listed_version_ = 0;
    bool may_need_start_ = false;  // a listed component may not have started yet
    std::vector<ObjectRef> destroy_queue_;
    std::vector<DelayedCall> calls_;
    std::uint64_t call_order_ = 0;
    std::size_t live_count_ = 0;
    ObjectRef selected_;
    std::function<void(const SceneObject&)> direct_press_listener_;
    bool pointer_press_ = false;  // inside press_at()
    ObjectRef held_;
    std::function<void(const SceneObject&)> press_listener_;
    bool playing_ = false;
    bool building_ = false;  // inside instantiate(): awake() waits for the whole copy
};

template <class Fn>
void Scene::walk(Fn&& fn) const {
    for (std::size_t i = 0; i < roots_.size(); ++i) scene_detail::visit_tree<const SceneObject>(*roots_[i], fn);
}

template <class Fn>
void Scene::walk(Fn&& fn) {
    visit_all(fn);
}

// In the header: every handle's get() comes through here, many times a frame.
inline SceneObject* Scene::get(ObjectId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    if (slot.generation != id.generation || !slot.object) return nullptr;
    return slot.object.get();
}

}  // namespace nr
