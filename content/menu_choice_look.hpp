#pragma once
#include "platform/component.hpp"
#include "platform/object_ref.hpp"
#include "platform/resources.hpp"

namespace nr {

class Game_Manager;

/// The main menu's two ways into a match: with a saved match LOAD GAME is the main button and NEW
/// GAME the second; without one LOAD GAME looks secondary (a dim plate and caption) and NEW GAME
/// takes the main plate. The buttons answer as before; this only changes their looks.
class MenuChoiceLook : public ComponentOf<MenuChoiceLook> {
public:
    /// The shell controller (its Load flag says whether a saved match exists).
    const Game_Manager* game_manager = nullptr;
    /// The load and new-game buttons.
    ObjectRef load_button, new_button;
    /// The main and the second plate.
    Picture main_plate, second_plate;

    /// Follows the saved-game flag.
    void update(float dt) override;

private:
    int shown_ = -1;  // the flag last shown (-1: none yet)
};

}  // namespace nr
