#pragma once
#include <cstdint>
#include <vector>

namespace nr {

class SceneObject;

/// A rect of target pixels: left, top, width, height.
struct PixelRect {
    /// Left edge.
    int x = 0;
    /// Top edge.
    int y = 0;
    /// Width; 0 or less is empty.
    int w = 0;
    /// Height; 0 or less is empty.
    int h = 0;
    /// True when it covers no pixel.
    bool empty() const { return w <= 0 || h <= 0; }
    /// Pixels covered.
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// True when the two rects share at least one pixel.
bool overlaps(const PixelRect& a, const PixelRect& b);
/// The smallest rect covering both (the other one when either is empty).
PixelRect united(const PixelRect& a, const PixelRect& b);
/// The pixels both cover (empty when none).
PixelRect intersected(const PixelRect& a, const PixelRect& b);

/// One object as it is drawn in a frame: which object, where it paints and a fingerprint of
/// everything that decides its pixels (position, size, picture, colours, text, what is drawn
/// just before it).
struct DrawItem {
    /// The object (valid during the frame the list was made in only).
    const SceneObject* object = nullptr;
    /// The object's id packed into one number; stable across frames.
    std::uint64_t key = 0;
    /// Fingerprint of how it is drawn.
    std::uint64_t look = 0;
    /// Every pixel it may paint.
    PixelRect bounds;
    /// Pixels it paints fully opaque, hiding whatever was drawn there before (empty: none).
    PixelRect cover;
};

/// The target rects that must be drawn again to turn the picture of `before` into that of
/// `after`: where an object appeared, went away, moved or changed its look (old and new place).
/// Overlapping rects are merged, so no pixel is drawn twice.
std::vector<PixelRect> changed_regions(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after);

}  // namespace nr
