#include "game/shell/exit.hpp"

#include "game/shell/game_manager.hpp"
#include "platform/scene_object.hpp"
#include "platform/scene_services.hpp"

namespace nr {

void Exit::Initialize() {
    for (ObjectRef r : {Select_Map, Menu, Ingame}) r.get()->set_local_position(Vec3{});
    set_active(Menu, true);
    set_active(Select_Map, false);
    set_active(Ingame, false);
}

void Exit::update(float dt) {
    if (input().back_pressed) {
        // On the main menu the first press shows the notice and a second one quits; elsewhere
        // the press steps back (not during a wave). A press that comes back to the main menu
        // does not show the notice in the same frame.
        if (game_manager->screens().at_root()) {
            if (is_active_self(Exit_Back)) services().request_quit();
            set_active(Exit_Back, true);
        } else {
            game_manager->go_back();
        }
    }
    if (is_active_self(Exit_Back)) {
        count += dt;
        if (count >= 2.0f) {
            count = 0.0f;
            set_active(Exit_Back, false);
        }
    }
}

}  // namespace nr
