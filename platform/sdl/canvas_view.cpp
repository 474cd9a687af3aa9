/*
 * Converts between the centred, y-up canvas and a y-down target. The constructor fixes one scale
 * and two bar offsets; to_target and to_canvas apply the same formula forwards and backwards.
 */
#include "platform/sdl/canvas_view.hpp"

#include <algorithm>
#include <cmath>

namespace nr {

CanvasView::CanvasView(int width, int height) {
    // Sizes below 1 count as 1, which keeps scale_ above zero for the division in to_canvas.
    float w = static_cast<float>(std::max(width, 1));
    float h = static_cast<float>(std::max(height, 1));
    // A 1080 x 1080 target gives min(1, 0.5625) = 0.5625: the canvas is 607.5 wide, with bars of
    // 236.25 left and right.
    scale_ = std::min(w / canvas_width, h / canvas_height);
    offset_x_ = (w - canvas_width * scale_) / 2.0f;
    offset_y_ = (h - canvas_height * scale_) / 2.0f;
}

Vec2 CanvasView::to_target(Vec2 c) const {
    return {offset_x_ + (c.x + canvas_width / 2.0f) * scale_, offset_y_ + (canvas_height / 2.0f - c.y) * scale_};
}

Vec2 CanvasView::to_canvas(Vec2 t) const {
    return {(t.x - offset_x_) / scale_ - canvas_width / 2.0f, canvas_height / 2.0f - (t.y - offset_y_) / scale_};
}

bool CanvasView::on_canvas(Vec2 c) {
    return std::fabs(c.x) <= canvas_width / 2.0f && std::fabs(c.y) <= canvas_height / 2.0f;
}

}  // namespace nr
