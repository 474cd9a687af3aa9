/*
 * Turns a failed lookup or an unset reference into a WiringError whose text says what was absent,
 * so callers of need get a reference and can skip the null check. The component templates in the
 * header resolve the object through these functions, then report an absent component through
 * missing_component. Only find_in passes a null on to its caller.
 */
#include "content/need.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/scene.hpp"

namespace nr {

namespace {

// "nr::Label" rather than "N2nr5LabelE".
std::string readable_type(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with free
    // rather than delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace

SceneObject& need(const SceneObject& parent, std::string_view path) {
    if (SceneObject* o = parent.find(path)) return *o;
    throw WiringError("scene wiring: missing object " + parent.full_path() + "/" + std::string(path));
}

SceneObject& need(const Scene& scene, std::string_view path) {
    if (SceneObject* o = scene.find(path)) return *o;
    throw WiringError("scene wiring: missing object " + std::string(path));
}

SceneObject* find_in(const Scene& scene, std::string_view path) { return scene.find(path); }

SceneObject& need(ObjectRef ref, std::string_view field) {
    if (SceneObject* o = ref.get()) return *o;
    throw WiringError("scene wiring: " + std::string(field) + " is not wired");
}

namespace detail {

void missing_component(const SceneObject& object, const char* type) {
    throw WiringError("scene wiring: " + object.full_path() + " has no " + readable_type(type));
}

}  // namespace detail

}  // namespace nr
