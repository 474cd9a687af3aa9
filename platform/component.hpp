#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/layer_bits.hpp"
#include "platform/vec.hpp"
#include <type_traits>

namespace nr {

class Input;
class ObjectRef;
class Random;
class Resources;
class Scene;
class SceneObject;
class SceneServices;
class Settings;
class Trigger;

/// The trigger callbacks a component class overrides, one bit each: the physics world calls
/// only these (the others do nothing), so a pair whose two sides want none of a step's event
/// costs no call at all.
namespace trigger_call {
inline constexpr std::uint8_t enter = 1, stay = 2, exit = 4, all = 7;
}

/// Base of every behaviour attached to a scene object.
/// Lifecycle: awake() once when its object is first active in the scene (creation step), start()
/// before its first update (preparation step), update(dt) every frame while active, trigger callbacks
/// between frames, on_destroy() when removed. Inactive objects get no calls.
/// Copies (templates, pools) are made with clone(), i.e. the copy constructor: outside references
/// are shared; a copy finds its own parts again in its own awake().
class Component {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    /// A copy of this component, not yet attached to any object.
    virtual std::unique_ptr<Component> clone() const = 0;

    /// Creation step: find your own parts here.
    virtual void awake() {}
    /// Preparation step: runs once, before the first update.
    virtual void start() {}
    /// Once per frame with the frame's elapsed game time.
    virtual void update(float /*dt*/) {}
    /// A trigger of another object began to overlap a trigger of this object.
    virtual void on_trigger_enter(Trigger& /*other*/) {}
    /// Once per physics step while the overlap lasts (from the step after it began).
    virtual void on_trigger_stay(Trigger& /*other*/) {}
    /// The overlap ended, or the other object was deactivated or removed.
    virtual void on_trigger_exit(Trigger& /*other*/) {}
    /// The object is being removed from the scene.
    virtual void on_destroy() {}
    /// The object became active in the hierarchy (after awake()).
    virtual void on_enable() {}
    /// The object stopped being active in the hierarchy.
    virtual void on_disable() {}

    /// The object this component is attached to.
    SceneObject& object() const { return *owner_; }
    /// The scene of that object.
    Scene& scene() const;

    // [SECTION] The scene's services, reachable without the whole scene's header
    /// Settings, random numbers, pictures, input, texts, sound, physics, ads and clocks.
    SceneServices& services() const;
    /// The stored settings.
    Settings& settings() const;
    /// The scene's random number engine.
    Random& random() const;
    /// Input of the current frame.
    Input& input() const;
    /// Picture handles.
    Resources& resources() const;
    /// The control that was pressed last (empty ref when none).
    ObjectRef selected_control() const;
    /// The button held down with the pointer still over it (drawn pressed), or null.
    const SceneObject* pressed_control() const;
    /// Deep-copies the template `tmpl` into this component's scene, as a new active root at
    /// `position` (Scene::instantiate).
    SceneObject& instantiate(const SceneObject& tmpl, Vec3 position = {}) const;
    /// True once awake() ran.
    bool awoken() const { return awoken_; }
    /// True once start() ran.
    bool started() const { return started_; }

    /// Rises with the order in which the scene's components were made (and so get their frames);
    /// for comparing two components of one scene.
    std::size_t creation_index() const { return registry_index_; }

