#pragma once
// A scene for a test or a benchmark, held behind a pointer, with the few scene calls they make.
// Files that use it do not see platform/scene.hpp, so a change there rebuilds the tests of the
// scene itself and not every test that happens to drive one. `scene` is the scene: pass it on to whatever takes
// a Scene& (the builders, need(), the lookups).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_settings.hpp"
#include "platform/runner.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"
#include "platform/vec.hpp"

namespace nr {
class Scene;
}

namespace nr::test {

class SceneHolder {
public:
    /// An empty scene on its own settings, with this random seed.
    explicit SceneHolder(std::uint32_t seed = 1);
    /// An empty scene on the caller's settings (a stored file; they must outlive the holder).
    SceneHolder(Settings& settings, std::uint32_t seed);
    ~SceneHolder();
    SceneHolder(const SceneHolder&) = delete;
    SceneHolder& operator=(const SceneHolder&) = delete;

    /// Makes a new active object: a root, or the last child of `parent`.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    /// Deep-copies `tmpl` as a new active root at `position`.
    SceneObject& instantiate(const SceneObject& tmpl, Vec3 position = {});
    /// The object at a path of names from a root, or null.
    SceneObject* find(std::string_view path) const;
    /// Every object whose path ends with `suffix`.
    std::vector<SceneObject*> find_all_by_suffix(std::string_view suffix) const;
    /// Presses the button on `object` as a pointer would; false when it has no usable button.
    bool press(SceneObject& object);
    /// The topmost pointer target under a canvas point, or null.
    SceneObject* hit_test(Vec2 canvas_point) const;
    /// Every object, parents first; returning false skips the object's children.
    void walk(const std::function<bool(const SceneObject&)>& fn) const;
    /// The same walk with objects that may be changed.
    void walk(const std::function<bool(SceneObject&)>& fn);
    /// Runs awake() of everything built so far (Runner's first frame does it too).
    void begin_play();
    /// Number of live objects.
    std::size_t object_count() const;
    /// The holder stands for its scene wherever a Scene& is taken (builders, need(), lookups).
    operator Scene&() const { return scene; }

    /// The holder's own settings: the scene's, unless it was made on the caller's.
    MemorySettings settings;

private:
    std::unique_ptr<Scene> owned_;

public:
    Scene& scene;
    SceneServices& services;
    Runner runner;
};

}  // namespace nr::test
