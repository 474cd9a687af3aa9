#pragma once
#include <cstdint>

#include "platform/component.hpp"
#include "platform/layer_bits.hpp"
#include "platform/vec.hpp"

namespace nr {

class PhysicsWorld;

/// Axis-aligned bounds in scene coordinates.
struct Aabb {
    Vec2 min;
    Vec2 max;
};

/// A trigger's shape placed in the scene: what the bounds and the exact overlap tests work on.
struct PlacedShape {
    /// Which of the two shapes this is.
    enum class Kind : std::uint8_t { Circle, Box };
    /// Circle or box.
    Kind kind = Kind::Circle;
    /// Centre in scene coordinates.
    Vec2 center;
    /// Radius (circles).
    float radius = 0.0f;
    /// Half width and height along the box's own axes (boxes).
    Vec2 half_size;
    /// The box's own x axis in scene coordinates, unit length; its y axis is this turned by 90 degrees.
    Vec2 axis_x{1.0f, 0.0f};
};

/// Bounds of a placed shape.
Aabb shape_bounds(const PlacedShape& s);
/// True when two placed shapes overlap. Strict: shapes that only touch (distance exactly r1 + r2,
/// boxes sharing an edge) do not overlap, and a shape of size zero overlaps nothing.
bool shapes_overlap(const PlacedShape& a, const PlacedShape& b);
/// Unit vector of a direction in degrees (counter-clockwise from +x); exact at multiples of 90.
Vec2 direction_of(float degrees);

/// A trigger shape on its object: overlaps with other triggers are reported to every component of
/// both objects (enter, stay once per physics step, exit). Registered with the scene's physics world
/// while its object is active. See PhysicsWorld for when each event is delivered.
class Trigger : public Component {
public:
    /// A trigger that is not registered yet.
    Trigger() { no_frames(); }
    /// A copy is a new trigger: it is not registered and starts with no contacts.
    Trigger(const Trigger& other);
    /// Leaves the world silently if it is still known there (scene teardown).
    ~Trigger() override;

    /// The shape's layer: a single bit.
    LayerBits layer() const { return layer_; }
    /// Puts the shape on another layer.
    void set_layer(LayerBits layer);
    /// Offset of the shape's centre from the object, in the object's rotated frame.
    Vec2 offset() const { return offset_; }
    /// Moves the shape's centre on its object.
    void set_offset(Vec2 offset);

    /// Bounds of the shape in scene coordinates, at the object's current place.
    virtual Aabb bounds() const = 0;
    /// Exact overlap test with another trigger at their current places (strict, see shapes_overlap).
    virtual bool overlaps(const Trigger& other) const = 0;
    /// The shape at the object's current place and rotation.
    virtual PlacedShape placed() const = 0;
    /// The shape's centre in scene coordinates.
    Vec2 scene_center() const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    /// Index in the physics world's list, or -1 while not registered (the world's bookkeeping).
    int physics_slot = -1;
    /// Raised each time the trigger leaves the world, so that a pair made again is a new contact.
    std::uint32_t epoch = 0;
    /// The order of its first registration with the world (0: never registered), which orders
    /// the delivery of its events.
    std::uint32_t contact_id() const { return contact_id_; }

protected:
    // Tells the world, while registered, that the shape must be read again.
    void shape_changed();

private:
    friend class PhysicsWorld;
    LayerBits layer_ = default_layer;
    Vec2 offset_;
    PhysicsWorld* world_ = nullptr;  // the world it was last added to
    std::uint32_t contact_id_ = 0;   // order of first registration; orders event delivery
};

/// A circle of `radius` canvas units.
class CircleTrigger : public ComponentOf<CircleTrigger, Trigger> {
public:
    /// Radius in canvas units.
    float radius() const { return radius_; }
    /// Sets the radius.
    void set_radius(float radius);
    Aabb bounds() const override;
    bool overlaps(const Trigger& other) const override;
    PlacedShape placed() const override;

private:
    float radius_ = 10.0f;
};

/// A box of `half_size` turned with its object's scene rotation (beams lying along road pieces).
class BoxTrigger : public ComponentOf<BoxTrigger, Trigger> {
public:
    /// Half the width and height, in the object's rotated frame.
    Vec2 half_size() const { return half_size_; }
    /// Sets half the width and height.
    void set_half_size(Vec2 half_size);
    Aabb bounds() const override;
    bool overlaps(const Trigger& other) const override;
    PlacedShape placed() const override;

private:
    Vec2 half_size_{10.0f, 10.0f};
};

}  // namespace nr
