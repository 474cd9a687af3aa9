#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nr {

class Scene;
class SceneObject;

/// Slot index plus generation: stays unique for the life of a scene.
struct ObjectId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

/// One entry of a scene's object table: the object in the slot (null while free) and the slot's
/// generation, which grows whenever its object is removed, so older handles find nothing.
struct ObjectSlot {
    std::unique_ptr<SceneObject> object;
    std::uint32_t generation = 0;
};

/// The table of no scene, which an empty ref looks in: get() needs no test for it.
extern const std::vector<ObjectSlot> no_object_slots;

/// Weak handle to a scene object: get() is null once the object was removed from the scene.
/// Keep these across frames, never raw pointers.
class ObjectRef {
public:
    ObjectRef() = default;
    /// A handle to the object `id` of `scene`.
    ObjectRef(Scene* scene, ObjectId id);
    /// Makes a ref to a live object (null stays null).
    ObjectRef(const SceneObject* object);  // NOLINT: implicit on purpose, refs are made from objects everywhere
    /// The object, or null when it no longer exists (or the ref is empty). Inline, reading the
    /// scene's table directly: the game asks its handles several hundred thousand times a wave.
    SceneObject* get() const {
        if (id_.index >= slots_->size()) return nullptr;
        const ObjectSlot& slot = (*slots_)[id_.index];
        return slot.generation == id_.generation ? slot.object.get() : nullptr;
    }
    /// True while the object exists.
    explicit operator bool() const { return get() != nullptr; }
    /// The object; only on a ref known to be alive.
    SceneObject* operator->() const { return get(); }
    /// The id held (also after the object is gone).
    ObjectId id() const { return id_; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

private:
    // The table of the scene the object belongs to; a scene never moves, so neither does it.
    const std::vector<ObjectSlot>* slots_ = &no_object_slots;
    ObjectId id_;
};

/// Sets the own active flag of the object behind `r`; nothing when the object is gone.
void set_active(ObjectRef r, bool active);
/// True when the object behind `r` exists and its own active flag is set.
bool is_active_self(ObjectRef r);

}  // namespace nr

template <>
struct std::hash<nr::ObjectRef> {
    std::size_t operator()(const nr::ObjectRef& r) const noexcept {
        // Through 64 bits, so a 32-bit size_t (the web build) neither shifts out of range nor
        // drops the generation.
        return std::hash<std::uint64_t>{}((std::uint64_t(r.id().generation) << 32) ^ r.id().index);
    }
};
