/*
 * Turns an object into a text path by climbing its parents, and finds it again by walking down
 * from the roots. Both directions pick a child through step(), so a written path leads back to the
 * same object. Renaming or reordering siblings can make an old path name another object or none.
 */
#include "platform/object_path.hpp"

#include <charconv>
#include <vector>

#include "platform/scene.hpp"

namespace nr {

namespace {

const ChildList& siblings_of(const SceneObject& o) {
    return o.parent() ? o.parent()->children() : o.scene().roots();
}

// A name that a path could not carry as it stands.
bool needs_index(std::string_view name) {
    // A leading '#' would be read back as an index, and a '/' would split the name in two.
    return name.empty() || name.front() == '#' || name.find('/') != std::string_view::npos;
}

SceneObject* step(const ChildList& among, std::string_view seg) {
    if (seg.size() > 1 && seg.front() == '#') {
        std::size_t n = 0;
        auto [end, ec] = std::from_chars(seg.data() + 1, seg.data() + seg.size(), n);
        // "#3" among three siblings, or "#1x", gives null and is not tried as a name.
        if (ec != std::errc() || end != seg.data() + seg.size() || n >= among.size()) return nullptr;
        return among[n];
    }
    for (SceneObject* o : among)
        if (o->name() == seg) return o;
    return nullptr;
}

}  // namespace

std::string exact_path(const SceneObject& object) {
    std::string path;
    for (const SceneObject* at = &object; at; at = at->parent()) {
        const auto& among = siblings_of(*at);
        std::string seg = at->name();
        // With siblings "a", "b", "a" the last becomes "#2", since looking up "a" stops at the
        // first.
        if (needs_index(seg) || step(among, seg) != at) seg = "#" + std::to_string(at->sibling_index());
        path = path.empty() ? seg : seg + "/" + path;
    }
    return path;
}

SceneObject* resolve_exact_path(const Scene& scene, std::string_view path) {
    const ChildList* among = &scene.roots();
    SceneObject* at = nullptr;
    while (true) {
        const auto slash = path.find('/');
        at = step(*among, path.substr(0, slash));
        if (!at) return nullptr;
        if (slash == std::string_view::npos) return at;
        path = path.substr(slash + 1);
        among = &at->children();
    }
}

}  // namespace nr
