#include "platform/scene.hpp"

#include <algorithm>
#include <cassert>
#include <charconv>

#include "platform/audio.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/no_guessed_calls.hpp"
#include "platform/settings.hpp"

namespace nr {

const std::vector<ObjectSlot> no_object_slots;

ObjectRef::ObjectRef(Scene* scene, ObjectId id) : slots_(scene ? &scene->slots_ : &no_object_slots), id_(id) {}

void set_active(ObjectRef r, bool active) {
    if (SceneObject* o = r.get()) o->set_active(active);
}

bool is_active_self(ObjectRef r) {
    SceneObject* o = r.get();
    return o && o->active_self();
}

ObjectRef::ObjectRef(const SceneObject* object) {
    if (object) *this = object->ref();
}

Scene::Scene(Settings& settings, std::uint32_t seed) : SceneServices(settings, seed) {}

Scene::~Scene() {
    // Objects go before the services their components use; no callbacks run any more.
    playing_ = false;
    components_.clear();
    listed_.clear();
    roots_.clear();
    slots_.clear();
}

SceneObject& Scene::allocate(std::string name) {
    std::uint32_t index;
    if (!free_slots_.empty()) {
        index = free_slots_.back();
        free_slots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object.reset(new SceneObject(*this, ObjectId{index, slot.generation}, std::move(name)));
    ++live_count_;
    return *slot.object;
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    SceneObject& o = allocate(std::move(name));
    o.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&o);
    o.active_in_hierarchy_ = parent ? parent->active_in_hierarchy_ : true;
    return o;
}


SceneObject& Scene::copy_tree(const SceneObject& src, SceneObject* parent) {
    SceneObject& o = create(src.name_, parent);
    o.active_self_ = src.active_self_;
    o.active_in_hierarchy_ = (parent ? parent->active_in_hierarchy_ : true) && o.active_self_;
    o.local_position_ = src.local_position_;
    o.local_rotation_ = src.local_rotation();  // a pending turn settled
    o.size_ = src.size_;
    o.keep_on_scene_load_ = src.keep_on_scene_load_;
    o.in_game_state_ = src.in_game_state_;
    if (src.children_room_) o.reserve_children(src.children_room_);
    else o.children_.reserve(src.children_.size());
    o.components_.reserve(src.components_.size());
    for (auto& c : src.components_) o.attach(c->clone());
    for (auto* ch : src.children_) copy_tree(*ch, &o);
    return o;
}

void Scene::refresh_copied_flags(SceneObject& o, bool parent_active) {
    o.active_in_hierarchy_ = parent_active && o.active_self_;
    for (auto* c : o.children_) refresh_copied_flags(*c, o.active_in_hierarchy_);
}

SceneObject& Scene::instantiate(const SceneObject& tmpl, Vec3 position) {
    bool was_building = building_;
    building_ = true;
    SceneObject& root = copy_tree(tmpl, nullptr);
    building_ = was_building;
    root.local_position_ = position;
    root.local_rotation_ = 0.0f;
    root.mark_moved();  // a new subtree is dirty already; kept so the rule holds on its own
    if (!root.active_self_) {
        root.active_self_ = true;
        // Recompute the flags below the root as if it had been active from the start.
        refresh_copied_flags(root, true);
    }
    if (playing_ && !building_) awaken_tree(root);
    return root;
}

inline bool Scene::wants_frames(const Component* c) {
    return c->frames_ && c->awoken_ && !c->destroyed_ && c->owner_->active_in_hierarchy_;
}

inline void Scene::track_if_changed(Component* c) {
    if (wants_frames(c) != c->listed_) track(c);
}

void Scene::awaken_tree(SceneObject& o) {
    if (!o.active_in_hierarchy_) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->awoken_) continue;
        c->mark_awoken();
        c->awake();
        c->on_enable();
        track_if_changed(c);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) awaken_tree(*o.children_[i]);
}

