/*
 * Checks the mapping between the 1080 x 1920 canvas, whose origin is the centre with y up, and a
 * window of some pixel size with y down. The parameterised tests build a CanvasView for a window
 * and compare its scale, bars and point conversions in both directions with values worked out by
 * hand. Points in the bars must convert to positions outside the canvas instead of being clamped
 * to its edge.
 */
#include <gtest/gtest.h>

#include "platform/sdl/canvas_view.hpp"

using namespace nr;

namespace {

// The offsets are the bar on one side in window pixels, so the opposite bar has the same size. At
// least one of the two is 0.
struct LetterboxCase {
    int width, height;
    float scale, offset_x, offset_y;
};

class Letterbox : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterbox, ScaleAndOffsets) {
    const auto& c = GetParam();
    CanvasView v(c.width, c.height);
    EXPECT_NEAR(v.scale(), c.scale, 1e-5);
    EXPECT_NEAR(v.offset_x(), c.offset_x, 1e-3);
    EXPECT_NEAR(v.offset_y(), c.offset_y, 1e-3);
    // The canvas fills the window along one axis exactly and fits inside along the other.
    EXPECT_LE(v.canvas_pixel_width(), c.width + 1e-3);
    EXPECT_LE(v.canvas_pixel_height(), c.height + 1e-3);
    // Either axis may be the limiting one, and both are when the window has the canvas's own 9:16
    // shape.
    EXPECT_TRUE(std::abs(v.canvas_pixel_width() - c.width) < 1e-3 || std::abs(v.canvas_pixel_height() - c.height) < 1e-3);
}

TEST_P(Letterbox, CornersAndCentreLandWhereTheyShould) {
    const auto& c = GetParam();
    CanvasView v(c.width, c.height);
    Vec2 centre = v.to_target({0, 0});
    EXPECT_NEAR(centre.x, c.width / 2.0f, 1e-3);
    EXPECT_NEAR(centre.y, c.height / 2.0f, 1e-3);
    Vec2 top_left = v.to_target({-540, 960});
    EXPECT_NEAR(top_left.x, c.offset_x, 1e-3);
    EXPECT_NEAR(top_left.y, c.offset_y, 1e-3) << "y is up on the canvas and down in the window";
    Vec2 bottom_right = v.to_target({540, -960});
    EXPECT_NEAR(bottom_right.x, c.width - c.offset_x, 1e-3);
    EXPECT_NEAR(bottom_right.y, c.height - c.offset_y, 1e-3);
}

TEST_P(Letterbox, RoundTrip) {
    const auto& c = GetParam();
    CanvasView v(c.width, c.height);
    // The canvas points include two opposite corners and fractions. The tolerance is wider than
    // for one conversion because rounding from both directions adds up.
    for (Vec2 p : {Vec2{0, 0}, Vec2{-540, 960}, Vec2{540, -960}, Vec2{123.5f, -777.25f}, Vec2{-300, 600}}) {
        Vec2 back = v.to_canvas(v.to_target(p));
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
    }
    // The window's corners may lie in a bar. In a 1000 x 1000 window x = 0 becomes (0 - 500) /
    // 0.5208 = -960 on the canvas and must still come back as 0.
    for (Vec2 w : {Vec2{0, 0}, Vec2{static_cast<float>(c.width) - 1, static_cast<float>(c.height) - 1},
                   Vec2{c.width / 3.0f, c.height / 5.0f}}) {
        Vec2 back = v.to_target(v.to_canvas(w));
        EXPECT_NEAR(back.x, w.x, 1e-2);
        EXPECT_NEAR(back.y, w.y, 1e-2);
    }
}

TEST_P(Letterbox, PointerInTheBarsIsOffTheCanvas) {
    const auto& c = GetParam();
    CanvasView v(c.width, c.height);
    EXPECT_TRUE(CanvasView::on_canvas(v.to_canvas({c.width / 2.0f, c.height / 2.0f})));
    // Without a bar the probe would sit on the canvas edge and prove nothing. At 1000 x 1000 the
    // left probe is x = 109.375, which maps to -750, well past -540.
    if (c.offset_x > 1) {
        Vec2 left = v.to_canvas({c.offset_x / 2, c.height / 2.0f});
        Vec2 right = v.to_canvas({c.width - c.offset_x / 2, c.height / 2.0f});
        EXPECT_LT(left.x, -540);
        EXPECT_GT(right.x, 540);
        EXPECT_FALSE(CanvasView::on_canvas(left));
        EXPECT_FALSE(CanvasView::on_canvas(right));
    }
    if (c.offset_y > 1) {
        Vec2 top = v.to_canvas({c.width / 2.0f, c.offset_y / 2});
        Vec2 bottom = v.to_canvas({c.width / 2.0f, c.height - c.offset_y / 2});
        // The window's top bar lies above the canvas, so its y is larger than 960. At 1200 x 3000
        // the probe at 216.67 maps to about 1155.
        EXPECT_GT(top.y, 960);
        EXPECT_LT(bottom.y, -960);
        EXPECT_FALSE(CanvasView::on_canvas(top));
        EXPECT_FALSE(CanvasView::on_canvas(bottom));
    }
}

// 1000 x 1000 and 2000 x 1000 are limited by height: 1000 / 1920 = 0.5208; the canvas is 562.5 wide.
// 1200 x 3000 is limited by width: 1200 / 1080 = 1.1111; the canvas is 2133.3 tall.
INSTANTIATE_TEST_SUITE_P(Windows, Letterbox,
                         ::testing::Values(LetterboxCase{540, 960, 0.5f, 0, 0}, LetterboxCase{1080, 1920, 1.0f, 0, 0},
                                           LetterboxCase{1000, 1000, 1000.0f / 1920, 218.75f, 0},
                                           LetterboxCase{2000, 1000, 1000.0f / 1920, 718.75f, 0},
                                           LetterboxCase{1200, 3000, 1200.0f / 1080, 0, 433.3333f}));

TEST(LetterboxPoints, KnownPointsInA540By960Window) {
    CanvasView v(540, 960);
    Vec2 p = v.to_target({-300, 600});
    EXPECT_NEAR(p.x, 120, 1e-4);
    EXPECT_NEAR(p.y, 180, 1e-4);
    // The middle of the window is the canvas origin, so both halves of the size must be subtracted
    // before scaling.
    Vec2 c = v.to_canvas({270, 480});
    EXPECT_NEAR(c.x, 0, 1e-4);
    EXPECT_NEAR(c.y, 0, 1e-4);
}

}  // namespace
