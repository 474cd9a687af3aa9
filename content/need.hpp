#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/scene_object.hpp"

namespace nr {

class Scene;

/// The scene lacks an object, component or template that content/ wires: a start-up error whose
/// text names the missing path ("Canvas/Ingame/Top_Bar/Money_Text" has no Label).
class WiringError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The object at `path` (names joined by '/') under `parent`; throws WiringError naming the
/// whole path when there is none.
SceneObject& need(const SceneObject& parent, std::string_view path);
/// The object at `path` from the scene's roots ("Canvas/Menu"); throws WiringError when missing.
SceneObject& need(const Scene& scene, std::string_view path);
/// The object at `path` from the scene's roots, or null: for a lookup during play where a
/// missing object is a state that happens (a screen not built in this scene), not a wiring fault.
SceneObject* find_in(const Scene& scene, std::string_view path);
/// The object behind a field that must be wired by now; `field` names it in the error
/// ("Ingame_Manager::Tower_Image").
SceneObject& need(ObjectRef ref, std::string_view field);

/// The component or part behind a pointer field that must be wired by now; `field` names it in the
/// error ("Ingame_Manager::Money_Text is not wired").
template <class T>
T& need(T* field, std::string_view name) {
    if (field) return *field;
    throw WiringError("scene wiring: " + std::string(name) + " is not wired");
}

namespace detail {
/// Throws the WiringError for an object that lacks a component; `type` is the component's
/// mangled type name.
[[noreturn]] void missing_component(const SceneObject& object, const char* type);
}  // namespace detail

/// Component T of `object`; throws WiringError naming the object's path and the type.
template <class T>
T& need(const SceneObject& object) {
    if (T* c = object.get_component<T>()) return *c;
    detail::missing_component(object, typeid(T).name());
}

/// Component T of the object at `path` under `parent`.
template <class T>
T& need(const SceneObject& parent, std::string_view path) {
    return need<T>(need(parent, path));
}

/// Component T of the object at `path` from the scene's roots.
template <class T>
T& need(const Scene& scene, std::string_view path) {
    return need<T>(need(scene, path));
}

}  // namespace nr
