/*
 * Turns trigger components into placed shapes and decides whether two of them overlap. placed()
 * reads the object's current position and rotation on each call, and bounds() and overlaps() work
 * on that fresh result, so no placement is cached here. shapes_overlap picks the test that fits
 * the two kinds. The enable, disable and destroy hooks and the destructor tell the physics world
 * where the trigger is in its life, and the setters report shape changes to it.
 */
#include "platform/trigger.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics_world.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

namespace {

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The box's y axis: its x axis turned a quarter counter-clockwise.
Vec2 perp(Vec2 v) { return {-v.y, v.x}; }

Vec2 turn(Vec2 v, Vec2 dir) { return {v.x * dir.x - v.y * dir.y, v.x * dir.y + v.y * dir.x}; }

bool circle_circle(const PlacedShape& a, const PlacedShape& b) {
    Vec2 d = b.center - a.center;
    float r = a.radius + b.radius;
    // Squared lengths avoid a square root. Radii 3 and 4 at distance 7 give 49 < 49, which is
    // false, so touching circles do not overlap.
    return dot(d, d) < r * r;
}

bool circle_box(const PlacedShape& c, const PlacedShape& b) {
    if (b.half_size.x <= 0.0f || b.half_size.y <= 0.0f) return false;
    Vec2 d = c.center - b.center;
    Vec2 ay = perp(b.axis_x);
    float x = dot(d, b.axis_x), y = dot(d, ay);
    // The clamped point is the box point nearest the circle's centre, in the box's own frame. A
    // centre inside the box clamps to itself, giving distance 0, which any positive radius beats.
    float qx = std::clamp(x, -b.half_size.x, b.half_size.x);
    float qy = std::clamp(y, -b.half_size.y, b.half_size.y);
    float dx = x - qx, dy = y - qy;
    return dx * dx + dy * dy < c.radius * c.radius;
}

// Half extent of a box projected on a unit axis.
float projected_radius(const PlacedShape& b, Vec2 axis) {
    return b.half_size.x * std::fabs(dot(b.axis_x, axis)) + b.half_size.y * std::fabs(dot(perp(b.axis_x), axis));
}

// Separating axes: the two axes of each box.
bool box_box(const PlacedShape& a, const PlacedShape& b) {
    if (a.half_size.x <= 0.0f || a.half_size.y <= 0.0f || b.half_size.x <= 0.0f || b.half_size.y <= 0.0f) return false;
    Vec2 d = b.center - a.center;
    const Vec2 axes[4] = {a.axis_x, perp(a.axis_x), b.axis_x, perp(b.axis_x)};
    // One axis with a gap proves the boxes apart. Upright boxes with half widths 10 and 5 and
    // centres 15 apart in x give 15 >= 15, so a shared edge counts as apart.
    for (Vec2 u : axes)
        if (std::fabs(dot(d, u)) >= projected_radius(a, u) + projected_radius(b, u)) return false;
    return true;
}

}  // namespace

Vec2 direction_of(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -90 stays -90 and becomes 270 here, which then meets its exact case
    // below.
    if (d < 0.0f) d += 360.0f;
    // Exact quarter turns, so that boxes lying along the road have exact edges.
    if (d == 0.0f) return {1.0f, 0.0f};
    if (d == 90.0f) return {0.0f, 1.0f};
    if (d == 180.0f) return {-1.0f, 0.0f};
    if (d == 270.0f) return {0.0f, -1.0f};
    float r = d * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(r), std::sin(r)};
}

Aabb shape_bounds(const PlacedShape& s) {
    Vec2 e;
    if (s.kind == PlacedShape::Kind::Circle) {
        e = {s.radius, s.radius};
    } else {
        float c = std::fabs(s.axis_x.x), n = std::fabs(s.axis_x.y);
        // A box of half size 100 by 20 turned 90 degrees has c = 0 and n = 1, so e becomes 20 by
        // 100.
        e = {c * s.half_size.x + n * s.half_size.y, n * s.half_size.x + c * s.half_size.y};
    }
    return {s.center - e, s.center + e};
}

bool shapes_overlap(const PlacedShape& a, const PlacedShape& b) {
    using K = PlacedShape::Kind;
    if (a.kind == K::Circle) return b.kind == K::Circle ? circle_circle(a, b) : circle_box(a, b);
    return b.kind == K::Circle ? circle_box(b, a) : box_box(a, b);
}

// Not registered, no contacts, no id: the copy's own life starts when its object is enabled.
Trigger::Trigger(const Trigger& other) : Component(other), layer_(other.layer_), offset_(other.offset_) {}

// While registered, the world keeps its own copy of the shape.
void Trigger::shape_changed() {
    // world_ names the world last joined, which does not prove a current registration, so the slot
    // is checked as well.
    if (world_ && physics_slot >= 0) world_->shape_changed(*this);
}

void Trigger::set_layer(LayerBits layer) {
    layer_ = layer;
    shape_changed();
}

void Trigger::set_offset(Vec2 offset) {
    offset_ = offset;
    shape_changed();
}

void CircleTrigger::set_radius(float radius) {
    radius_ = radius;
    shape_changed();
}

void BoxTrigger::set_half_size(Vec2 half_size) {
    half_size_ = half_size;
    shape_changed();
}

Trigger::~Trigger() {
    if (world_) world_->forget(*this);
}

namespace {
// A root object's scene values are its local ones; the physics step asks for these every time.
Vec2 scene_xy(const SceneObject& o) { return o.parent() ? o.scene_position().xy() : o.local_position().xy(); }
float scene_angle(const SceneObject& o) { return o.parent() ? o.scene_rotation() : o.local_rotation(); }
}  // namespace

Vec2 Trigger::scene_center() const {
    Vec2 p = scene_xy(object());
    if (offset_ == Vec2{}) return p;
    return p + turn(offset_, direction_of(scene_angle(object())));
}

void Trigger::on_enable() { services().physics().add(*this); }

void Trigger::on_disable() {
    if (world_) world_->remove(*this);
}

void Trigger::on_destroy() {
    if (world_) world_->release(*this);
}

PlacedShape CircleTrigger::placed() const {
    PlacedShape s;
    s.kind = PlacedShape::Kind::Circle;
    s.center = scene_center();
    // A negative radius must become 0 here: circle_box squares the radius, so -5 would act like 5.
    s.radius = std::max(radius_, 0.0f);
    return s;
}

Aabb CircleTrigger::bounds() const { return shape_bounds(placed()); }

bool CircleTrigger::overlaps(const Trigger& other) const { return shapes_overlap(placed(), other.placed()); }

PlacedShape BoxTrigger::placed() const {
    PlacedShape s;
    s.kind = PlacedShape::Kind::Box;
    Vec2 dir = direction_of(scene_angle(object()));
    // The centre and the axis share one direction, so the angle is worked out once; scene_center()
    // would do it again.
    s.center = scene_xy(object()) + turn(offset(), dir);
    s.half_size = {std::max(half_size_.x, 0.0f), std::max(half_size_.y, 0.0f)};
    s.axis_x = dir;
    return s;
}

Aabb BoxTrigger::bounds() const { return shape_bounds(placed()); }

bool BoxTrigger::overlaps(const Trigger& other) const { return shapes_overlap(placed(), other.placed()); }

}  // namespace nr
