#pragma once
#include <cstdint>

#include "platform/component.hpp"
#include "platform/vec.hpp"

namespace nr {

/// Collision layers; the physics world's layer matrix says which pairs meet.
enum class Layer : std::uint8_t { Default = 0, Monster, TowerRange, Shot, RoadEnd, Beam, Strike, UserA, Count };

/// Axis-aligned bounds in scene coordinates.
struct Aabb {
    Vec2 min;
    Vec2 max;
};

/// A trigger shape on its object: overlaps with other triggers are reported to every component of
/// both objects (enter, stay once per physics step, exit). Registered with the scene's physics world
/// while its object is active.
class Trigger : public Component {
public:
    /// The shape's layer.
    Layer layer = Layer::Default;
    /// Offset of the shape's centre from the object, in the object's rotated frame.
    Vec2 offset;

    /// Bounds of the shape in scene coordinates, at the object's current place.
    virtual Aabb bounds() const = 0;
    /// Exact overlap test with another trigger at their current places.
    virtual bool overlaps(const Trigger& other) const = 0;
    /// The shape's centre in scene coordinates.
    Vec2 scene_center() const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    /// Index in the physics world's list, or -1 while not registered (the world's bookkeeping).
    int physics_slot = -1;
    /// Raised each time the trigger leaves the world, so that a pair made again is a new contact.
    std::uint32_t epoch = 0;
};

/// A circle of `radius` canvas units.
class CircleTrigger : public ComponentOf<CircleTrigger, Trigger> {
public:
    /// Radius in canvas units.
    float radius = 10.0f;
    Aabb bounds() const override;
    bool overlaps(const Trigger& other) const override;
};

/// A box of `half_size` turned with its object's scene rotation (beams lying along road pieces).
class BoxTrigger : public ComponentOf<BoxTrigger, Trigger> {
public:
    /// Half the width and height, in the object's rotated frame.
    Vec2 half_size{10.0f, 10.0f};
    Aabb bounds() const override;
    bool overlaps(const Trigger& other) const override;
};

}  // namespace nr
