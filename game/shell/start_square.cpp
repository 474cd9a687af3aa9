#include "game/shell/start_square.hpp"

#include "game/shell/drift_motion.hpp"
#include "platform/scene.hpp"

namespace nr {

void Start_Square::start() { drift::begin(object(), scene().random(), move_x, move_y); }

void Start_Square::update(float dt) { drift::frame(object(), scene().random(), dt, time, move_x, move_y); }

}  // namespace nr
