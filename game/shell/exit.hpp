#pragma once
#include "platform/component.hpp"
#include "platform/object_ref.hpp"

namespace nr {

class Game_Manager;
class Ingame_Manager;

/// The back key: steps back to the main menu, and quits on a second press there within 2 s.
/// Also lays out the three screens at start-up.
class Exit : public ComponentOf<Exit> {
public:
    /// Seconds the exit notice has been shown.
    float count = 0.0f;
    /// The exit notice "Press Back one more time to exit the game!".
    ObjectRef Exit_Back;
    /// The map-selection screen.
    ObjectRef Select_Map;
    /// The main menu screen.
    ObjectRef Menu;
    /// The match screen.
    ObjectRef Ingame;
    /// The shell controller: its screen stack says where the back key leads.
    Game_Manager* game_manager = nullptr;

    /// Centres the three screens; main menu active, the others inactive.
    void Initialize();
    /// The back key of this frame, then the notice timer.
    void update(float dt) override;
};

}  // namespace nr
