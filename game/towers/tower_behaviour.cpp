/*
 * Answers a tower's questions and passes on its click through ingame_manager, which must be set
 * before any call.
 */
#include "game/towers/tower_behaviour.hpp"

#include "game/match/ingame_manager.hpp"
#include "platform/scene_object.hpp"

namespace nr {

bool TowerBehaviour::wave_running() const { return ingame_manager->attack; }

Object_Pooling& TowerBehaviour::pools() const { return *ingame_manager->OP_Parents; }

void TowerBehaviour::Click() {
    ingame_manager->Click_Tower(object().ref());
}

}  // namespace nr
