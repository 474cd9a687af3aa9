#pragma once
#include "platform/vec.hpp"

namespace nr {

/// Width of the virtual canvas in canvas units.
inline constexpr float canvas_width = 1080.0f;
/// Height of the virtual canvas in canvas units.
inline constexpr float canvas_height = 1920.0f;

/// The letterbox recipe: the canvas (origin at its centre, y up) scaled by the smaller axis ratio to
/// fit a target of `width` x `height` pixels (y down), centred, with bars on the spare axis.
class CanvasView {
public:
    /// A view onto a target of the given size in pixels (or window points).
    CanvasView(int width, int height);
    /// Target pixels per canvas unit.
    float scale() const { return scale_; }
    /// Left edge of the canvas in the target.
    float offset_x() const { return offset_x_; }
    /// Top edge of the canvas in the target.
    float offset_y() const { return offset_y_; }
    /// Width of the canvas in target pixels.
    float canvas_pixel_width() const { return canvas_width * scale_; }
    /// Height of the canvas in target pixels.
    float canvas_pixel_height() const { return canvas_height * scale_; }
    /// Canvas point -> target point.
    Vec2 to_target(Vec2 canvas) const;
    /// Target point -> canvas point; points in the bars land outside the canvas.
    Vec2 to_canvas(Vec2 target) const;
    /// True when the canvas point lies on the canvas (edges included).
    static bool on_canvas(Vec2 canvas);

private:
    float scale_;
    float offset_x_;
    float offset_y_;
};

}  // namespace nr
