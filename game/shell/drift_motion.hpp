#pragma once

namespace nr {

class SceneObject;
class Random;

/// How the drifting screen objects move, shared by Start_Square and Hidden_1: one unit per frame
/// per axis in one of eight directions (or standing still), a new direction every few seconds,
/// and a turn back inside at the screen's edges.
namespace drift {

/// Seconds between random changes of direction.
inline constexpr float direction_period = 3.0f;
/// Turning edges, in the local units of the object's parent (the canvas, centre at 0, 0).
inline constexpr float left_edge = -470.0f, right_edge = 470.0f;
inline constexpr float bottom_edge = -900.0f, top_edge = 900.0f;

/// Places `o` at a random start (x from -475 to 474, then y from -900 to 899) and draws
/// move_x, then move_y, from -1 to 1.
void begin(SceneObject& o, Random& random, int& move_x, int& move_y);

/// One frame: the step (not scaled by dt), the direction timer, then the four edge turns tested
/// on the new position, each on its own.
void frame(SceneObject& o, Random& random, float dt, float& time, int& move_x, int& move_y);

}  // namespace drift

}  // namespace nr
