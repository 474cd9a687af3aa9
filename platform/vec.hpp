#pragma once
#include <cmath>
#include <cstdint>

namespace nr {

/// A 2D point or size in canvas units.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

/// A position of three floats. Drawing follows the hierarchy order; z is carried along but unused.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
    /// Length of the vector.
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    /// The x and y part.
    Vec2 xy() const { return {x, y}; }
};

/// Straight-line distance between two positions.
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

/// Moves `from` toward `to` by at most `max_step`; lands exactly on `to` when it is that close.
inline Vec3 move_towards(Vec3 from, Vec3 to, float max_step) {
    Vec3 d = to - from;
    float len = d.length();
    if (len <= max_step || len == 0.0f) return to;
    return from + d * (max_step / len);
}

/// An RGBA colour, 8 bits a channel.
struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Color, Color) = default;
};

}  // namespace nr
