#include "game/shell/drift_motion.hpp"

#include <cmath>
#include <numbers>

#include "platform/random.hpp"
#include "platform/scene_object.hpp"

namespace nr::drift {

namespace {

// A whole number from lo to hi, both included.
int between(Random& random, int lo, int hi) { return random.range(lo, hi + 1); }

}  // namespace

void begin(SceneObject& o, Random& random, int& move_x, int& move_y) {
    const int x = between(random, -475, 474);
    const int y = between(random, -900, 899);
    o.set_local_position({static_cast<float>(x), static_cast<float>(y), 0.0f});
    move_x = between(random, -1, 1);
    move_y = between(random, -1, 1);
}

void frame(SceneObject& o, Random& random, float dt, float& time, int& move_x, int& move_y) {
    // The step goes along the object's own axes, so a turned object drifts the way it faces.
    Vec3 p = o.local_position();
    const float dx = static_cast<float>(move_x), dy = static_cast<float>(move_y);
    const float r = o.local_rotation();
    if (r == 0.0f) {
        p.x += dx;
        p.y += dy;
    } else {
        const float a = r * std::numbers::pi_v<float> / 180.0f;
        p.x += dx * std::cos(a) - dy * std::sin(a);
        p.y += dx * std::sin(a) + dy * std::cos(a);
    }
    o.set_local_position(p);

    time -= dt;
    if (time <= 0.0f) {
        time = direction_period;
        move_x = between(random, -1, 1);
        move_y = between(random, -1, 1);
    }

    // After the timer, so a redraw that points outward at an edge is turned at once.
    if (p.x <= left_edge) move_x = between(random, 0, 1);
    if (p.x >= right_edge) move_x = between(random, -1, 0);
    if (p.y <= bottom_edge) move_y = between(random, 0, 1);
    if (p.y >= top_edge) move_y = between(random, -1, 0);
}

}  // namespace nr::drift
