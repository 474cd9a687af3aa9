/*
 * Walks the scene and folds the frame, time, random draws and the state of the objects it keeps
 * into one 64-bit number. The hash depends on order, so adding, dropping or moving a field changes
 * the results, and hashes stored earlier no longer match.
 */
#include "platform/state_hash.hpp"

#include <bit>
#include <string_view>

#include "platform/label.hpp"
#include "platform/scene.hpp"
#include "platform/slider.hpp"
#include "platform/bit_copy.hpp"

namespace nr {

namespace {

// FNV-1a, 64 bits: stable everywhere, which std::hash is not.
class Fnv {
public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    // The length goes in after the bytes, so neighbouring texts do not run together: "ab" then "c"
    // feeds the hash differently from "a" then "bc".
    void text(std::string_view s) {
        bytes(s.data(), s.size());
        u64(s.size());
    }
    void u64(std::uint64_t v) { bytes(&v, sizeof v); }
    void f32(float v) { u64(bit_copy<std::uint32_t>(v)); }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t state_hash(const Scene& scene) {
    Fnv h;
    h.u64(scene.frame());
    h.u64(bit_copy<std::uint64_t>(scene.time()));
    h.u64(scene.random().draws());
    scene.walk([&](const SceneObject& o) {
        if (!o.in_game_state()) return false;
        h.text(o.name());
        h.u64(o.active_self() ? 1 : 0);
        const Vec3 p = o.local_position();
        h.f32(p.x);
        h.f32(p.y);
        h.f32(p.z);
        h.f32(o.local_rotation());
        if (const auto* label = o.get_component<Label>()) h.text(label->text);
        if (const auto* slider = o.get_component<Slider>()) h.f32(slider->value());
        h.u64(o.child_count());
        // An inactive object is hashed itself, but false here leaves its children out.
        return o.active_self();
    });
    return h.value();
}

}  // namespace nr