    /// False for parts that never take frames (labels, images, triggers...): the frame walk skips them.
    bool takes_frames() const { return frames_; }
    /// The trigger callbacks (trigger_call bits) this component's class overrides.
    std::uint8_t trigger_calls() const { return trigger_calls_; }
    /// The layers whose triggers' stays this part hears (default: every layer). A part whose stay
    /// callback does nothing for the others says so, and the physics world skips those calls; it
    /// asks at each stay, so a change holds from the next one on. Enters and exits still come
    /// from every layer.
    void hear_stays_from(LayerBits layers) {
        stays_from_ = layers;
        set_stay_gate();
    }
    /// Skips this part's stays while no trigger on `layer` has left the physics world since the
    /// world counted `departures` of them (PhysicsWorld::departures), until wake_stays(): for a
    /// part whose stays do nothing until one of those leaves or its own code wakes it.
    void sleep_stays_until_departure(LayerBits layer, std::uint64_t departures) {
        sleep_layer_ = layer;
        sleep_departures_ = departures;
        set_stay_gate();
    }
    /// Hears its stays again.
    void wake_stays() {
        if (sleep_layer_ == 0) return;
        sleep_layer_ = 0;
        set_stay_gate();
    }
    /// The layers set by hear_stays_from().
    LayerBits stay_layers() const { return stays_from_; }
    /// While its stays sleep: the layers watched (0 while awake) and their departures then.
    LayerBits stays_asleep_on() const { return sleep_layer_; }
    std::uint64_t stays_asleep_at() const { return sleep_departures_; }
    /// Awoken, awake and hearing the stays of every layer: the one test a stay needs for most parts.
    bool hears_every_stay() const { return stay_gate_ == kEveryStay; }
    /// Whether a stay from a trigger on `layer` reaches this part: always when it hears every
    /// layer, else only from one of its layers (a trigger on no layer is not one of them).
    bool hears_stays_from(LayerBits layer) const {
        return stays_from_ == every_layer || (layer != 0 && (layer & (layer - 1)) == 0 && (stays_from_ & layer) != 0);
    }

    /// Calls `fn` after `delay` seconds of game time; dropped if this component is removed first.
    /// `name` is the operation's name, kept for debugging.
    void invoke(const std::string& name, float delay, std::function<void()> fn);

protected:
    /// Called by the constructor of a part that overrides neither start() nor update(): it then
    /// costs the frame walk nothing. A class that does override them must not call it.
    void no_frames() { frames_ = false; }

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* owner_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    LayerBits stays_from_ = every_layer;
    LayerBits sleep_layer_ = 0;
    // Beside awoken_, which it follows: 0 before awake(), then kEveryStay or kSomeStays.
    std::uint8_t stay_gate_ = 0;
    static constexpr std::uint8_t kEveryStay = 1, kSomeStays = 2;
    void set_stay_gate() {
        stay_gate_ = !awoken_ ? 0 : stays_from_ == every_layer && sleep_layer_ == 0 ? kEveryStay : kSomeStays;
        if (owner_) tell_world_of_stay_gate();
    }
    // The physics world keeps what its slots' parts hear (PhysicsWorld::stay_gate_changed).
    void tell_world_of_stay_gate();
    void mark_awoken() {
        awoken_ = true;
        set_stay_gate();
    }
    std::size_t registry_index_ = 0;
    bool listed_ = false;  // in the scene's list of components that get frames
    bool frames_ = true;
    std::uint8_t trigger_calls_ = trigger_call::all;  // set from the class by add_component()
    std::uint64_t sleep_departures_ = 0;
    /// Alive while the component exists; delayed calls hold a weak_ptr to it. Made by the first
    /// invoke(): most components (every pooled copy's parts) never delay a call.
    std::shared_ptr<int> life_;
};

/// CRTP helper that writes clone() for a component class.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

/// The trigger callbacks class T overrides (trigger_call bits): a callback T does not declare,
/// nor any base between it and Component, is Component's own, which does nothing.
template <class T>
constexpr std::uint8_t trigger_calls_of() {
    using Plain = void (Component::*)(Trigger&);
    return (std::is_same_v<decltype(&T::on_trigger_enter), Plain> ? 0 : trigger_call::enter) |
           (std::is_same_v<decltype(&T::on_trigger_stay), Plain> ? 0 : trigger_call::stay) |
           (std::is_same_v<decltype(&T::on_trigger_exit), Plain> ? 0 : trigger_call::exit);
}

}  // namespace nr
