/*
 * Builds a Scene on the heap, ties the scene, services and runner members to it, and forwards the
 * remaining calls straight to that scene.
 */
#include "support/scene_holder.hpp"

#include "platform/scene.hpp"

namespace nr::test {

namespace {
std::unique_ptr<Scene> make_scene(Settings& settings, std::uint32_t seed) {
    return std::make_unique<Scene>(settings, seed);
}
}  // namespace

// Members initialize in declaration order: `settings` precedes `owned_`, which must exist before
// the members after it dereference it.
SceneHolder::SceneHolder(std::uint32_t seed)
    : owned_(make_scene(settings, seed)), scene(*owned_), services(*owned_), runner(*owned_) {}

// The parameter hides the member of the same name, so the scene gets the caller's settings.
SceneHolder::SceneHolder(Settings& settings, std::uint32_t seed)
    : owned_(make_scene(settings, seed)), scene(*owned_), services(*owned_), runner(*owned_) {}

// Defaulted here because deleting through `unique_ptr<Scene>` needs the complete type, which the
// header only forward-declares.
SceneHolder::~SceneHolder() = default;

SceneObject& SceneHolder::create(std::string name, SceneObject* parent) { return scene.create(std::move(name), parent); }
SceneObject& SceneHolder::instantiate(const SceneObject& tmpl, Vec3 position) { return scene.instantiate(tmpl, position); }
SceneObject* SceneHolder::find(std::string_view path) const { return scene.find(path); }
std::vector<SceneObject*> SceneHolder::find_all_by_suffix(std::string_view suffix) const {
    return scene.find_all_by_suffix(suffix);
}
bool SceneHolder::press(SceneObject& object) { return scene.press(object); }
SceneObject* SceneHolder::hit_test(Vec2 canvas_point) const { return scene.hit_test(canvas_point); }
void SceneHolder::walk(const std::function<bool(const SceneObject&)>& fn) const {
    // A const holder still yields a mutable Scene through its reference member; this const
    // reference selects the read-only walk.
    const Scene& s = scene;
    s.walk(fn);
}
void SceneHolder::walk(const std::function<bool(SceneObject&)>& fn) { scene.walk(fn); }
void SceneHolder::begin_play() { scene.begin_play(); }
std::size_t SceneHolder::object_count() const { return scene.object_count(); }

}  // namespace nr::test
