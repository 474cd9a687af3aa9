#pragma once
#include <string>
#include <string_view>

namespace nr {

class Scene;
class SceneObject;

/// A path from the roots that names exactly this object: each step is the object's name when it
/// is the first of its siblings with that name, else "#N" (its index among its siblings).
std::string exact_path(const SceneObject& object);
/// The object an exact_path() names (names pick the first sibling so named, "#N" child N), or null.
SceneObject* resolve_exact_path(const Scene& scene, std::string_view path);

}  // namespace nr
