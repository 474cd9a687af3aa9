/*
 * Hands the random start and each frame's step to the drift functions, passing this object's timer
 * and direction.
 */
#include "game/shell/start_square.hpp"

#include "game/shell/drift_motion.hpp"
#include "platform/random.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void Start_Square::start() { drift::begin(object(), random(), move_x, move_y); }

void Start_Square::update(float dt) { drift::frame(object(), random(), dt, time, move_x, move_y); }

}  // namespace nr