void Scene::on_activation_changed(SceneObject& o, bool active) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (active) {
            if (!playing_ || building_) continue;
            if (!c->awoken_) {
                c->mark_awoken();
                c->awake();
            }
            c->on_enable();
            track_if_changed(c);
        } else if (c->awoken_) {
            c->on_disable();
            track_if_changed(c);
        }
    }
}

void Scene::track(Component* c) {
    const bool want = wants_frames(c);
    if (want == c->listed_) return;
    auto by_index = [](const Component* a, std::size_t i) { return a->registry_index_ < i; };
    auto at = std::lower_bound(listed_.begin(), listed_.end(), c->registry_index_, by_index);
    if (want) {
        listed_.insert(at, c);
        may_need_start_ |= !c->started_;
    }
    else if (at != listed_.end() && *at == c)
        listed_.erase(at);
    c->listed_ = want;
    ++listed_version_;
}

template <class Fn>
void Scene::for_each_listed(std::size_t limit, Fn fn) {
    auto first_after = [this](std::size_t index) {
        auto by_index = [](std::size_t v, const Component* a) { return v < a->registry_index_; };
        return static_cast<std::size_t>(std::upper_bound(listed_.begin(), listed_.end(), index, by_index) - listed_.begin());
    };
    // The list is sorted by creation: the components made at `limit` or later sit at its end. The
    // bounds are looked up again only when a call changed the list.
    std::size_t i = 0;
    for (;;) {
        const std::uint64_t version = listed_version_;
        const std::size_t stop = limit == 0 ? 0 : first_after(limit - 1);
        std::size_t index = 0;
        for (; i < stop; ++i) {
            Component* c = listed_[i];
            index = c->registry_index_;
            fn(c);
            if (version != listed_version_) break;
        }
        if (i >= stop) return;
        // The call changed the list: carry on after the component just called.
        i = first_after(index);
    }
}

void Scene::renew_creation_order(SceneObject& object) {
    for (auto& owned : object.components_) {
        Component* c = owned.get();
        const bool listed = c->listed_;
        if (listed) {
            auto by_index = [](const Component* a, std::size_t i) { return a->registry_index_ < i; };
            listed_.erase(std::lower_bound(listed_.begin(), listed_.end(), c->registry_index_, by_index));
        }
        components_[c->registry_index_] = nullptr;
        ++removed_components_;
        register_component(c);
        // The newest index of all: the list stays sorted.
        if (listed) listed_.push_back(c);
        ++listed_version_;
    }
    for (SceneObject* child : object.children_) renew_creation_order(*child);
}

void Scene::start_now(Component& c) {
    if (c.started_ || c.destroyed_) return;
    c.started_ = true;
    c.start();
}

void Scene::register_component(Component* c) {
    c->registry_index_ = components_.size();
    components_.push_back(c);
}

void Scene::begin_play() {
    if (playing_) return;
    playing_ = true;
    // Creation order, so that a scene builds the same way every run.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || c->awoken_ || !c->owner_->active_in_hierarchy_) continue;
        c->mark_awoken();
        c->awake();
        c->on_enable();
        track_if_changed(c);
    }
}

// GCC guesses the frame call's target to be Component::update, which hardly any listed component
// has (parts without frames say so and are not listed): the guess's test, and the register it
// holds, cost every visit of the walk. Measured: the walk's own instructions a level-150 wave 7.03 M -> 5.26 M.
[[NR_NO_GUESSED_CALLS]] void Scene::update_components(float dt) {
    // Components made during this walk wait for the next frame.
    const std::size_t n = components_.size();
    // The start walk is skipped while every listed component has started: only a newly listed
    // one can need it.
    if (may_need_start_) {
        may_need_start_ = false;
        bool waiting = false;
        for_each_listed(n, [&waiting](Component* c) {
            if (c->started_) return;
            if (!c->owner_->active_in_hierarchy_) {
                waiting = true;
                return;
            }
            c->started_ = true;
            c->start();
        });
        may_need_start_ |= waiting;
    }
    for_each_listed(n, [dt](Component* c) {
        // Listed means on an active object (track() drops a component when its object goes
        // inactive, and the walk then looks the list up again), so only the start is asked.
        assert(c->owner_->active_in_hierarchy_);
        if (!c->started_) return;  // listed during this walk: it starts next frame
        c->update(dt);
    });
}

