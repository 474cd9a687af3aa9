/*
 * Drifts its object by the shared drift functions; a count above 4 skips the whole frame, so the
 * direction timer pauses too.
 */
#include "game/shell/hidden_1.hpp"

#include "game/shell/drift_motion.hpp"
#include "platform/random.hpp"
#include "platform/scene_object.hpp"

namespace nr {

void Hidden_1::start() { drift::begin(object(), random(), move_x, move_y); }

void Hidden_1::update(float dt) {
    if (count > 4) return;
    drift::frame(object(), random(), dt, time, move_x, move_y);
}

void Hidden_1::Click_Hidden_1() {}

void Hidden_1::Click_Start() { count = 0; }

}  // namespace nr
