#include "game/shell/exit.hpp"

#include "game/match/ingame_manager.hpp"
#include "game/shell/game_manager.hpp"
#include "platform/scene.hpp"

namespace nr {

namespace {

bool is_active(ObjectRef r) {
    SceneObject* o = r.get();
    return o && o->active_self();
}

void set_active(ObjectRef r, bool active) {
    if (SceneObject* o = r.get()) o->set_active(active);
}

}  // namespace

void Exit::Initialize() {
    for (ObjectRef r : {Select_Map, Menu, Ingame})
        if (SceneObject* o = r.get()) o->set_local_position(Vec3{});
    set_active(Menu, true);
    set_active(Select_Map, false);
    set_active(Ingame, false);
}

void Exit::update(float dt) {
    if (scene().input().back_pressed) {
        // Three tests in this order, each on the state the one before left: a press that comes
        // back to the main menu does not show the notice in the same frame.
        if (is_active(Menu)) {
            if (is_active(Exit_Back)) scene().request_quit();
            set_active(Exit_Back, true);
        }
        if (is_active(Select_Map)) {
            set_active(Select_Map, false);
            set_active(Menu, true);
            // Leaving without a start keeps the saved match on its map.
            if (game_manager) game_manager->Leave_Select_Map();
        }
        if (is_active(Ingame) && !(ingame_manager && ingame_manager->attack)) {
            set_active(Ingame, false);
            set_active(Menu, true);
        }
    }
    if (is_active(Exit_Back)) {
        count += dt;
        if (count >= 2.0f) {
            count = 0.0f;
            set_active(Exit_Back, false);
        }
    }
}

}  // namespace nr