void Scene::schedule(std::weak_ptr<int> life, float delay, std::function<void()> fn) {
    calls_.push_back(DelayedCall{time() + static_cast<double>(delay), call_order_++, std::move(life), std::move(fn)});
}

void Scene::run_due_calls() {
    for (;;) {
        auto due = calls_.end();
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            if (it->due > time() + 1e-9) continue;
            if (due == calls_.end() || it->due < due->due || (it->due == due->due && it->order < due->order)) due = it;
        }
        if (due == calls_.end()) return;
        DelayedCall call = std::move(*due);
        calls_.erase(due);
        if (!call.life.expired()) call.fn();
    }
}

void Scene::free_object(SceneObject* o) {
    // Children first, so every object below is gone before its parent.
    while (!o->children_.empty()) free_object(o->children_.back());
    if (o->active_in_hierarchy_) {
        for (auto& c : o->components_)
            if (c->awoken_) c->on_disable();
    }
    for (auto& c : o->components_) {
        if (c->awoken_) c->on_destroy();
        c->destroyed_ = true;
        track_if_changed(c.get());
        components_[c->registry_index_] = nullptr;
        ++removed_components_;
    }
    if (selected_ == o->ref()) selected_ = ObjectRef();
    o->detach_from_parent();
    Slot& slot = slots_[o->id_.index];
    ++slot.generation;
    free_slots_.push_back(o->id_.index);
    --live_count_;
    slot.object.reset();
}

void Scene::flush_destroyed() {
    while (!destroy_queue_.empty()) {
        auto queue = std::move(destroy_queue_);
        destroy_queue_.clear();
        for (auto& r : queue)
            if (SceneObject* o = r.get()) free_object(o);
    }
    // Compact the registry once it is mostly holes.
    if (removed_components_ > 256 && removed_components_ * 2 > components_.size()) {
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->registry_index_ = i;
        removed_components_ = 0;
    }
}

