#pragma once
#include "platform/vec.hpp"

namespace nr {

// The UI kit takes a size, then a position, as two types of their own: both are two floats, and
// with plain Vec2s a call with the two swapped compiled and drew the screen wrong. Neither is made
// from a bare brace list, and neither turns into the other, so every call names what it passes
// (`Size{440, 150}, Pos{0, -790}`).

/// Two canvas units, tagged with what they mean; see Size and Pos.
template <class Meaning>
struct UiPair {
    float x = 0.0f;
    float y = 0.0f;
    /// Zero: no rect, or the parent's centre.
    constexpr explicit UiPair() = default;
    constexpr explicit UiPair(float px, float py) : x(px), y(py) {}
    constexpr explicit UiPair(Vec2 v) : x(v.x), y(v.y) {}
    constexpr Vec2 vec() const { return {x, y}; }
    /// Scaled, as the kind panels shrink their buttons.
    friend constexpr UiPair operator*(UiPair p, float k) { return UiPair{p.x * k, p.y * k}; }
    friend bool operator==(UiPair, UiPair) = default;
};

/// Width and height of an object's rect, in canvas units.
using Size = UiPair<struct SizeMeaning>;
/// Where an object's centre sits in its parent, in canvas units (y up).
using Pos = UiPair<struct PosMeaning>;

}  // namespace nr