SceneObject* Scene::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto* r : roots_) {
        if (r->name_ != first) continue;
        if (slash == std::string_view::npos) return r;
        if (auto* f = r->find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

namespace {

// One name of a searched path: a name, or "#N" for the child at index N.
struct PathStep {
    std::string_view name;
    bool by_index = false;
    int index = -1;

    bool matches(const SceneObject& o) const { return by_index ? o.sibling_index() == index : o.name() == name; }
};

// The child indices from the root down to `o`: ordering by these is the order of the tree walk.
std::vector<int> walk_position(const SceneObject& o) {
    std::vector<int> at;
    for (const SceneObject* p = &o; p; p = p->parent()) at.push_back(p->sibling_index());
    std::reverse(at.begin(), at.end());
    return at;
}

}  // namespace

std::vector<SceneObject*> Scene::find_all_by_suffix(std::string_view suffix) const {
    std::vector<PathStep> steps;
    while (!suffix.empty()) {
        const auto slash = suffix.find('/');
        PathStep step{suffix.substr(0, slash)};
        const std::string_view seg = step.name;
        if (seg.size() > 1 && seg[0] == '#') {
            auto [p, ec] = std::from_chars(seg.data() + 1, seg.data() + seg.size(), step.index);
            step.by_index = ec == std::errc() && p == seg.data() + seg.size();
        }
        steps.push_back(step);
        suffix = slash == std::string_view::npos ? std::string_view() : suffix.substr(slash + 1);
    }
    std::reverse(steps.begin(), steps.end());  // the object's own name first, then its parents'
    std::vector<SceneObject*> out;
    if (steps.empty()) return out;
    // Every live object is in the tree, so the slot table holds the objects a walk from the roots
    // would visit: a flat pass over it, with the matches put in the walk's order afterwards.
    // Every object is asked its own name: the step is copied out, so that it stays in registers
    // (the vector's could change with any write, as far as the compiler knows).
    const PathStep own = steps.front();
    for (const Slot& slot : slots_) {
        SceneObject* o = slot.object.get();
        if (!o || !own.matches(*o)) continue;
        const SceneObject* at = o->parent();
        std::size_t i = 1;
        for (; i < steps.size() && at && steps[i].matches(*at); ++i) at = at->parent();
        if (i == steps.size()) out.push_back(o);
    }
    if (out.size() > 1) {
        std::vector<std::pair<std::vector<int>, SceneObject*>> placed;
        placed.reserve(out.size());
        for (SceneObject* o : out) placed.emplace_back(walk_position(*o), o);
        std::sort(placed.begin(), placed.end());
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = placed[i].second;
    }
    return out;
}

bool Scene::press(SceneObject& object) {
    auto* b = object.get_component<Button>();
    if (!b || !object.active_in_hierarchy() || !b->interactable) return false;
    if (!pointer_press_ && direct_press_listener_) direct_press_listener_(object);
    selected_ = object.ref();
    if (click_sound_ >= 0) play_sound(click_sound_);
    b->invoke_actions();
    if (press_listener_) press_listener_(object);
    return true;
}

SceneObject* Scene::hit_test(Vec2 p) const {
    SceneObject* hit = nullptr;
    const auto look = [&](SceneObject& o) {
        if (!o.active_in_hierarchy()) return false;
        Vec2 s = o.size();
        if (s.x > 0 && s.y > 0) {
            bool target = o.get_component<Button>() != nullptr;
            if (!target)
                if (auto* img = o.get_component<Image>()) target = img->pointer_target;
            if (target) {
                Vec3 c = o.scene_position();
                if (p.x >= c.x - s.x / 2 && p.x <= c.x + s.x / 2 && p.y >= c.y - s.y / 2 && p.y <= c.y + s.y / 2)
                    hit = &o;
            }
        }
        return true;
    };
    visit_all(look);
    return hit;
}

bool Scene::press_at(Vec2 p) {
    SceneObject* o = hit_test(p);
    if (!o) return false;
    pointer_press_ = true;
    const bool pressed = press(*o);
    pointer_press_ = false;
    return pressed;
}

namespace {

bool covers(const SceneObject& o, Vec2 p) {
    const Vec2 s = o.size();
    const Vec3 c = o.scene_position();
    return p.x >= c.x - s.x / 2 && p.x <= c.x + s.x / 2 && p.y >= c.y - s.y / 2 && p.y <= c.y + s.y / 2;
}

bool pressable(const SceneObject& o) {
    const auto* b = o.get_component<Button>();
    return b && b->interactable && o.active_in_hierarchy();
}

}  // namespace

void Scene::pointer_down(Vec2 p) {
    SceneObject* o = hit_test(p);
    // A panel or a disabled button under the pointer holds nothing, and nothing behind it.
    held_ = o && pressable(*o) ? o->ref() : ObjectRef{};
}

bool Scene::pointer_up(Vec2 p) {
    SceneObject* held = held_.get();
    held_ = {};
    if (!held || hit_test(p) != held) return false;
    pointer_press_ = true;
    const bool pressed = press(*held);
    pointer_press_ = false;
    return pressed;
}

void Scene::handle_pointer_input() {
    // Copies: a pressed button may open a screen that looks at the input.
    auto edges = input().edges;
    for (const PointerEdge& e : edges) e.down ? pointer_down(e.at) : static_cast<void>(pointer_up(e.at));
    auto presses = input().presses;
    for (Vec2 p : presses) press_at(p);
}

const SceneObject* Scene::pressed_control() const {
    const SceneObject* o = held_.get();
    if (!o || !pressable(*o) || !covers(*o, input().pointer)) return nullptr;
    return o;
}

}  // namespace nr
